/*
 * Wraps an action with the easeInOut curve, whose rate is captured by value because the curve
 * outlives the create call.
 */
#include "engine/scene/EaseInOut.h"

#include "engine/scene/Easing.h"
#include "engine/scene/Factory.h"

namespace eng {

EaseInOut* EaseInOut::create(Action* action, float rate)
{
    auto* ease = new EaseInOut();
    return autoreleaseIfInitialized(ease,
        ease->initWithAction(action, [rate](float t) { return easing::easeInOut(t, rate); }));
}

} // namespace eng
