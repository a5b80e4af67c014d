#include "engine/scene/Repeat.h"

#include "engine/scene/Factory.h"

#include <algorithm>
#include <cmath>

namespace eng {

Repeat* Repeat::create(Action* action, unsigned times)
{
    auto* repeat = new Repeat();
    const bool valid = action && action->isFinite() && times > 0;
    if (valid) {
        repeat->m_inner = action;
        repeat->m_times = times;
        repeat->m_duration = action->getDurationMicroseconds() * times;
    }
    return autoreleaseIfInitialized(repeat, valid);
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_roundsDone = 0;
    m_inner->startWithTarget(target);
}

void Repeat::step(int64_t dt)
{
    m_elapsed += dt;
    updateTime(static_cast<double>(std::min(m_elapsed, m_duration)));
}

void Repeat::update(float progress)
{
    updateTime(static_cast<double>(progress) * static_cast<double>(m_duration));
}

void Repeat::updateTime(double time)
{
    const double round = static_cast<double>(m_inner->getDurationMicroseconds());
    const unsigned reached = round <= 0 ? m_times : static_cast<unsigned>(std::min<double>(m_times, std::floor(time / round)));
    while (m_roundsDone < reached && m_target) {
        m_inner->update(1);
        ++m_roundsDone;
        if (m_roundsDone < m_times) {
            m_inner->stop();
            m_inner->startWithTarget(m_target);
        }
    }
    if (m_roundsDone < m_times && m_target)
        m_inner->update(static_cast<float>((time - round * m_roundsDone) / round));
}

void Repeat::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

} // namespace eng
