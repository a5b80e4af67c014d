#pragma once

#include "engine/scene/Scene.h"

namespace eng {

// A small scene that exercises the engine without the game: a background, a
// colour layer that moves back and forth, and a touchable widget that turns a
// marker layer on and off. Headless tests and the desktop program run it.
class DemoScene : public Scene {
public:
    static constexpr int kMovingLayerTag = 1;
    static constexpr int kWidgetTag = 2;
    static constexpr int kMarkerTag = 3;

    static DemoScene* create();
    bool init() override;

    int getWidgetReleases() const { return m_widgetReleases; }

protected:
    DemoScene() = default;

private:
    int m_widgetReleases { 0 };
};

} // namespace eng
