#pragma once

#include "engine/scene/MoveBy.h"

namespace eng {

// Moves by an offset in a number of parabolic hops of the given height; stacks
// with other moves like MoveBy.
class JumpBy : public MoveBy {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    bool initWithDuration(float duration, Vec2 delta, float height, int jumps);

protected:
    JumpBy() = default;
    Vec2 offsetAt(float progress) const override;

private:
    float m_height { 0 };
    int m_jumps { 1 };
};

} // namespace eng
