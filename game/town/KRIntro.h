#pragma once

#include "game/town/KRCircleWipeLayer.h"

namespace eng {
class Button;
class LayerColor;
class Scene;
} // namespace eng

// The first cut-scene of a new game: the family at the dining table with a
// message bubble. It waits for Skip, then closes its wipe and hands over to the
// story screen without a transition.
class KRIntro : public KRCircleWipeLayer {
public:
    static constexpr const char* kLayerName = "KRIntro";
    enum Tag {
        TAG_BACKGROUND = 1101,
        TAG_PICTURE = 80,
        TAG_SKIP = 1100,
    };
    static constexpr int kOverlayZ = 11;

    // A new scene holding a new intro layer; null when either cannot be made.
    static eng::Scene* createScene();
    static KRIntro* create();

    eng::Button* skipButton { nullptr };
    // White, the window's size; carries the picture and Skip.
    eng::LayerColor* backgroundLayer { nullptr };

protected:
    KRIntro() = default;
    bool init() override;

    float overlayWidth() const override;
    int overlayZ() const override { return kOverlayZ; }
    bool closingGoesOn(float radius) const override { return radius > 0; }
    void wipeClosed() override;
};
