/*
 * Tallies the draw and clip calls it receives into a frame count and a running total and draws
 * nothing; beginFrame clears only the frame count, which stays readable until the next frame.
 */
#include "engine/scene/NullRenderer.h"

#include <initializer_list>

namespace eng {

void NullRenderer::beginFrame(Size)
{
    m_frame = {};
    m_frame.frames = 1;
    ++m_total.frames;
}

void NullRenderer::endFrame() { }

void NullRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, std::size_t vertexCount,
    const int*, std::size_t indexCount)
{
    for (Counts* counts : { &m_frame, &m_total }) {
        ++counts->drawCalls;
        counts->texturedDrawCalls += texture ? 1 : 0;
        counts->vertices += vertexCount;
        counts->indices += indexCount;
    }
    // An empty draw has no first vertex to read, so the last colour stays as it was.
    if (!texture && vertexCount > 0)
        m_lastColor = vertices[0].color;
}

void NullRenderer::beginClipStencil()
{
    ++m_clipDepth;
    ++m_frame.clipGroups;
    ++m_total.clipGroups;
}

void NullRenderer::beginClipContent(bool, float) { }

void NullRenderer::endClip()
{
    if (m_clipDepth > 0)
        --m_clipDepth;
}

} // namespace eng
