/*
 * Turns a fixed landing position into the offset that JumpBy works with.
 */
#include "engine/scene/JumpTo.h"

#include "engine/scene/Factory.h"
#include "engine/scene/Node.h"

namespace eng {

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps)
{
    auto* action = new JumpTo();
    action->m_end = position;
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, {}, height, jumps));
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    // Must follow the base call, which records m_start from the target.
    m_delta = m_end - m_start;
}

} // namespace eng
