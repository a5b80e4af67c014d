/*
 * Adds a vertical arc to the straight offset that MoveBy applies.
 */
#include "engine/scene/JumpBy.h"

#include "engine/scene/Factory.h"

#include <cmath>

namespace eng {

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps)
{
    auto* action = new JumpBy();
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, Vec2 delta, float height, int jumps)
{
    m_height = height;
    m_jumps = jumps > 0 ? jumps : 1;
    return MoveBy::initWithDuration(duration, delta);
}

Vec2 JumpBy::offsetAt(float progress) const
{
    const float hop = std::fmod(progress * static_cast<float>(m_jumps), 1.0f);
    // The curve 4h(1 - h) peaks at 1 in mid-hop: with 2 jumps, progress 0.25 gives hop 0.5 and the
    // full height. From progress 1 on there is no lift.
    const float lift = progress >= 1 ? 0 : m_height * 4 * hop * (1 - hop);
    return { m_delta.x * progress, m_delta.y * progress + lift };
}

} // namespace eng
