/*
 * Interpolates linearly between the angle read from the target at the start and the end angle, so
 * 350 to 10 turns back through 180.
 */
#include "engine/scene/RotateTo.h"

#include "engine/scene/Factory.h"
#include "engine/scene/Node.h"

namespace eng {

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* action = new RotateTo();
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, degrees));
}

bool RotateTo::initWithDuration(float duration, float degrees)
{
    m_end = degrees;
    return ActionInterval::initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateTo::update(float t)
{
    // Progress of exactly 1 sets the end angle itself, free of rounding error.
    if (m_target)
        m_target->setRotation(t == 1 ? m_end : m_start + (m_end - m_start) * t);
}

} // namespace eng
