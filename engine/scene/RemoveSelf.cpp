/*
 * Detaches the target from its parent when executed, passing on the cleanup choice stored at
 * creation.
 */
#include "engine/scene/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace eng {

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* action = new RemoveSelf();
    action->m_cleanup = cleanup;
    action->autorelease();
    return action;
}

void RemoveSelf::execute()
{
    m_target->removeFromParentAndCleanup(m_cleanup);
}

} // namespace eng
