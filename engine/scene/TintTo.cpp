/*
 * Blends each colour channel from the tint read at start towards the end colour, so a restart
 * begins from the node's current tint.
 */
#include "engine/scene/TintTo.h"

#include "engine/scene/Factory.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

uint8_t mix(uint8_t from, uint8_t to, float t)
{
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // Clamped before the cast because t may overshoot: from 200 to 250 at t = 1.2 gives 260, which
    // is held at 255.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

} // namespace

TintTo* TintTo::create(float duration, Color3B color)
{
    auto* action = new TintTo();
    action->m_end = color;
    return autoreleaseIfInitialized(action, action->initWithDuration(duration));
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t)
{
    if (m_target)
        m_target->setColor({ mix(m_start.r, m_end.r, t), mix(m_start.g, m_end.g, t), mix(m_start.b, m_end.b, t) });
}

} // namespace eng
