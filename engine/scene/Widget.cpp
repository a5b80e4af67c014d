#include "engine/scene/Widget.h"

#include "engine/scene/Factory.h"
#include "engine/scene/Touch.h"

namespace eng {

Widget* Widget::create()
{
    auto* widget = new Widget();
    return autoreleaseIfInitialized(widget, widget->init());
}

namespace {

// Turning a point back through a rotation is not exact in floats: a tap on the
// corner of a quarter-turned widget lands a few millionths outside. Edges count
// as inside within this many design units.
constexpr float kEdgeTolerance = 1e-3f;

bool containsWithEdges(const Node& node, Vec2 worldPoint)
{
    const Size size = node.getContentSize();
    const Rect widened(-kEdgeTolerance, -kEdgeTolerance, size.width + 2 * kEdgeTolerance,
        size.height + 2 * kEdgeTolerance);
    return widened.containsPoint(node.convertToNodeSpace(worldPoint));
}

} // namespace

bool Widget::hitTest(Vec2 worldPoint) const
{
    if (!containsWithEdges(*this, worldPoint))
        return false;
    for (const Node* p = getParent(); p; p = p->getParent()) {
        const auto* clipper = dynamic_cast<const Widget*>(p);
        if (clipper && clipper->isClippingChildren() && !containsWithEdges(*clipper, worldPoint))
            return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const
{
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

bool Widget::canClaimTouch(Vec2 worldPoint) const
{
    return m_enabled && m_touchEnabled && isRunning() && isAncestorsVisible() && hitTest(worldPoint);
}

void Widget::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    onPressStateChanged();
}

void Widget::emitTouchEvent(TouchEventType type)
{
    if (!m_touchEventCallback)
        return;
    FrameGuard guard(this);
    // A copy: the handler may replace the callback or remove the widget.
    TouchEventCallback callback = m_touchEventCallback;
    callback(this, type);
}

bool Widget::onTouchBegan(Touch* touch)
{
    if (!canClaimTouch(touch->getLocation()))
        return false;
    setHighlighted(true);
    emitTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch)
{
    setHighlighted(hitTest(touch->getLocation()));
    emitTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch)
{
    const bool inside = hitTest(touch->getLocation());
    setHighlighted(false);
    emitTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch*)
{
    setHighlighted(false);
    emitTouchEvent(TouchEventType::CANCELED);
}

bool Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*)
{
    return false;
}

} // namespace eng
