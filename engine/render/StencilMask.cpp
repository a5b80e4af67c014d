#include "engine/render/StencilMask.h"

#include "engine/render/ClipMask.h"
#include "engine/render/RectangleQuad.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

constexpr std::size_t kTriangle = 3;

bool addTriangle(StencilMask& mask, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
    float alphaThreshold)
{
    const Uint8 alpha = a.color.a;
    if (b.color.a != alpha || c.color.a != alpha)
        return false;
    // Without a threshold a shape counts wherever it covers, transparent or not.
    const bool counts = alphaThreshold >= 1 || ClipMask::stencilCounts(alpha, alphaThreshold);
    if (counts)
        mask.triangles.insert(mask.triangles.end(), { a, b, c });
    return counts || alpha == 0;
}

bool addDraw(StencilMask& mask, const StencilDraw& draw, float alphaThreshold)
{
    const std::vector<SDL_Vertex>& v = draw.vertices;
    if (draw.indices.empty()) {
        for (std::size_t i = 0; i + kTriangle <= v.size(); i += kTriangle)
            if (!addTriangle(mask, v[i], v[i + 1], v[i + 2], alphaThreshold))
                return false;
        return true;
    }
    const std::vector<int>& index = draw.indices;
    for (std::size_t i = 0; i + kTriangle <= index.size(); i += kTriangle) {
        for (std::size_t k = 0; k < kTriangle; ++k)
            if (index[i + k] < 0 || static_cast<std::size_t>(index[i + k]) >= v.size())
                return false;
        if (!addTriangle(mask, v[static_cast<std::size_t>(index[i])], v[static_cast<std::size_t>(index[i + 1])],
                v[static_cast<std::size_t>(index[i + 2])], alphaThreshold))
            return false;
    }
    return true;
}

// The rasteriser drops the fraction of each corner toward zero, which only an
// integer shift of non-negative coordinates leaves unchanged: the corner is
// clamped at 0 and taken at the whole part of the least coordinate.
int lowEdge(float least)
{
    return least <= 0 ? 0 : static_cast<int>(least);
}

// Corners in half pixels, as the rasteriser keeps them: a pixel's centre is odd.
struct Corner {
    std::int64_t x, y;
};

Corner halfPixels(const SDL_FPoint& p)
{
    return { 2 * static_cast<std::int64_t>(static_cast<int>(p.x)), 2 * static_cast<std::int64_t>(static_cast<int>(p.y)) };
}

bool isTopLeft(const Corner& a, const Corner& b, bool clockwise)
{
    if (clockwise)
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// One edge a->b as a bound on the pixels of a row: the pixel centre px (half
// pixels, 2x + 1) is inside when slope * px <= base + step * py.
struct EdgeBound {
    std::int64_t slope { 0 };
    std::int64_t base { 0 };
    std::int64_t step { 0 };

    EdgeBound(const Corner& a, const Corner& b, std::int64_t sign, std::int64_t bias)
        : slope(sign * (b.y - a.y))
        , base(sign * ((b.y - a.y) * a.x - (b.x - a.x) * a.y) + bias)
        , step(sign * (b.x - a.x))
    {
    }
    // Narrows [first, last] (whole pixels) to the row's pixels inside the edge.
    // The quotient of two integers this small is never within a double's
    // rounding of a whole number unless it is one, so floor and ceil are exact.
    void clip(std::int64_t py, std::int64_t& first, std::int64_t& last) const
    {
        const std::int64_t limit = base + step * py;
        if (slope == 0) {
            if (limit < 0)
                last = first - 1;
            return;
        }
        const double quotient = static_cast<double>(limit) / static_cast<double>(slope);
        if (slope > 0)
            last = std::min(last, (static_cast<std::int64_t>(std::floor(quotient)) - 1) >> 1);
        else
            first = std::max(first, -((1 - static_cast<std::int64_t>(std::ceil(quotient))) >> 1));
    }
};

// Calls `run(y, first, last)` for each row of `bounds` the triangle covers.
template <class RunFunction>
void forEachRun(const SDL_Vertex* v, const SDL_Rect& bounds, RunFunction&& run)
{
    const Corner d[3] = { halfPixels(v[0].position), halfPixels(v[1].position), halfPixels(v[2].position) };
    const std::int64_t area = (d[1].x - d[0].x) * (d[2].y - d[0].y) - (d[1].y - d[0].y) * (d[2].x - d[0].x);
    if (area == 0)
        return;
    const bool clockwise = area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    const std::int64_t minX = std::min({ d[0].x, d[1].x, d[2].x }) / 2, maxX = std::max({ d[0].x, d[1].x, d[2].x }) / 2;
    const std::int64_t minY = std::min({ d[0].y, d[1].y, d[2].y }) / 2, maxY = std::max({ d[0].y, d[1].y, d[2].y }) / 2;
    const std::int64_t left = bounds.x, top = bounds.y, right = bounds.x + bounds.w, bottom = bounds.y + bounds.h;
    const auto edge = [&](int a, int b) { return EdgeBound(d[a], d[b], sign, isTopLeft(d[a], d[b], clockwise) ? 0 : -1); };
    const EdgeBound edges[3] = { edge(1, 2), edge(2, 0), edge(0, 1) };
    const std::int64_t firstX = std::max(minX, left), lastX = std::min(maxX, right) - 1;
    for (std::int64_t y = std::max(minY, top); y < std::min(maxY, bottom); ++y) {
        std::int64_t first = firstX, last = lastX;
        for (const EdgeBound& e : edges)
            e.clip(2 * y + 1, first, last);
        if (first <= last)
            run(static_cast<int>(y), static_cast<int>(first), static_cast<int>(last));
    }
}

} // namespace

void StencilMask::rasterize(std::uint32_t* pixels, int pitch, std::uint32_t inside, std::uint32_t outside,
    const SDL_Rect* area) const
{
    const SDL_Rect& rows = area ? *area : bounds;
    for (int y = 0; y < rows.h; ++y)
        std::fill(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) + rows.w, outside);
    for (std::size_t i = 0; i + kTriangle <= triangles.size(); i += kTriangle)
        forEachRun(&triangles[i], rows, [&](int y, int first, int last) {
            std::uint32_t* row = pixels + static_cast<std::size_t>(y - rows.y) * static_cast<std::size_t>(pitch);
            std::fill(row + (first - rows.x), row + (last - rows.x) + 1, inside);
        });
}

void StencilMask::runs(const SDL_Rect& area, std::vector<Run>& out) const
{
    for (std::size_t i = 0; i + kTriangle <= triangles.size(); i += kTriangle)
        forEachRun(&triangles[i], area, [&](int y, int first, int last) { out.push_back({ y, first, last }); });
}

std::optional<StencilMask> StencilMask::from(const std::vector<StencilDraw>& draws, float alphaThreshold,
    int frameWidth, int frameHeight)
{
    StencilMask mask;
    if (!mask.assign(draws, alphaThreshold, frameWidth, frameHeight))
        return std::nullopt;
    return mask;
}

bool StencilMask::assign(const std::vector<StencilDraw>& draws, float alphaThreshold, int frameWidth, int frameHeight)
{
    triangles.clear();
    bounds = {};
    for (const StencilDraw& draw : draws)
        if (draw.texture || !addDraw(*this, draw, alphaThreshold)) {
            triangles.clear();
            return false;
        }
    if (triangles.empty())
        return true;
    const SDL_FRect extent = RectangleQuad::extent(triangles.data(), triangles.size(), &SDL_Vertex::position);
    const int left = lowEdge(extent.x), top = lowEdge(extent.y);
    const int right = std::min(frameWidth, static_cast<int>(std::ceil(std::max(0.0f, extent.x + extent.w))) + 1);
    const int bottom = std::min(frameHeight, static_cast<int>(std::ceil(std::max(0.0f, extent.y + extent.h))) + 1);
    if (right > left && bottom > top)
        bounds = { left, top, right - left, bottom - top };
    return true;
}

bool StencilMask::sameShapes(const StencilMask& other) const
{
    return SDL_RectEquals(&bounds, &other.bounds) && triangles.size() == other.triangles.size()
        && std::memcmp(triangles.data(), other.triangles.data(), triangles.size() * sizeof(SDL_Vertex)) == 0;
}

} // namespace eng
