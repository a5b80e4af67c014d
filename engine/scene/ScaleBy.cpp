/*
 * Turns factors into absolute end scales on each start, then lets ScaleTo interpolate. A factor of
 * 2 on a scale of 1.5 ends at 3, and starting again from there ends at 6.
 */
#include "engine/scene/ScaleBy.h"

#include "engine/scene/Factory.h"

namespace eng {

ScaleBy* ScaleBy::create(float duration, float factor)
{
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    auto* action = new ScaleBy();
    action->m_factorX = factorX;
    action->m_factorY = factorY;
    return autoreleaseIfInitialized(action, action->initWithDuration(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

} // namespace eng
