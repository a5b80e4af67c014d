/*
 * Turns elapsed microseconds into rounds of one inner action: a completed round is driven to its
 * end state, and the time left over becomes progress within the next.
 */
#include "engine/scene/Repeat.h"

#include "engine/scene/Factory.h"

#include <algorithm>
#include <cmath>

namespace eng {

Repeat* Repeat::create(Action* action, unsigned times)
{
    auto* repeat = new Repeat();
    Action* const parts[] { action };
    const bool valid = times > 0 && repeat->setParts(parts);
    if (valid) {
        repeat->m_times = times;
        repeat->m_duration = action->getDurationMicroseconds() * times;
    }
    return autoreleaseIfInitialized(repeat, valid);
}

void Repeat::startWithTarget(Node* target)
{
    CompositeAction::startWithTarget(target);
    m_roundsDone = 0;
    inner()->startWithTarget(target);
}

void Repeat::updateTime(double time)
{
    const double round = static_cast<double>(inner()->getDurationMicroseconds());
    // An action without length has its rounds due at once. With 3 rounds of 500000, time 1200000
    // reaches 2, and the third round is updated at 0.4.
    const unsigned reached
        = round <= 0 ? m_times : static_cast<unsigned>(std::min<double>(m_times, std::floor(time / round)));
    while (m_roundsDone < reached && m_target) {
        inner()->update(1);
        ++m_roundsDone;
        // The last round is not stopped or restarted, so its end state stands.
        if (m_roundsDone < m_times) {
            inner()->stop();
            inner()->startWithTarget(m_target);
        }
    }
    if (m_roundsDone < m_times && m_target)
        inner()->update(static_cast<float>((time - round * m_roundsDone) / round));
}

} // namespace eng
