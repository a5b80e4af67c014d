#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>

namespace eng {

class Texture;

// A vertex as the desktop renderer hands it to the GPU: position in design units
// (y up), colour, and texture coordinates 0..1 (ignored without a texture).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

// What nodes draw through in the frame's drawing step. Everything is triangles,
// textured or not; a clip group draws a stencil shape, then content limited to
// where the stencil was drawn (or, inverted, where it was not), then ends.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Size designSize) = 0;
    virtual void endFrame() = 0;
    // `texture` may be null for plain colour.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, std::size_t vertexCount,
        const int* indices, std::size_t indexCount) = 0;

    // Clip groups nest; stencil pixels below the alpha threshold do not count.
    virtual void beginClipStencil() = 0;
    virtual void beginClipContent(bool inverted, float alphaThreshold) = 0;
    virtual void endClip() = 0;
};

} // namespace eng
