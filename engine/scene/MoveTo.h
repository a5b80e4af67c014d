#pragma once

#include "engine/scene/MoveBy.h"

namespace eng {

// Moves to a position; the offset is taken when the action starts, and it stacks
// with other moves like MoveBy.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);

    void startWithTarget(Node* target) override;

protected:
    MoveTo() = default;
    Vec2 endPosition() const override { return m_end; }

private:
    Vec2 m_end;
};

} // namespace eng
