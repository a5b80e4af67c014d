/*
 * Turns a texture region and a node rectangle into four coloured vertices and two triangles. draw
 * drops quads that are empty or fully transparent, has build work out the corners and passes them
 * to drawIndexedQuad. Positions, texture coordinates and indices must all keep the same corner
 * order.
 */
#include "engine/ui/TextureQuad.h"

#include "engine/assets/Texture.h"
#include "engine/scene/DrawCommand.h"

#include <utility>

namespace eng {

namespace {

// Both triangles share the diagonal from corner 1 to corner 2 and wind the same way.
constexpr int kQuadIndices[6] = { 0, 1, 2, 2, 1, 3 };

} // namespace

void TextureQuad::build(const AffineTransform& transform, Color4B color, Vertex out[4]) const
{
    const Rect& n = nodeRect;
    const Vec2 positions[4] = { { n.getMinX(), n.getMinY() }, { n.getMaxX(), n.getMinY() },
        { n.getMinX(), n.getMaxY() }, { n.getMaxX(), n.getMaxY() } };

    // Texture coordinates of the region's corners as the frame is seen, upright.
    Vec2 uv[4] = { { 0, 1 }, { 1, 1 }, { 0, 0 }, { 1, 0 } };
    // Without a texture of known size the unit coordinates above stay, and nothing is divided by
    // zero.
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        const float w = static_cast<float>(texture->getPixelsWide());
        const float h = static_cast<float>(texture->getPixelsHigh());
        const Rect r = textureRect.size.isEmpty() ? Rect(0, 0, w, h) : textureRect;
        if (!rotated) {
            // A region at x 32, 32 wide, in a texture 64 wide runs from 0.5 to 1.
            const float left = r.getMinX() / w, right = r.getMaxX() / w;
            const float top = r.getMinY() / h, bottom = r.getMaxY() / h;
            uv[0] = { left, bottom };
            uv[1] = { right, bottom };
            uv[2] = { left, top };
            uv[3] = { right, top };
        } else {
            // Stored turned clockwise: the frame's top edge runs down the region's right side.
            const float left = r.getMinX() / w, right = (r.getMinX() + r.size.height) / w;
            // textureRect.size is the upright size, so its width measures the stored region's
            // height.
            const float top = r.getMinY() / h, bottom = (r.getMinY() + r.size.width) / h;
            uv[0] = { left, top };
            uv[1] = { left, bottom };
            uv[2] = { right, top };
            uv[3] = { right, bottom };
        }
    }
    // Swapped after rotation is resolved, so the flip mirrors the image as seen, not as stored.
    if (flippedX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flippedY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    for (int i = 0; i < 4; ++i)
        out[i] = { transform.apply(positions[i]), color, uv[i] };
}

void TextureQuad::draw(Renderer& renderer, const DrawCommand& command) const
{
    if (nodeRect.size.isEmpty() || command.opacity == 0)
        return;
    Vertex quad[4];
    build(command.transform, Color4B(command.color, command.opacity), quad);
    drawIndexedQuad(renderer, texture, quad);
}

void TextureQuad::drawIndexedQuad(Renderer& renderer, const Texture* texture, const Vertex quad[4])
{
    renderer.drawTriangles(texture, quad, 4, kQuadIndices, 6);
}

} // namespace eng
