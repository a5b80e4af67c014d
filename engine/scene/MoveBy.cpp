/*
 * Moves a node by adding, at each update, only the change in this action's offset since the last
 * one. Subclasses shape the path through offsetAt() and the landing point through endPosition().
 */
#include "engine/scene/MoveBy.h"

#include "engine/scene/Factory.h"
#include "engine/scene/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, Vec2 delta)
{
    auto* action = new MoveBy();
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, Vec2 delta)
{
    m_delta = delta;
    return ActionInterval::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_lastSet = m_start;
    m_previousOffset = {};
    m_disturbed = false;
}

void MoveBy::update(float progress)
{
    if (!m_target)
        return;
    const Vec2 current = m_target->getPosition();
    const Vec2 offset = offsetAt(progress);
    // With a delta of 100, going from progress 0.2 to 0.5 adds 30 to the current position,
    // whatever other moves have added.
    Vec2 next = current + (offset - m_previousOffset);
    // Summing steps drifts by rounding; a move nothing else touched lands exactly.
    m_disturbed = m_disturbed || current != m_lastSet;
    if (progress == 1 && !m_disturbed)
        next = endPosition();
    m_previousOffset = offset;
    m_lastSet = next;
    m_target->setPosition(next);
}

} // namespace eng
