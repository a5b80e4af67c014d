#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}

// Placeholder for the home screen: a coloured layer with the game's title on a
// band, so the launch has something to show. It is to be replaced, not
// extended, when the real title screen (continue, new game, links) is built;
// keep only the createScene signature its callers use.
class KRHomeScene : public eng::Layer {
public:
    static constexpr const char* kLayerName = "KRHomeScene";

    // A new scene holding a new home layer as its only child.
    static eng::Scene* createScene();
    static KRHomeScene* create();
    bool init() override;

protected:
    KRHomeScene() = default;
};
