/*
 * Wraps an action so that its progress passes through the bounceOut curve; null when
 * initialisation fails.
 */
#include "engine/scene/EaseBounceOut.h"

#include "engine/scene/Easing.h"
#include "engine/scene/Factory.h"

namespace eng {

EaseBounceOut* EaseBounceOut::create(Action* action)
{
    auto* ease = new EaseBounceOut();
    return autoreleaseIfInitialized(ease, ease->initWithAction(action, easing::bounceOut));
}

} // namespace eng
