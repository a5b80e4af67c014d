/*
 * Runs execute() at most once per start.
 */
#include "engine/scene/ActionInstant.h"

namespace eng {

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(int64_t)
{
    update(1);
}

void ActionInstant::update(float)
{
    if (m_done || !m_target)
        return;
    // Set first, so an update() from within execute() does nothing.
    m_done = true;
    execute();
}

} // namespace eng
