#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>

namespace eng {

// A draw of four corners and two triangles that tile an axis-aligned rectangle,
// in frame pixels: what SDL's rectangle calls can draw instead of its triangle
// rasteriser.
struct RectangleQuad {
    float minX { 0 }, minY { 0 }, maxX { 0 }, maxY { 0 };
    // All four corners have the same colour.
    bool oneColour { false };

    static std::optional<RectangleQuad> find(const SDL_Vertex* vertices, std::size_t vertexCount, const int* indices,
        std::size_t indexCount);
    // SDL's software renderer itself draws such a quad as this rectangle (a fill
    // or a copy), so drawing it so gives the very same pixels.
    SDL_FRect place() const { return { minX, minY, maxX - minX, maxY - minY }; }
    // The texels an upright (not turned, not mirrored) texture mapping shows, when
    // its edges fall on whole texels of a `width` x `height` texture.
    // The least upright rectangle holding one point of each vertex: its position or its texture coordinates.
    static SDL_FRect extent(const SDL_Vertex* vertices, std::size_t count, SDL_FPoint SDL_Vertex::*point);
    static std::optional<SDL_Rect> uprightSource(const SDL_Vertex* vertices, const RectangleQuad& quad, int width,
        int height);
};

} // namespace eng
