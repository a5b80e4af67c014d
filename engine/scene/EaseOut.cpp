/*
 * Wraps an action with the easeOut curve; the rate is captured by value, since the curve outlives
 * this call.
 */
#include "engine/scene/EaseOut.h"

#include "engine/scene/Easing.h"
#include "engine/scene/Factory.h"

namespace eng {

EaseOut* EaseOut::create(Action* action, float rate)
{
    auto* ease = new EaseOut();
    return autoreleaseIfInitialized(ease,
        ease->initWithAction(action, [rate](float t) { return easing::easeOut(t, rate); }));
}

} // namespace eng
