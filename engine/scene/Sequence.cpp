/*
 * Lays the parts end to end on one time line. Each update walks it from the front, finishing parts
 * whose end has passed, then gives the part holding the current time its local progress. Offsets
 * are set once at creation; the flags are reset in startWithTarget, which therefore has to run
 * before updateTime.
 */
#include "engine/scene/Sequence.h"

#include "engine/scene/Factory.h"

namespace eng {

Sequence* Sequence::create(std::initializer_list<Action*> actions)
{
    return createFrom({ actions.begin(), actions.size() });
}

Sequence* Sequence::createWithActions(const std::vector<Action*>& actions)
{
    return createFrom(actions);
}

Sequence* Sequence::createFrom(std::span<Action* const> actions)
{
    auto* sequence = new Sequence();
    return autoreleaseIfInitialized(sequence, sequence->initWithActions(actions));
}

bool Sequence::initWithActions(std::span<Action* const> actions)
{
    if (!setParts(actions))
        return false;
    m_duration = 0;
    m_starts.reserve(m_parts.size());
    for (Action* part : m_parts) {
        m_starts.push_back(m_duration);
        m_duration += part->getDurationMicroseconds();
    }
    return true;
}

void Sequence::startWithTarget(Node* target)
{
    CompositeAction::startWithTarget(target);
    m_started.assign(m_parts.size(), false);
    m_finished.assign(m_parts.size(), false);
}

// Starts a part only when time reaches it, so it begins from the state the earlier parts left on
// the target.
void Sequence::startPart(std::size_t index)
{
    if (!m_started[index]) {
        m_started[index] = true;
        m_parts.at(index)->startWithTarget(m_target);
    }
}

void Sequence::updateTime(double time)
{
    const std::size_t last = m_parts.size() - 1;
    for (std::size_t i = 0; i <= last && m_target; ++i) {
        Action* part = m_parts.at(i);
        const double start = static_cast<double>(m_starts[i]);
        const double length = static_cast<double>(part->getDurationMicroseconds());
        // With parts of 200000 and 300000, time 350000 finishes the first with update(1) and puts
        // the second at 0.5.
        if (time >= start + length && i < last) {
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
        // Stepping back into a part clears its flag, so passing its end again sends update(1)
        // again.
        m_finished[i] = local >= 1;
        break;
    }
}

} // namespace eng
