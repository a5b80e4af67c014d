/*
 * Turns both ways of driving a composite, elapsed microseconds and a progress share, into one
 * position on its timeline, which updateTime receives.
 */
#include "engine/scene/CompositeAction.h"

#include <algorithm>

namespace eng {

bool CompositeAction::setParts(std::span<Action* const> actions)
{
    m_parts.reserve(actions.size());
    for (Action* action : actions) {
        if (!action)
            continue;
        if (!action->isFinite())
            return false;
        m_parts.pushBack(action);
    }
    return !m_parts.empty();
}

void CompositeAction::step(int64_t dt)
{
    m_elapsed += dt;
    // Only the position is clamped; m_elapsed runs on past the end, so getOvershootMicroseconds
    // can report the surplus.
    updateTime(static_cast<double>(std::min(m_elapsed, m_duration)));
}

void CompositeAction::update(float progress)
{
    updateTime(static_cast<double>(progress) * static_cast<double>(m_duration));
}

void CompositeAction::stop()
{
    for (Action* part : m_parts)
        if (part->getTarget())
            part->stop();
    ActionInterval::stop();
}

} // namespace eng
