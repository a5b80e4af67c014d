/*
 * Drives its parts from one shared clock that is as long as the longest of them. The parts start
 * together in startWithTarget, and each update converts the shared time into a separate progress
 * for each part.
 */
#include "engine/scene/Spawn.h"

#include "engine/scene/Factory.h"

#include <algorithm>

namespace eng {

Spawn* Spawn::create(std::initializer_list<Action*> actions)
{
    return createFrom({ actions.begin(), actions.size() });
}

Spawn* Spawn::createWithActions(const std::vector<Action*>& actions)
{
    return createFrom(actions);
}

Spawn* Spawn::createFrom(std::span<Action* const> actions)
{
    auto* spawn = new Spawn();
    return autoreleaseIfInitialized(spawn, spawn->initWithActions(actions));
}

bool Spawn::initWithActions(std::span<Action* const> actions)
{
    if (!setParts(actions))
        return false;
    m_duration = 0;
    for (Action* part : m_parts)
        m_duration = std::max(m_duration, part->getDurationMicroseconds());
    return true;
}

void Spawn::startWithTarget(Node* target)
{
    CompositeAction::startWithTarget(target);
    m_finished.assign(m_parts.size(), false);
    for (Action* part : m_parts)
        part->startWithTarget(target);
}

void Spawn::updateTime(double time)
{
    for (std::size_t i = 0; i < m_parts.size() && m_target; ++i) {
        Action* part = m_parts.at(i);
        const int64_t length = part->getDurationMicroseconds();
        // The longest part follows the spawn's own (possibly eased) progress.
        float local = length <= 0 ? 1.0f : static_cast<float>(time / static_cast<double>(length));
        // With parts of 200000 and 500000, time 300000 gives the first 1.5, capped to 1, and the
        // second 0.6.
        const bool shorter = length < m_duration;
        if (shorter)
            local = std::min(local, 1.0f);
        // A shorter part gets its end state once and is then left alone, unless eased time falls
        // back before its end.
        if (m_finished[i] && local >= 1 && shorter)
            continue;
        part->update(local);
        m_finished[i] = local >= 1;
    }
}

} // namespace eng
