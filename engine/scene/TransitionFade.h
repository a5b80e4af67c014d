#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionScene.h"

namespace eng {

// Fades the outgoing scene into a colour during the first half of the duration
// and the incoming scene out of it during the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B color = Color3B::BLACK);

    Color3B getFadeColor() const { return m_color; }
    void collectDraws(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
        Color3B parentColor) override;

protected:
    TransitionFade() = default;

private:
    Color3B m_color;
    RefPtr<LayerColor> m_overlay;
};

} // namespace eng
