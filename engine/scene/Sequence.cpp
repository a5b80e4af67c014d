#include "engine/scene/Sequence.h"

#include "engine/scene/Factory.h"

#include <algorithm>

namespace eng {

Sequence* Sequence::create(std::initializer_list<Action*> actions)
{
    return createWithActions(std::vector<Action*>(actions));
}

Sequence* Sequence::createWithActions(const std::vector<Action*>& actions)
{
    auto* sequence = new Sequence();
    return autoreleaseIfInitialized(sequence, sequence->initWithActions(actions));
}

bool Sequence::initWithActions(const std::vector<Action*>& actions)
{
    m_duration = 0;
    for (Action* action : actions) {
        if (!action)
            continue;
        if (!action->isFinite())
            return false;
        m_actions.pushBack(action);
        m_starts.push_back(m_duration);
        m_duration += action->getDurationMicroseconds();
    }
    return !m_actions.empty();
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_started.assign(m_actions.size(), false);
    m_finished.assign(m_actions.size(), false);
}

void Sequence::startPart(std::size_t index)
{
    if (!m_started[index]) {
        m_started[index] = true;
        m_actions.at(index)->startWithTarget(m_target);
    }
}

void Sequence::step(int64_t dt)
{
    m_elapsed += dt;
    updateTime(static_cast<double>(std::min(m_elapsed, m_duration)));
}

void Sequence::update(float progress)
{
    updateTime(static_cast<double>(progress) * static_cast<double>(m_duration));
}

void Sequence::updateTime(double time)
{
    const std::size_t last = m_actions.size() - 1;
    for (std::size_t i = 0; i <= last && m_target; ++i) {
        Action* part = m_actions.at(i);
        const double start = static_cast<double>(m_starts[i]);
        const double length = static_cast<double>(part->getDurationMicroseconds());
        const bool reached = time >= start + length;
        if (reached && i < last) {
            if (!m_finished[i]) {
                startPart(i);
                m_finished[i] = true;
                part->update(1);
            }
            continue;
        }
        // The current part; eased progress may go past its end or back into it.
        startPart(i);
        const float local = length <= 0 ? 1.0f : static_cast<float>((time - start) / length);
        part->update(local);
        m_finished[i] = local >= 1;
        break;
    }
}

void Sequence::stop()
{
    for (std::size_t i = 0; i < m_actions.size(); ++i)
        if (i < m_started.size() && m_started[i])
            m_actions.at(i)->stop();
    ActionInterval::stop();
}

} // namespace eng
