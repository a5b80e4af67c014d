#pragma once

#include "engine/scene/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace eng {

// Moves by a fixed offset. Moves stack: each step adds the change of this
// action's own interpolated offset to wherever the node is now, so overlapping
// moves on one node add up. Left undisturbed, the node ends exactly on target.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    bool initWithDuration(float duration, Vec2 delta);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    MoveBy() = default;
    // The offset from the start at this progress.
    virtual Vec2 offsetAt(float progress) const { return m_delta * progress; }
    // Where the node ends when nothing else moved it.
    virtual Vec2 endPosition() const { return m_start + m_delta; }

    Vec2 m_delta;
    Vec2 m_start;

private:
    Vec2 m_previousOffset;
    Vec2 m_lastSet;
    bool m_disturbed { false };
};

} // namespace eng
