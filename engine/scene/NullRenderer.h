#pragma once

#include "engine/scene/Renderer.h"

#include <cstddef>

namespace eng {

// Draws nothing and counts what it was asked to draw; the headless default.
class NullRenderer : public Renderer {
public:
    struct Counts {
        std::size_t frames { 0 };
        std::size_t drawCalls { 0 };
        std::size_t texturedDrawCalls { 0 };
        std::size_t vertices { 0 };
        std::size_t indices { 0 };
        std::size_t clipGroups { 0 };
    };

    void beginFrame(Size designSize) override;
    void endFrame() override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, std::size_t vertexCount, const int* indices,
        std::size_t indexCount) override;
    void beginClipStencil() override;
    void beginClipContent(bool inverted, float alphaThreshold) override;
    void endClip() override;

    // Counts of the frame being drawn (or the last one drawn) and of all frames.
    const Counts& getFrameCounts() const { return m_frame; }
    const Counts& getTotalCounts() const { return m_total; }
    // Colour of the most recent untextured draw, for tests that check tints.
    Color4B getLastColor() const { return m_lastColor; }
    int getClipDepth() const { return m_clipDepth; }
    void resetCounts() { m_frame = {}; m_total = {}; }

private:
    Counts m_frame;
    Counts m_total;
    Color4B m_lastColor;
    int m_clipDepth { 0 };
};

} // namespace eng
