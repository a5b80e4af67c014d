/*
 * Clips children by placing marker commands in the draw list: stencil start, the stencil's own
 * draws, content start, the node's normal draws, end. The renderer switches mode as draw meets
 * each marker, so their order is the clip itself. Separately, covers walks the stencil tree to
 * answer point queries without rendering, using the same threshold and inversion settings.
 */
#include "engine/ui/ClippingNode.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Sprite.h"

namespace eng {

ClippingNode* ClippingNode::create()
{
    auto* node = new ClippingNode();
    return autoreleaseIfInitialized(node, node->init());
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    ClippingNode* node = create();
    if (node)
        node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil)
{
    // Setting the same stencil again must not send it through another exit and enter.
    if (stencil == m_stencil.get())
        return;
    // The stencil lives and runs with this node, as if it were a child.
    if (m_stencil && isRunning())
        m_stencil->onExit();
    m_stencil = stencil;
    if (m_stencil && isRunning())
        m_stencil->onEnter();
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (m_stencil)
        m_stencil->onEnter();
}

void ClippingNode::onExit()
{
    // Mirrors onEnter: the stencil leaves before the node itself does.
    if (m_stencil)
        m_stencil->onExit();
    Node::onExit();
}

// Takes the point in the space of the node's parent, moves it into the node's own space and passes
// that on to the children. One covering node is enough; an invisible node rules out its whole
// subtree.
bool ClippingNode::covers(const Node* node, Vec2 parentPoint) const
{
    if (!node->isVisible())
        return false;
    const Vec2 point = node->getNodeToParentTransform().inverse().apply(parentPoint);
    const bool everyPixel = m_alphaThreshold >= 1;
    if (const auto* shapes = dynamic_cast<const DrawNode*>(node); shapes && shapes->containsPoint(point, m_alphaThreshold))
        return true;
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        const float alpha = sprite->getAlphaAt(point);
        // A negative alpha counts as a miss even when the threshold accepts every pixel.
        if (alpha >= 0 && (everyPixel || alpha > m_alphaThreshold))
            return true;
    }
    if (const auto* layer = dynamic_cast<const LayerColor*>(node)) {
        // With threshold 0.5, opacity 128 gives about 0.502 and covers, while 127 gives about
        // 0.498 and does not.
        const float alpha = static_cast<float>(layer->getOpacity()) / 255.0f;
        if (Rect(Vec2(), layer->getContentSize()).containsPoint(point) && (everyPixel || alpha > m_alphaThreshold))
            return true;
    }
    // The real children: containers that answer for an inner node still draw it.
    for (const Node* child : node->getSortedChildren())
        if (covers(child, point))
            return true;
    return false;
}

bool ClippingNode::isStencilAt(Vec2 worldPoint) const
{
    return m_stencil && covers(m_stencil, convertToNodeSpace(worldPoint));
}

bool ClippingNode::isContentVisibleAt(Vec2 worldPoint) const
{
    if (!m_stencil)
        return true;
    // Inverted content shows where the stencil is absent, so the point is visible exactly when the
    // two flags differ.
    return isStencilAt(worldPoint) != m_inverted;
}

void ClippingNode::collectDraws(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
    Color3B parentColor)
{
    // Without a stencil no markers are pushed, so content is unclipped even when inverted, which
    // matches isContentVisibleAt.
    if (!isVisible() || !m_stencil) {
        Node::collectDraws(list, parentTransform, parentOpacity, parentColor);
        return;
    }
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    DrawCommand marker = makeCommand(transform, parentOpacity, parentColor);
    marker.phase = STENCIL;
    list.commands.push_back(marker);
    // The stencil starts from full opacity and white, so fading or tinting this node does not
    // change which stencil pixels pass the threshold.
    m_stencil->collectDraws(list, transform, 255, Color3B::WHITE);
    marker.phase = CONTENT;
    list.commands.push_back(marker);
    // Passes parentTransform, not transform, because the base applies this node's own transform
    // itself.
    Node::collectDraws(list, parentTransform, parentOpacity, parentColor);
    marker.phase = END;
    list.commands.push_back(marker);
}

void ClippingNode::draw(Renderer& renderer, const DrawCommand& command)
{
    switch (command.phase) {
    case STENCIL:
        renderer.beginClipStencil();
        break;
    case CONTENT:
        renderer.beginClipContent(m_inverted, m_alphaThreshold);
        break;
    case END:
        renderer.endClip();
        break;
    default:
        break;
    }
}

} // namespace eng
