/*
 * Forwards start, progress and stop to an inner action bound to a fixed node, while the base class
 * keeps the runner as its target. Creation fails for a null node or a null or endless action, so
 * later calls use m_inner unchecked.
 */
#include "engine/scene/TargetedAction.h"

#include "engine/scene/Factory.h"

namespace eng {

TargetedAction* TargetedAction::create(Node* target, Action* action)
{
    auto* targeted = new TargetedAction();
    const bool valid = target && action && action->isFinite();
    if (valid) {
        targeted->m_forcedTarget = target;
        targeted->m_inner = action;
        targeted->m_duration = action->getDurationMicroseconds();
    }
    return autoreleaseIfInitialized(targeted, valid);
}

void TargetedAction::startWithTarget(Node* runner)
{
    ActionInterval::startWithTarget(runner);
    m_inner->startWithTarget(m_forcedTarget);
}

void TargetedAction::update(float progress)
{
    m_inner->update(progress);
}

void TargetedAction::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

} // namespace eng
