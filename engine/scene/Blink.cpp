/*
 * Maps progress to visibility by where it falls within a slice of one over the blink count, and
 * puts back the visibility read at the start.
 */
#include "engine/scene/Blink.h"

#include "engine/scene/Factory.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace eng {

Blink* Blink::create(float duration, int blinks)
{
    auto* action = new Blink();
    action->m_blinks = blinks > 0 ? blinks : 1;
    return autoreleaseIfInitialized(action, action->initWithDuration(duration));
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t)
{
    if (!m_target)
        return;
    if (t >= 1) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each blink: hidden for its first half, shown for its second.
    const float slice = 1.0f / static_cast<float>(m_blinks);
    // With 2 blinks a slice is 0.5: progress 0.6 leaves 0.1, below 0.25, so the node is hidden;
    // 0.8 leaves 0.3, so it is shown.
    m_target->setVisible(std::fmod(t, slice) >= slice / 2);
}

void Blink::stop()
{
    if (m_target)
        m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

} // namespace eng
