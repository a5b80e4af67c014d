/*
 * A fade with its end fixed at 255, starting from the node's current opacity.
 */
#include "engine/scene/FadeIn.h"

#include "engine/scene/Factory.h"

namespace eng {

FadeIn* FadeIn::create(float duration)
{
    auto* action = new FadeIn();
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, 255));
}

} // namespace eng
