/*
 * Steps an inner timed action and restarts it on the same target whenever it is done, carrying
 * leftover time into the new round.
 */
#include "engine/scene/RepeatForever.h"

#include "engine/scene/Factory.h"

namespace eng {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* repeat = new RepeatForever();
    repeat->m_inner = action;
    return autoreleaseIfInitialized(repeat, action != nullptr);
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(int64_t dt)
{
    m_inner->step(dt);
    // One round per step at most when a round takes no time.
    const bool instantRounds = m_inner->getDurationMicroseconds() <= 0;
    // With 1 s rounds, a step of 2.5 s restarts twice, with 1.5 s and then 0.5 s left over. The
    // overshoot is read before the restart begins a new round.
    while (m_target && m_inner->isDone()) {
        const int64_t overshoot = m_inner->getOvershootMicroseconds();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        if (instantRounds)
            break;
        m_inner->step(overshoot);
    }
}

void RepeatForever::stop()
{
    m_inner->stop();
    Action::stop();
}

} // namespace eng
