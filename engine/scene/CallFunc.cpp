#include "engine/scene/CallFunc.h"

#include "engine/scene/Factory.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function)
{
    auto* action = new CallFunc();
    action->m_function = std::move(function);
    return autoreleaseIfInitialized(action, static_cast<bool>(action->m_function));
}

void CallFunc::execute()
{
    // A copy: the call may end the action that holds it.
    std::function<void()> function = m_function;
    function();
}

} // namespace eng
