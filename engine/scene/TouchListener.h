#pragma once

#include "engine/base/Ref.h"

#include <functional>

namespace eng {

class Touch;

// A one-by-one touch listener, attached to a node (Node::addTouchListener) and
// asked in that node's place in the drawing order. Returning true from
// `onTouchBegan` claims the touch: its moves, end and cancel then come here. A
// claim stops lower receivers only when the listener swallows.
class TouchListener : public Ref {
public:
    static TouchListener* create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    bool isSwallowTouches() const { return m_swallowTouches; }
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    TouchListener() = default;

private:
    bool m_swallowTouches { false };
    bool m_enabled { true };
};

} // namespace eng
