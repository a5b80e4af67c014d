/*
 * Shows the HUD's popups one after another over a single plain screen, saves a picture of each and
 * checks where its texts are. The test sets the shared game state and scene code first, then
 * creates the popup and gives it to shoot(), which adds it to the screen, lets frames run,
 * measures it and removes it. State set for one popup stays in force for the ones after it.
 */
#include "ShotFixture.h"

#include "game/hud/KRMinedItems.h"
#include "game/hud/KRPauseScreen.h"
#include "game/hud/KRStreak.h"
#include "game/hud/KRTreasureMapHunt.h"

#include "game/server/ServerRequest.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/KRGameState.h"
#include "game/core/ResourceSetup.h"
#include "game/core/WBXAppManager.h"

#include "engine/scene/Director.h"
#include "engine/ui/Label.h"

#include <picojson.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Each of the HUD's popups over a screen, through the desktop program with no
// game art: every text lies inside the window. Set KORVEL_KEEP_SCREENSHOTS to a
// folder to keep the pictures and look at them.
class HudPopupsShotTest : public apptest::ShotFixture {
protected:
    void startScreen() { screen = startPlainScreen(); }

    // Shows the popup for two seconds, keeps the picture and checks its texts.
    void shoot(BaseLayer* popup, const std::string& name)
    {
        // The order of 500 draws the popup over children of the screen that have a lower one.
        screen->addChild(popup, 500);
        runSeconds(2.0);
        saveShot(name + ".png");
        expectTextsInside(popup, name);
        // The texts are measured before this, while the popup still hangs in the screen's tree and
        // has its place in the window. The short run after it gives the program frames without the
        // popup before the next is added.
        popup->removeFromParent();
        runSeconds(0.1);
    }

    // Goes down the tree below node; node itself is not checked. A hidden or wholly transparent
    // child is skipped with everything under it, while a child that is no label, or an empty one,
    // is still searched.
    void expectTextsInside(eng::Node* node, const std::string& name)
    {
        const eng::Size win = screen->winSize;
        for (eng::Node* child : node->getChildren()) {
            if (!child->isVisible() || child->getDisplayedOpacity() == 0)
                continue;
            if (auto* label = dynamic_cast<eng::Label*>(child); label && !label->getString().empty()) {
                const eng::Size size = label->getContentSize();
                // World coordinates take in the offsets and scales of the parents. Two opposite
                // corners are enough for a label that is not rotated. One unit of slack allows for
                // rounding: a left edge at -0.5 passes, one at -1.5 fails.
                const eng::Vec2 low = label->convertToWorldSpace({ 0, 0 });
                const eng::Vec2 high = label->convertToWorldSpace({ size.width, size.height });
                EXPECT_GE(low.x, -1) << name << ": " << label->getString();
                EXPECT_GE(low.y, -1) << name << ": " << label->getString();
                EXPECT_LE(high.x, win.width + 1) << name << ": " << label->getString();
                EXPECT_LE(high.y, win.height + 1) << name << ": " << label->getString();
            }
            expectTextsInside(child, name);
        }
    }

    // Null until startScreen() has run, which must come before shoot().
    BaseLayer* screen = nullptr;
};

TEST_F(HudPopupsShotTest, EveryPopupIsReadableWithoutTheArt)
{
    startScreen();
    WBXAppManager::sharedInstance()->currentScene = SCENE_TOWN;
    KRGameState::setMinedTilesCount(120);
    KRGameState::setMinedRockCount(30);
    KRGameState::setMinedDirtCount(50);
    shoot(KRPauseScreen::createScreen(), "pause");

    KRGameState::setGoldCount(1234);
    KRGameState::setSilverCount(56);
    KRGameState::setCoalCount(7);
    shoot(KRMinedItems::createScreen(), "mined-items");

    // This popup is fed by a server reply, so the test hands it one directly, before it is shown.
    // The day is written 3.0 because picojson keeps its numbers as doubles.
    KRStreak* streak = KRStreak::create();
    picojson::object data { { "streakDay", picojson::value(3.0) } };
    streak->serverResponseCompletedWithData(REQ_GET_GAME_DATA, { { "data", picojson::value(data) } });
    shoot(streak, "streak");

    const auto storeMap = [](int tl, int bl, int m, int tr, int br) {
        KRGameState::setTL_MapCount(tl);
        KRGameState::setBL_MapCount(bl);
        KRGameState::setM_MapCount(m);
        KRGameState::setTR_MapCount(tr);
        KRGameState::setBR_MapCount(br);
    };
    // The counts add up to 7, more than the five kinds, yet one of them is zero: a total would
    // hide the missing piece. The next call gives one of each.
    storeMap(2, 1, 1, 0, 3);
    shoot(KRTreasureMapHunt::create(), "treasure-missing");
    storeMap(1, 1, 1, 1, 1);
    shoot(KRTreasureMapHunt::create(), "treasure-town");
    // The counts of one each still hold, so only the scene code differs from the picture before.
    WBXAppManager::sharedInstance()->currentScene = SCENE_MINE;
    shoot(KRTreasureMapHunt::create(), "treasure-mine");
    // The manager is a shared instance that outlives this test, so the mine's code must not stay
    // behind in it.
    WBXAppManager::sharedInstance()->currentScene = SCENE_START;
}

} // namespace
