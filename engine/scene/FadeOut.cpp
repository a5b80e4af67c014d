/*
 * A fade with its end fixed at 0, starting from the node's current opacity.
 */
#include "engine/scene/FadeOut.h"

#include "engine/scene/Factory.h"

namespace eng {

FadeOut* FadeOut::create(float duration)
{
    auto* action = new FadeOut();
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, 0));
}

} // namespace eng
