#include "engine/render/StencilMask.h"

#include "engine/render/ClipMask.h"
#include "engine/render/RectangleQuad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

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

std::int64_t floorDivide(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// One edge a->b as a bound on the pixels of a row: the pixel centre px (half
// pixels, 2x + 1) is inside when slope * px <= base + step * py. Walked a row
// at a time (py up by 2) in whole numbers: the quotient that bounds px is kept
// as its floor and remainder, so no row divides.
class EdgeWalk {
public:
    EdgeWalk(const Corner& a, const Corner& b, std::int64_t sign, std::int64_t bias, std::int64_t firstPy)
        : m_slope(sign * (b.y - a.y))
        , m_divisor(m_slope < 0 ? -m_slope : m_slope)
        , m_limit(sign * ((b.y - a.y) * a.x - (b.x - a.x) * a.y) + bias + sign * (b.x - a.x) * firstPy)
        , m_rowStep(2 * sign * (b.x - a.x))
    {
        if (m_divisor == 0)
            return;
        m_floor = floorDivide(m_limit, m_divisor);
        m_remainder = m_limit - m_floor * m_divisor;
        m_floorStep = floorDivide(m_rowStep, m_divisor);
        m_remainderStep = m_rowStep - m_floorStep * m_divisor;
    }
    // Narrows [first, last] (whole pixels) to the current row's pixels inside the edge.
    void clip(std::int64_t& first, std::int64_t& last) const
    {
        if (m_slope == 0) {
            if (m_limit < 0)
                last = first - 1;
        } else if (m_slope > 0) {
            last = std::min(last, (m_floor - 1) >> 1); // px <= limit / slope
        } else {
            first = std::max(first, -((1 + m_floor) >> 1)); // px >= limit / slope = -(limit / divisor)
        }
    }
    void nextRow()
    {
        m_limit += m_rowStep;
        if (m_divisor == 0)
            return;
        m_floor += m_floorStep;
        m_remainder += m_remainderStep;
        if (m_remainder >= m_divisor) {
            m_remainder -= m_divisor;
            ++m_floor;
        }
    }

private:
    std::int64_t m_slope;
    std::int64_t m_divisor;
    std::int64_t m_limit;
    std::int64_t m_rowStep;
    // floor(limit / divisor) and what is left, 0 <= remainder < divisor.
    std::int64_t m_floor { 0 };
    std::int64_t m_remainder { 0 };
    std::int64_t m_floorStep { 0 };
    std::int64_t m_remainderStep { 0 };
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
    const std::int64_t firstY = std::max(minY, top), endY = std::min(maxY, bottom);
    if (firstY >= endY)
        return;
    // The edge facing corner k, oriented as the rasteriser takes it (1-2, 2-0, 0-1),
    // walked from row y.
    const auto facing = [&](int k, std::int64_t y) {
        const int a = (k + 1) % 3, b = (k + 2) % 3;
        return EdgeWalk(d[a], d[b], sign, isTopLeft(d[a], d[b], clockwise) ? 0 : -1, 2 * y + 1);
    };
    // Above the middle corner the triangle's rows lie between the two edges from
    // the top corner, below it between the two to the bottom one. The third edge's
    // bound holds there of itself: its line meets the triangle only in the rows it
    // spans, and no pixel centre (odd half pixels) is level with a corner (even).
    int corner[3] = { 0, 1, 2 };
    std::sort(std::begin(corner), std::end(corner), [&](int a, int b) { return d[a].y < d[b].y; });
    const std::int64_t firstX = std::max(minX, left), lastX = std::min(maxX, right) - 1;
    const auto walk = [&](std::int64_t from, std::int64_t to, EdgeWalk& one, EdgeWalk&& other) {
        for (std::int64_t y = from; y < to; ++y) {
            std::int64_t first = firstX, last = lastX;
            one.clip(first, last);
            other.clip(first, last);
            one.nextRow();
            other.nextRow();
            if (first <= last)
                run(static_cast<int>(y), static_cast<int>(first), static_cast<int>(last));
        }
    };
    const std::int64_t middleRow = std::clamp(d[corner[1]].y / 2, firstY, endY);
    EdgeWalk longEdge = facing(corner[1], firstY);
    walk(firstY, middleRow, longEdge, facing(corner[2], firstY));
    walk(middleRow, endY, longEdge, facing(corner[0], middleRow));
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
