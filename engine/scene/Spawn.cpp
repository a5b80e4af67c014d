#include "engine/scene/Spawn.h"

#include "engine/scene/Factory.h"

#include <algorithm>

namespace eng {

Spawn* Spawn::create(std::initializer_list<Action*> actions)
{
    return createWithActions(std::vector<Action*>(actions));
}

Spawn* Spawn::createWithActions(const std::vector<Action*>& actions)
{
    auto* spawn = new Spawn();
    return autoreleaseIfInitialized(spawn, spawn->initWithActions(actions));
}

bool Spawn::initWithActions(const std::vector<Action*>& actions)
{
    m_duration = 0;
    for (Action* action : actions) {
        if (!action)
            continue;
        if (!action->isFinite())
            return false;
        m_actions.pushBack(action);
        m_duration = std::max(m_duration, action->getDurationMicroseconds());
    }
    return !m_actions.empty();
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (Action* action : m_actions)
        action->startWithTarget(target);
}

void Spawn::step(int64_t dt)
{
    m_elapsed += dt;
    updateTime(static_cast<double>(std::min(m_elapsed, m_duration)));
}

void Spawn::update(float progress)
{
    updateTime(static_cast<double>(progress) * static_cast<double>(m_duration));
}

void Spawn::updateTime(double time)
{
    for (std::size_t i = 0; i < m_actions.size() && m_target; ++i) {
        Action* part = m_actions.at(i);
        const int64_t length = part->getDurationMicroseconds();
        // The longest part follows the spawn's own (possibly eased) progress.
        float local = length <= 0 ? 1.0f : static_cast<float>(time / static_cast<double>(length));
        if (length < m_duration)
            local = std::min(local, 1.0f);
        if (m_finished[i] && local >= 1 && length < m_duration)
            continue;
        part->update(local);
        m_finished[i] = local >= 1;
    }
}

void Spawn::stop()
{
    for (Action* action : m_actions)
        action->stop();
    ActionInterval::stop();
}

} // namespace eng
