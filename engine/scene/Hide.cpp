/*
 * Hides the target in a single step, by clearing its visible flag.
 */
#include "engine/scene/Hide.h"

#include "engine/scene/Node.h"

namespace eng {

Hide* Hide::create()
{
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::execute()
{
    m_target->setVisible(false);
}

} // namespace eng
