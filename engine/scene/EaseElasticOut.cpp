/*
 * Wraps an action with the elasticOut curve; the period is captured by value, since the curve is
 * used after create returns.
 */
#include "engine/scene/EaseElasticOut.h"

#include "engine/scene/Easing.h"
#include "engine/scene/Factory.h"

namespace eng {

EaseElasticOut* EaseElasticOut::create(Action* action, float period)
{
    auto* ease = new EaseElasticOut();
    return autoreleaseIfInitialized(ease,
        ease->initWithAction(action, [period](float t) { return easing::elasticOut(t, period); }));
}

} // namespace eng
