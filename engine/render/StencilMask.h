#pragma once

#include "engine/render/StencilDraw.h"

#include <SDL.h>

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
    bool sameShapes(const StencilMask& other) const;
};

} // namespace eng
