/*
 * Builds an interval that has only a duration and leaves update as inherited.
 */
#include "engine/scene/DelayTime.h"

#include "engine/scene/Factory.h"

namespace eng {

DelayTime* DelayTime::create(float duration)
{
    auto* action = new DelayTime();
    return autoreleaseIfInitialized(action, action->initWithDuration(duration));
}

} // namespace eng
