#pragma once

#include <SDL.h>

#include <vector>

namespace eng {

class Texture;

// One draw call of a clip group's stencil, kept (in frame pixels) until the group
// knows how it will clip.
struct StencilDraw {
    const Texture* texture { nullptr };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    enum class Shape {
        // Anything else: the group needs off-screen targets.
        Other,
        // One untextured axis-aligned rectangle that counts everywhere: the
        // renderer's clip rectangle does the work (scroll and table views).
        Rectangle,
        // One untextured rectangle that counts nowhere.
        Nothing,
    };
    // What the stencil made of `draws` is at `alphaThreshold`; `rect` is set for Rectangle.
    static Shape classify(const std::vector<StencilDraw>& draws, float alphaThreshold, SDL_Rect& rect);
};

} // namespace eng
