#pragma once

#include "engine/scene/JumpBy.h"

namespace eng {

// Hops to a position; the offset is taken when the action starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);

    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;
    Vec2 endPosition() const override { return m_end; }

private:
    Vec2 m_end;
};

} // namespace eng
