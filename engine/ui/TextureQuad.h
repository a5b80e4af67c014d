#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Renderer.h"

namespace eng {

struct DrawCommand;

// One textured rectangle: a region of a texture (pixels from its top-left, y
// down, as sprite frames give it) shown over a rectangle of the node (y up).
// Every image-drawing widget goes through it, so texture coordinates, rotation
// and flipping are worked out in one place.
struct TextureQuad {
    const Texture* texture { nullptr };
    Rect textureRect; // the whole texture when empty
    bool rotated { false }; // the region lies turned 90 degrees clockwise
    Rect nodeRect;
    bool flippedX { false };
    bool flippedY { false };

    // Corners in the order lower-left, lower-right, upper-left, upper-right.
    void build(const AffineTransform& transform, Color4B color, Vertex out[4]) const;
    void draw(Renderer& renderer, const DrawCommand& command) const;
    static void drawIndexedQuad(Renderer& renderer, const Texture* texture, const Vertex quad[4]);
};

} // namespace eng
