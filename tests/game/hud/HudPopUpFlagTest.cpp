#include "HudFixture.h"

#include "game/hud/KRMinedItems.h"
#include "game/hud/KRPauseScreen.h"
#include "game/hud/KRStreak.h"
#include "game/hud/KRTreasureMapHunt.h"

#include "game/core/PopUpFlag.h"

#include <gtest/gtest.h>

namespace {

using hudtest::HudFixture;

// Each HUD screen, opened as the scenes open it, takes the flag down when it goes
// without a touch (its scene leaving, or its parent removed), even those that
// otherwise lower it only at one button.
TEST_F(HudFixture, EveryHudScreenTakesItsFlagDownAsItGoes)
{
    struct Case {
        const char* name;
        BaseLayer* (*make)();
    };
    const Case cases[] = {
        { "pause", [] { return static_cast<BaseLayer*>(KRPauseScreen::createScreen()); } },
        { "mined items", [] { return static_cast<BaseLayer*>(KRMinedItems::createScreen()); } },
        { "streak", [] { return static_cast<BaseLayer*>(KRStreak::create()); } },
        { "treasure map", [] { return static_cast<BaseLayer*>(KRTreasureMapHunt::create()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* parent = eng::Node::create();
        carrier->addChild(parent);
        BaseLayer* screen = c.make();
        ASSERT_NE(screen, nullptr);
        parent->addChild(screen);
        PopUpFlag::raiseFor(*screen);
        frames(1);
        EXPECT_TRUE(MineDataManager::getInstance()->isPopUpOpen);
        parent->removeFromParent();
        EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
        eng::Director::getInstance().resume();
        frames(1);
    }
}

} // namespace
