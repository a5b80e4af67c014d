/*
 * Interpolates x and y scale separately and linearly towards the stored ends. The start values are
 * read in startWithTarget rather than at creation, so changes made to the node in between count.
 */
#include "engine/scene/ScaleTo.h"

#include "engine/scene/Factory.h"
#include "engine/scene/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* action = new ScaleTo();
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    m_endX = scaleX;
    m_endY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!m_target)
        return;
    // Exactly 1 sets the stored ends without rounding error; other values, even beyond 1, follow
    // the straight line below.
    if (t == 1) {
        m_target->setScale(m_endX, m_endY);
        return;
    }
    m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

} // namespace eng
