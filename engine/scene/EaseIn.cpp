/*
 * Wraps an action with the easeIn curve; the rate is captured by value, since the curve outlives
 * this call.
 */
#include "engine/scene/EaseIn.h"

#include "engine/scene/Easing.h"
#include "engine/scene/Factory.h"

namespace eng {

EaseIn* EaseIn::create(Action* action, float rate)
{
    auto* ease = new EaseIn();
    return autoreleaseIfInitialized(ease,
        ease->initWithAction(action, [rate](float t) { return easing::easeIn(t, rate); }));
}

} // namespace eng
