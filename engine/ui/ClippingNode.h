#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {

// Shows its children only where its stencil draws (inverted: only where it does
// not). The stencil is a node tree of its own, retained here, placed in this
// node's space and never drawn itself; it can be replaced at any time. Without a
// stencil the children show everywhere.
//
// The alpha threshold (0..1, default 1) decides which stencil pixels count: those
// whose alpha is above it; at 1 or more every drawn pixel counts. The same rules
// answer isContentVisibleAt for draw nodes (their shapes), sprites (their
// pixels; a placeholder's whole rectangle) and colour layers (their rectangle)
// in the stencil tree, so tests see what the desktop window shows.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    Node* getStencil() const { return m_stencil; }
    void setStencil(Node* stencil);
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }

    // The stencil covers a point of the world.
    bool isStencilAt(Vec2 worldPoint) const;
    // Content drawn at that world point would show.
    bool isContentVisibleAt(Vec2 worldPoint) const;

    void onEnter() override;
    void onExit() override;
    void collectDraws(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
        Color3B parentColor) override;
    void draw(Renderer& renderer, const DrawCommand& command) override;

protected:
    ClippingNode() = default;

private:
    enum Phase { STENCIL = 1, CONTENT = 2, END = 3 };
    bool covers(const Node* node, Vec2 parentPoint) const;

    RefPtr<Node> m_stencil;
    bool m_inverted { false };
    float m_alphaThreshold { 1 };
};

} // namespace eng
