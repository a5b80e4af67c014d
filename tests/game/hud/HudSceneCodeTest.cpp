#include "HudFixture.h"

#include <gtest/gtest.h>

namespace {

using hudtest::HudFixture;

// A scene's HUD is built for that scene whatever code the last scene left, and the
// screens that read the code later see the same scene.
TEST_F(HudFixture, AHudMadeForASceneIsThatScenesHud)
{
    struct Case {
        Scene_Type scene;
        Scene_Type left;
        int opacity;
        bool infoRow;
    };
    const Case cases[] = {
        { SCENE_TOWN, SCENE_MINE, 255, true },
        { SCENE_MINE, SCENE_TOWN, 240, false },
        { SCENE_MINE, SCENE_HOSPITAL, 240, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        WBXAppManager::sharedInstance()->currentScene = c.left;
        KRHUDLayer* made = KRHUDLayer::createFor(c.scene);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(WBXAppManager::sharedInstance()->currentScene, c.scene);
        EXPECT_EQ(made->getOpacityValue(), c.opacity);
        EXPECT_EQ(find(made, HUD_INFO) != nullptr, c.infoRow);
    }
}

} // namespace
