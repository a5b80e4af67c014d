#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace eng {

class Touch;

// The base of every touchable control. A widget claims a touch that begins inside
// its transformed content rectangle when it and all its ancestors are visible and
// it is enabled and touch-enabled, whatever its opacity; a claim swallows the
// touch unless swallowing is switched off. After the claim: moves give MOVED, a
// release inside gives ENDED and outside CANCELED; a widget removed or disabled
// while touched gets CANCELED and nothing more.
//
// Ancestor widgets see every event of a touch a descendant widget claimed, through
// `interceptTouchEvent`; returning true on a move takes the touch over (a scroll
// view after a drag): the descendant gets CANCELED and the ancestor's own
// onTouchMoved / onTouchEnded / onTouchCancelled receive the rest of the touch.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchEventCallback = std::function<void(Ref*, TouchEventType)>;

    static Widget* create();

    void addTouchEventListener(TouchEventCallback callback) { m_touchEventCallback = std::move(callback); }

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isSwallowTouches() const { return m_swallowTouches; }
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    // Pressed and the touch still over the widget (buttons show their pressed look).
    bool isHighlighted() const { return m_highlighted; }

    // The world point lies in the content rectangle (edges included) and inside
    // every ancestor widget that clips its children.
    virtual bool hitTest(Vec2 worldPoint) const;
    // Able to claim a new touch at this point now.
    bool canClaimTouch(Vec2 worldPoint) const;
    bool isAncestorsVisible() const;
    // Widgets that show only part of their children (scroll views) return true.
    virtual bool isClippingChildren() const { return false; }

    // Called by the touch dispatcher.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    virtual bool interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

protected:
    Widget() = default;

    void setHighlighted(bool highlighted);
    virtual void onPressStateChanged() { }
    void emitTouchEvent(TouchEventType type);

private:
    TouchEventCallback m_touchEventCallback;
    bool m_enabled { true };
    bool m_touchEnabled { false };
    bool m_swallowTouches { true };
    bool m_highlighted { false };
};

} // namespace eng
