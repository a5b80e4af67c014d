#include "engine/render/StencilMask.h"

#include "engine/render/ClipMask.h"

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

} // namespace

std::optional<StencilMask> StencilMask::from(const std::vector<StencilDraw>& draws, float alphaThreshold,
    int frameWidth, int frameHeight)
{
    StencilMask mask;
    for (const StencilDraw& draw : draws)
        if (draw.texture || !addDraw(mask, draw, alphaThreshold))
            return std::nullopt;
    if (mask.triangles.empty())
        return mask;
    float minX = mask.triangles[0].position.x, maxX = minX;
    float minY = mask.triangles[0].position.y, maxY = minY;
    for (const SDL_Vertex& v : mask.triangles) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    const int left = lowEdge(minX), top = lowEdge(minY);
    const int right = std::min(frameWidth, static_cast<int>(std::ceil(std::max(0.0f, maxX))) + 1);
    const int bottom = std::min(frameHeight, static_cast<int>(std::ceil(std::max(0.0f, maxY))) + 1);
    if (right > left && bottom > top)
        mask.bounds = { left, top, right - left, bottom - top };
    return mask;
}

bool StencilMask::sameShapes(const StencilMask& other) const
{
    return SDL_RectEquals(&bounds, &other.bounds) && triangles.size() == other.triangles.size()
        && std::memcmp(triangles.data(), other.triangles.data(), triangles.size() * sizeof(SDL_Vertex)) == 0;
}

} // namespace eng
