/*
 * Adds its angle to the start angle on each start, which needs the base call first, and leaves the
 * turning to RotateTo.
 */
#include "engine/scene/RotateBy.h"

#include "engine/scene/Factory.h"

namespace eng {

RotateBy* RotateBy::create(float duration, float degrees)
{
    auto* action = new RotateBy();
    action->m_delta = degrees;
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, degrees));
}

void RotateBy::startWithTarget(Node* target)
{
    RotateTo::startWithTarget(target);
    m_end = m_start + m_delta;
}

} // namespace eng
