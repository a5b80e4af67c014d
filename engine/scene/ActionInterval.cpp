/*
 * Adds up elapsed time and hands update() its share of the duration.
 */
#include "engine/scene/ActionInterval.h"

#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace eng {

bool ActionInterval::initWithDuration(float seconds)
{
    m_duration = Scheduler::toMicroseconds(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0;
}

float ActionInterval::getProgress() const
{
    if (m_duration <= 0)
        return 1;
    // Only the progress is capped, not m_elapsed: 1.2 s into a 1 s action gives 1 and leaves 0.2 s
    // of overshoot.
    return static_cast<float>(std::min(1.0, static_cast<double>(m_elapsed) / static_cast<double>(m_duration)));
}

void ActionInterval::step(int64_t dt)
{
    m_elapsed += dt;
    update(getProgress());
}

} // namespace eng
