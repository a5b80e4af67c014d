/*
 * Sorts a clip group's collected draws into the cheap cases and the rest: a lone plain quad is
 * tested vertex by vertex against the alpha threshold, then rounded to whole pixels.
 */
#include "engine/render/StencilDraw.h"

#include "engine/render/ClipMask.h"
#include "engine/render/RectangleQuad.h"

#include <algorithm>
#include <cmath>

namespace eng {

StencilDraw::Shape StencilDraw::classify(const std::vector<StencilDraw>& draws, float alphaThreshold, SDL_Rect& rect)
{
    if (draws.size() != 1)
        return draws.empty() ? Shape::Nothing : Shape::Other;
    const StencilDraw& draw = draws.front();
    const auto quad = draw.texture
        ? std::nullopt
        : RectangleQuad::find(draw.vertices.data(), draw.vertices.size(), draw.indices.data(), draw.indices.size());
    if (!quad)
        return Shape::Other;
    const float minX = quad->minX, minY = quad->minY, maxX = quad->maxX, maxY = quad->maxY;
    // Without a threshold a shape counts wherever it covers, transparent or not.
    const auto counts = [&](const SDL_Vertex& v) {
        return alphaThreshold >= 1 || ClipMask::stencilCounts(v.color.a, alphaThreshold);
    };
    const bool all = std::all_of(draw.vertices.begin(), draw.vertices.end(), counts);
    const bool none = std::none_of(draw.vertices.begin(), draw.vertices.end(), counts);
    // Pixels whose centres lie inside, as the rasteriser fills them.
    const int left = static_cast<int>(std::lround(minX));
    const int top = static_cast<int>(std::lround(minY));
    // Rounding both edges and then subtracting keeps the pixels whose centres are covered: x from
    // 10.4 to 20.6 gives left 10, right 21 and width 11, pixels 10 to 20. Rounding the width alone
    // would give 10.
    rect = { left, top, static_cast<int>(std::lround(maxX)) - left, static_cast<int>(std::lround(maxY)) - top };
    // Mixed alpha is Other even when the rounded rectangle is empty.
    if (none || rect.w <= 0 || rect.h <= 0)
        return none || all ? Shape::Nothing : Shape::Other;
    return all ? Shape::Rectangle : Shape::Other;
}

} // namespace eng
