/*
 * Passes start, progress and stop on to one inner action, bending the progress through the curve;
 * the inner action's own step() is not used.
 */
#include "engine/scene/ActionEase.h"

#include "engine/scene/Factory.h"

namespace eng {

ActionEase* ActionEase::create(Action* action, Curve curve)
{
    auto* ease = new ActionEase();
    return autoreleaseIfInitialized(ease, ease->initWithAction(action, std::move(curve)));
}

bool ActionEase::initWithAction(Action* action, Curve curve)
{
    // An endless action has no length to copy into m_duration, and calling an empty curve would
    // throw.
    if (!action || !action->isFinite() || !curve)
        return false;
    m_inner = action;
    m_curve = std::move(curve);
    m_duration = action->getDurationMicroseconds();
    return true;
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::update(float progress)
{
    m_inner->update(m_curve(progress));
}

void ActionEase::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

} // namespace eng
