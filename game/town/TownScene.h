#pragma once

#include "game/core/BaseScene.h"

// The home, intro and story screens each run as a new scene holding their layer.
class TownScene {
public:
    TownScene() = delete;

    // A new BaseScene with a new Layer as its only child; null when either cannot be made.
    template <class Layer>
    static eng::Scene* holding()
    {
        BaseScene* scene = BaseScene::create();
        Layer* layer = Layer::create();
        if (!scene || !layer)
            return nullptr;
        scene->addChild(layer);
        return scene;
    }
};
