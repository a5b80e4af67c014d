#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

#include <string>

// The one scene class: every screen that runs as a scene is a new BaseScene
// holding that screen's layer. It carries a physics world without gravity.
class BaseScene : public eng::Scene {
public:
    static BaseScene* create();
    bool init() override;

    // Centred on the window at local z -1000, fully opaque.
    void setBackgroundSprite(const std::string& image);

    // Taken at initialisation.
    eng::Size winSize;

protected:
    BaseScene() = default;
};
