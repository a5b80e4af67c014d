#include "ShotFixture.h"

#include "game/hud/KRHUDLayer.h"
#include "game/hud/KRToolBoxPopup.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/KRGameState.h"
#include "game/core/ResourceSetup.h"
#include "game/core/WBXAppManager.h"

#include "engine/assets/ImageSizeRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "tests/support/NodeSearch.h"
#include "tests/support/SceneHelpers.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The HUD over a plain scene, in its town and mine variants, through the desktop
// program with no game art: what a player sees when the art is missing. Set
// KORVEL_KEEP_SCREENSHOTS to a folder to keep the pictures and look at them.
class HudShotTest : public apptest::ShotFixture {
protected:
    void startHud(int sceneCode)
    {
        start(launching([this, sceneCode] {
            ResourceSetup::apply(*eng::Director::getInstance().getOpenGLView());
            // A backdrop over the whole window stands in for the scene.
            for (const char* backdrop : { "town_bg.png", "mine_bg.png" })
                eng::ImageSizeRegistry::getInstance().registerSize(backdrop, { 1136, 640 });
            KRGameState::setCoins(1250.9f);
            KRGameState::setGlinter(37.5f);
            KRGameState::setHealthPercentage(70);
            KRGameState::setWaterPercentage(45);
            KRGameState::setDynamiteCountInBag(6);
            KRGameState::setLadderCountInBag(12);
            KRGameState::setLanternCountInBag(3);
            BaseScene* scene = BaseScene::create();
            BaseLayer* screen = BaseLayer::create();
            scene->addChild(screen);
            screen->setBackgroundSprite(sceneCode == SCENE_TOWN ? "town_bg.png" : "mine_bg.png");
            WBXAppManager::sharedInstance()->currentScene = sceneCode;
            hud = KRHUDLayer::create();
            hud->setName("HUD_LAYER");
            screen->addChild(hud, 100);
            eng::Director::getInstance().runWithScene(scene);
            return true;
        }));
    }
    void tap(int tag)
    {
        eng::Node* button = hud->getChildByTag(tag);
        ASSERT_NE(button, nullptr);
        const eng::Vec2 at = test::centreOf(button);
        eng::TouchDispatcher& touches = eng::Director::getInstance().getTouchDispatcher();
        touches.touchBegan(1, at);
        runSeconds(0.05);
        touches.touchEnded(1, at);
        runSeconds(1.0);
    }

    // Set by the launch callback, so startHud() must come before any use.
    KRHUDLayer* hud = nullptr;
};

TEST_F(HudShotTest, TownHudWithItsInfoPopOutAndToolPanel)
{
    startHud(SCENE_TOWN);
    runSeconds(0.2);
    saveShot("hud-town.png");
    // The coins, the glinters and the three counts of the bag, over buttons that all fit.
    expectShows(*hud, { "1250", "37.50", "6", "12", "3" });
    EXPECT_GT(expectButtonsApart(*hud), 5u);
    ASSERT_NE(hud->getChildByTag(HUD_INFO), nullptr);

    tap(HUD_INFO);
    saveShot("hud-town-info.png");
    const std::size_t closedButtons = expectButtonsApart(*hud);
    tap(HUD_INFO);
    EXPECT_LT(expectButtonsApart(*hud), closedButtons) << "the info pop-out showed no buttons of its own";

    tap(HUD_TOOL_BOX);
    saveShot("hud-town-tools.png");
    eng::Node* panel = test::findByTag(hud->getParent(), KRToolBoxPopup::TAG_PANEL);
    ASSERT_NE(panel, nullptr);
    expectInsideWindow(*panel, "the tool panel");
    expectShows(*panel->getParent(), { "Quick Selection Panel", "Drag items below over items above to replace" });
    expectButtonsApart(*panel);
}

TEST_F(HudShotTest, MineHudAndItsWithdrawalAndFlashPictures)
{
    startHud(SCENE_MINE);
    runSeconds(0.2);
    saveShot("hud-mine.png");
    // The mine's HUD has no withdrawal button, and the rest fit apart.
    expectShows(*hud, { "1250", "37.50" });
    const eng::Node* withdraw = test::findByTag(hud, HUD_WITHDRAW);
    EXPECT_TRUE(!withdraw || !korvel::NodeInfo::isShown(*withdraw));
    expectButtonsApart(*hud);

    hud->addAmount();
    runSeconds(0.2);
    saveShot("hud-amount.png");
    eng::Node* amount = hud->getChildByTag(KRHUDLayer::TAG_AMOUNT_POPUP);
    ASSERT_NE(amount, nullptr);
    expectInsideWindow(*amount, "the amount popup");
    expectShows(*amount, { "Enter Glinter withdraw amount" });
    expectButtonsApart(*amount);
    hud->removeChildByTag(KRHUDLayer::TAG_AMOUNT_POPUP);
    hud->playGXFlashAnimation();
    runSeconds(0.8);
    saveShot("hud-flash.png");
}

} // namespace
