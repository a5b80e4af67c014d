/*
 * Wraps an action so that its progress passes through the bounceIn curve; null when initialisation
 * fails.
 */
#include "engine/scene/EaseBounceIn.h"

#include "engine/scene/Easing.h"
#include "engine/scene/Factory.h"

namespace eng {

EaseBounceIn* EaseBounceIn::create(Action* action)
{
    auto* ease = new EaseBounceIn();
    return autoreleaseIfInitialized(ease, ease->initWithAction(action, easing::bounceIn));
}

} // namespace eng
