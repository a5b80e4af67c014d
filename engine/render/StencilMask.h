#pragma once

#include "engine/render/StencilDraw.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

// A clip group's stencil made only of untextured shapes, each triangle of one
// alpha, as the triangles that count. Such a stencil can be rasterised into a
// small mask the size of its shapes instead of frame-sized targets read back.
struct StencilMask {
    // The counting triangles, three vertices each, in frame pixels.
    std::vector<SDL_Vertex> triangles;
    // The pixels they can touch, within the frame (empty when none can). Its
    // corner is never right of or below a vertex with a positive coordinate, so
    // moving the triangles by it moves their rasterised pixels exactly with them.
    SDL_Rect bounds {};

    // None when some draw is textured, a triangle's corners differ in alpha, or a
    // triangle that does not count on its own still has some alpha (overlapping,
    // it could count).
    static std::optional<StencilMask> from(const std::vector<StencilDraw>& draws, float alphaThreshold,
        int frameWidth, int frameHeight);
    // The same into this mask, keeping its buffer; false (and no triangles) for none.
    bool assign(const std::vector<StencilDraw>& draws, float alphaThreshold, int frameWidth, int frameHeight);
    bool sameShapes(const StencilMask& other) const;
    // Pixels `first` to `last` of row `y`, all covered by one counting triangle.
    struct Run {
        int y { 0 }, first { 0 }, last { 0 };
    };
    // Appends every triangle's runs within `area` (frame pixels), triangle by
    // triangle: runs of different triangles may overlap and come in any order.
    void runs(const SDL_Rect& area, std::vector<Run>& out) const;
    // The bounds' pixels, row by row: `inside` where a counting triangle covers
    // the pixel, `outside` elsewhere. Covered means what SDL's software triangle
    // rasteriser fills (corners cut to whole pixels toward zero, pixel centres,
    // top-left rule), found span by span rather than pixel by pixel.
    // `pixels` holds the rows of `area` (frame pixels; the bounds when none), `pitch` pixels apart.
    void rasterize(std::uint32_t* pixels, int pitch, std::uint32_t inside, std::uint32_t outside,
        const SDL_Rect* area = nullptr) const;
};

} // namespace eng
