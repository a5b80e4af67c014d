/*
 * Draws one scene at a time beneath a coloured layer, choosing the scene and the layer's opacity
 * from the transition's progress on each draw.
 */
#include "engine/scene/TransitionFade.h"

#include "engine/scene/Factory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color)
{
    auto* transition = new TransitionFade();
    transition->m_color = color;
    transition->m_overlay = LayerColor::create(Color4B(color, 0));
    // Above whatever global z the scenes use.
    transition->m_overlay->setGlobalZOrder(std::numeric_limits<float>::max());
    return autoreleaseIfInitialized(transition, transition->initWithDuration(duration, scene));
}

void TransitionFade::collectDraws(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
    Color3B parentColor)
{
    const float t = getProgress();
    // At exactly 0.5 the incoming scene is already the one drawn, hidden by full cover, so the
    // switch isn't seen.
    Scene* shown = t < 0.5f ? getOutScene() : getInScene();
    if (shown)
        shown->collectDraws(list, parentTransform, parentOpacity, parentColor);
    // Opaque colour at the half-way point.
    const float cover = t < 0.5f ? t * 2 : (1 - t) * 2;
    // At t = 0.25 cover is 0.5, and 127.5 rounds to 128; t = 0.75 gives the same.
    m_overlay->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255)));
    m_overlay->collectDraws(list, parentTransform, parentOpacity, parentColor);
}

} // namespace eng
