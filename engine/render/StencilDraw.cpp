#include "engine/render/StencilDraw.h"

#include "engine/render/ClipMask.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr std::size_t kCorners = 4;
constexpr std::size_t kQuadIndices = 6;

bool isCorner(const SDL_FPoint& p, float minX, float minY, float maxX, float maxY)
{
    return (p.x == minX || p.x == maxX) && (p.y == minY || p.y == maxY);
}

// Two triangles of the four corners tile the rectangle when they share exactly
// one diagonal.
bool tilesRectangle(const StencilDraw& draw)
{
    const std::vector<int>& i = draw.indices;
    for (int index : i)
        if (index < 0 || index >= static_cast<int>(kCorners))
            return false;
    const int first[3] = { i[0], i[1], i[2] };
    const int second[3] = { i[3], i[4], i[5] };
    if (first[0] == first[1] || first[1] == first[2] || first[0] == first[2] || second[0] == second[1]
        || second[1] == second[2] || second[0] == second[2])
        return false;
    std::vector<int> shared;
    for (int a : first)
        if (std::find(std::begin(second), std::end(second), a) != std::end(second))
            shared.push_back(a);
    if (shared.size() != 2)
        return false;
    const SDL_FPoint& p = draw.vertices[shared[0]].position;
    const SDL_FPoint& q = draw.vertices[shared[1]].position;
    return p.x != q.x && p.y != q.y;
}

} // namespace

StencilDraw::Shape StencilDraw::classify(const std::vector<StencilDraw>& draws, float alphaThreshold, SDL_Rect& rect)
{
    if (draws.size() != 1)
        return draws.empty() ? Shape::Nothing : Shape::Other;
    const StencilDraw& draw = draws.front();
    if (draw.texture || draw.vertices.size() != kCorners || draw.indices.size() != kQuadIndices)
        return Shape::Other;
    float minX = draw.vertices[0].position.x, maxX = minX, minY = draw.vertices[0].position.y, maxY = minY;
    for (const SDL_Vertex& v : draw.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    for (std::size_t a = 0; a < kCorners; ++a) {
        const SDL_FPoint& p = draw.vertices[a].position;
        if (!isCorner(p, minX, minY, maxX, maxY))
            return Shape::Other;
        for (std::size_t b = 0; b < a; ++b)
            if (draw.vertices[b].position.x == p.x && draw.vertices[b].position.y == p.y)
                return Shape::Other;
    }
    if (!tilesRectangle(draw))
        return Shape::Other;
    // Without a threshold a shape counts wherever it covers, transparent or not.
    const auto counts = [&](const SDL_Vertex& v) {
        return alphaThreshold >= 1 || ClipMask::stencilCounts(v.color.a, alphaThreshold);
    };
    const bool all = std::all_of(draw.vertices.begin(), draw.vertices.end(), counts);
    const bool none = std::none_of(draw.vertices.begin(), draw.vertices.end(), counts);
    // Pixels whose centres lie inside, as the rasteriser fills them.
    const int left = static_cast<int>(std::lround(minX));
    const int top = static_cast<int>(std::lround(minY));
    rect = { left, top, static_cast<int>(std::lround(maxX)) - left, static_cast<int>(std::lround(maxY)) - top };
    if (none || rect.w <= 0 || rect.h <= 0)
        return none || all ? Shape::Nothing : Shape::Other;
    return all ? Shape::Rectangle : Shape::Other;
}

} // namespace eng
