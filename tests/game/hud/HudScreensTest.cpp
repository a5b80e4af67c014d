#include "HudFixture.h"

#include "game/hud/HudScreens.h"
#include "game/hud/KRMinedItems.h"
#include "game/hud/KRPauseScreen.h"
#include "game/hud/KRStreak.h"
#include "game/hud/KRTreasureMapHunt.h"

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hudtest::HudFixture;

// Both scenes open the HUD's own screens from the one table: each button's screen,
// under the name the scenes and the screens find it by; other ids open none here.
TEST_F(HudFixture, EachHudButtonOpensItsScreenUnderItsName)
{
    struct Case {
        int id;
        const char* name;
        bool (*isIt)(BaseLayer*);
    };
    const Case cases[] = {
        { HUD_PAUSE, "pauseScreen", [](BaseLayer* s) { return dynamic_cast<KRPauseScreen*>(s) != nullptr; } },
        { HUD_MINED_ITEMS, "minedItemsScreen", [](BaseLayer* s) { return dynamic_cast<KRMinedItems*>(s) != nullptr; } },
        { HUD_TREASURE_MAP, "TreasureMapScreen",
          [](BaseLayer* s) { return dynamic_cast<KRTreasureMapHunt*>(s) != nullptr; } },
        { HUD_STREAK, "StreakPopUp", [](BaseLayer* s) { return dynamic_cast<KRStreak*>(s) != nullptr; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(HudScreens::opens(c.id));
        eng::RefPtr<BaseLayer> screen(HudScreens::create(c.id, nullptr, nullptr));
        ASSERT_NE(screen.get(), nullptr);
        EXPECT_EQ(screen->getName(), c.name);
        EXPECT_TRUE(c.isIt(screen.get()));
    }
    for (int other : { HUD_INFO, HUD_CREDITS, HUD_INVITE, HUD_TOOL_BOX }) {
        EXPECT_FALSE(HudScreens::opens(other)) << other;
        EXPECT_EQ(HudScreens::create(other, nullptr, nullptr), nullptr) << other;
    }
}

} // namespace
