/*
 * Recognises indexed draws that are really axis-aligned rectangles, and works out which whole
 * texels they show. find takes the bounds of four vertices and accepts them only if they occupy
 * the four corners and the indices split them along a diagonal. uprightSource then relates that
 * quad's corners to their texture coordinates, so it must get the same vertices that find
 * accepted. Each test that fails gives an empty result, which leaves the caller to draw the
 * triangles.
 */
#include "engine/render/RectangleQuad.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace eng {

namespace {

constexpr std::size_t kCorners = 4;
constexpr std::size_t kQuadIndices = 6;
// How far from a whole texel an edge may lie (texture coordinates are floats).
constexpr float kTexelSlack = 1e-3f;

// Exact float comparison works here because the bounds are copies of vertex coordinates, not
// computed values.
bool isCorner(const SDL_FPoint& p, const RectangleQuad& q)
{
    return (p.x == q.minX || p.x == q.maxX) && (p.y == q.minY || p.y == q.maxY);
}

bool distinct(const int (&t)[3])
{
    return t[0] != t[1] && t[1] != t[2] && t[0] != t[2];
}

// Two triangles of the four corners tile the rectangle when they share exactly
// one diagonal.
bool tilesRectangle(const SDL_Vertex* vertices, const int* i)
{
    // The indices are checked before they are used to look up vertices below.
    for (std::size_t k = 0; k < kQuadIndices; ++k)
        if (i[k] < 0 || i[k] >= static_cast<int>(kCorners))
            return false;
    const int first[3] = { i[0], i[1], i[2] };
    const int second[3] = { i[3], i[4], i[5] };
    if (!distinct(first) || !distinct(second))
        return false;
    // Room for three, since the same triangle given twice shares all its corners; that case is
    // then refused by the count.
    int shared[3] = {};
    std::size_t count = 0;
    for (int a : first)
        if (std::find(std::begin(second), std::end(second), a) != std::end(second))
            shared[count++] = a;
    if (count != 2)
        return false;
    // For indices 0,1,2 and 2,3,0 the shared corners are 0 and 2. They must differ in both x and
    // y: two triangles sharing a side instead would overlap and leave part of the rectangle bare.
    const SDL_FPoint& p = vertices[shared[0]].position;
    const SDL_FPoint& q = vertices[shared[1]].position;
    return p.x != q.x && p.y != q.y;
}

bool sameColour(const SDL_Color& a, const SDL_Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The slack is measured in texels, after scaling: 0.25 of a 64-texel width is 16 and passes, while
// 0.26 is 16.64 and gives nothing.
std::optional<int> wholeTexel(float coordinate, int size)
{
    const float texels = coordinate * static_cast<float>(size);
    const float whole = std::round(texels);
    if (std::fabs(texels - whole) > kTexelSlack)
        return std::nullopt;
    return static_cast<int>(whole);
}

} // namespace

std::optional<RectangleQuad> RectangleQuad::find(const SDL_Vertex* vertices, std::size_t vertexCount,
    const int* indices, std::size_t indexCount)
{
    if (!vertices || !indices || vertexCount != kCorners || indexCount != kQuadIndices)
        return std::nullopt;
    RectangleQuad q;
    q.minX = q.maxX = vertices[0].position.x;
    q.minY = q.maxY = vertices[0].position.y;
    for (std::size_t a = 1; a < kCorners; ++a) {
        q.minX = std::min(q.minX, vertices[a].position.x);
        q.maxX = std::max(q.maxX, vertices[a].position.x);
        q.minY = std::min(q.minY, vertices[a].position.y);
        q.maxY = std::max(q.maxY, vertices[a].position.y);
    }
    q.oneColour = true;
    for (std::size_t a = 0; a < kCorners; ++a) {
        const SDL_FPoint& p = vertices[a].position;
        // Four different points that are all corners of the bounds use each corner once. This
        // refuses turned quads, and also flat ones, whose bounds have fewer than four different
        // corners.
        if (!isCorner(p, q))
            return std::nullopt;
        for (std::size_t b = 0; b < a; ++b)
            if (vertices[b].position.x == p.x && vertices[b].position.y == p.y)
                return std::nullopt;
        // A differing colour does not refuse the quad; it only clears the flag, which callers must
        // test.
        q.oneColour = q.oneColour && sameColour(vertices[a].color, vertices[0].color);
    }
    if (!tilesRectangle(vertices, indices))
        return std::nullopt;
    return q;
}

SDL_FRect RectangleQuad::extent(const SDL_Vertex* vertices, std::size_t count, SDL_FPoint SDL_Vertex::*point)
{
    // No vertices give an all-zero rectangle.
    if (!vertices || count == 0)
        return {};
    float minX = (vertices[0].*point).x, maxX = minX, minY = (vertices[0].*point).y, maxY = minY;
    for (std::size_t a = 1; a < count; ++a) {
        const SDL_FPoint& p = vertices[a].*point;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

std::optional<SDL_Rect> RectangleQuad::uprightSource(const SDL_Vertex* vertices, const RectangleQuad& quad,
    int width, int height)
{
    const SDL_FRect uv = extent(vertices, kCorners, &SDL_Vertex::tex_coord);
    const float minU = uv.x, maxU = uv.x + uv.w, minV = uv.y, maxV = uv.y + uv.h;
    // Upright: the left corners take the least u, the top ones the least v.
    for (std::size_t a = 0; a < kCorners; ++a) {
        const SDL_Vertex& v = vertices[a];
        // Being on the left must coincide with having the least u, and being on top with the least
        // v. A mirrored or turned mapping breaks this, as does one with no width or height in
        // texture space, where the far corners have the least value too.
        if ((v.position.x == quad.minX) != (v.tex_coord.x == minU) || (v.position.y == quad.minY) != (v.tex_coord.y == minV))
            return std::nullopt;
    }
    const auto left = wholeTexel(minU, width), right = wholeTexel(maxU, width);
    const auto top = wholeTexel(minV, height), bottom = wholeTexel(maxV, height);
    if (!left || !right || !top || !bottom || *right <= *left || *bottom <= *top)
        return std::nullopt;
    // On a 64-texel width, u from 0.25 to 0.75 gives left 16 and a width of 32.
    return SDL_Rect { *left, *top, *right - *left, *bottom - *top };
}

} // namespace eng
