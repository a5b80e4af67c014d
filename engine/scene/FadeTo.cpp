/*
 * Moves opacity in a straight line from the value read when the action starts to the one given at
 * creation.
 */
#include "engine/scene/FadeTo.h"

#include "engine/scene/Factory.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* action = new FadeTo();
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    m_end = opacity;
    return ActionInterval::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!m_target)
        return;
    // From 255 to 0, progress 0.5 gives 127.5, rounded to 128. The clamp matters when an easing
    // overshoots: the value would not fit the byte.
    const float value = std::clamp(m_start + (m_end - m_start) * t, 0.0f, 255.0f);
    m_target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

} // namespace eng
