/*
 * Reuses MoveBy for a fixed destination by working out the offset at start.
 */
#include "engine/scene/MoveTo.h"

#include "engine/scene/Factory.h"
#include "engine/scene/Node.h"

namespace eng {

MoveTo* MoveTo::create(float duration, Vec2 position)
{
    auto* action = new MoveTo();
    action->m_end = position;
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, {}));
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // The base call must come first, since it sets m_start.
    m_delta = m_end - m_start;
}

} // namespace eng
