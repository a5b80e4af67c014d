/*
 * Keeps the target pointers: an original target, once set, survives stop() and restarts.
 */
#include "engine/scene/Action.h"

namespace eng {

void Action::startWithTarget(Node* target)
{
    m_target = target;
    if (!m_originalTarget)
        m_originalTarget = target;
}

void Action::stop()
{
    m_target = nullptr;
}

} // namespace eng
