/*
 * Turns the target's visibility on as an instant action, handed out autoreleased.
 */
#include "engine/scene/Show.h"

#include "engine/scene/Node.h"

namespace eng {

Show* Show::create()
{
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::execute()
{
    m_target->setVisible(true);
}

} // namespace eng
