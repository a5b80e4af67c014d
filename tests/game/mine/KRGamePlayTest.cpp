/*
 * These tests enter the mine scene and check its node tree, its touch controls, its requests and
 * its clean-up on leaving. Entering sends a tiles request when the player is logged in, and a busy
 * overlay holds the controls until a test answers it. Tests that need a playable mine start from
 * enterLoaded(), while those about the download use enterMine() and answer by hand. Game state,
 * server listener and ads manager are singletons shared with the town, so several tests check who
 * owns a flag or a delegate after a scene change.
 */
#include "MineFixture.h"

#include "game/hud/HUDButton.h"
#include "game/hud/KRHUDLayer.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRAds.h"
#include "game/core/KRGameState.h"
#include "game/core/MineDataManager.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

class KRGamePlayTest : public MineFixture {
protected:
    eng::Node* ui() const { return mine->getUiLayer(); }
    eng::Button* control(const char* name) const { return ui()->getChildByName<eng::Button>(name); }

    // Sends a real touch at the node's centre through the dispatcher, so an overlay lying above
    // can swallow it. Calling the button's listener directly would bypass that blocking. A frame
    // runs after each half of the touch.
    void touch(eng::Node* node)
    {
        const eng::Vec2 at = centreOf(node);
        director().getTouchDispatcher().touchBegan(1, at);
        frames(1);
        director().getTouchDispatcher().touchEnded(1, at);
        frames(1);
    }
};

// Has empty callbacks because the test compares only its address with the delegate that is
// registered.
struct OtherDelegate : KRServerDelegate, KRAdsDelegate {
    void serverResponseComplete(int) override { }
    void serverListenerResponseFaliure(int, std::string) override { }
    void serverResponseCompletedWithData(int, picojson::object) override { }
    void adsDidFinish(int) override { }
};

// A town that, like the real one, makes itself the ads delegate when it is entered.
class AdsTakingTown : public eng::Scene, public KRAdsDelegate {
public:
    static AdsTakingTown* create()
    {
        auto* town = new AdsTakingTown();
        return eng::autoreleaseIfInitialized(town, town->init());
    }
    // The delegate is taken while the scene is being entered, so a mine that is leaving at about
    // the same time could overwrite it if it cleared the slot without looking.
    void onEnter() override
    {
        eng::Scene::onEnter();
        KRAds::getInstance()->setAdsDelegate(this);
    }
    void adsDidFinish(int) override { }
};

} // namespace

TEST_F(KRGamePlayTest, EnteringSetsTheStoredFlagsTheSceneAndTheMusic)
{
    // Each flag starts at the opposite of its expected value, so the checks below can pass only if
    // entering the mine changed it.
    KRGameState::setMiniGameStatus(true);
    KRGameState::setMineExited(true);
    WBXAppManager::sharedInstance()->currentScene = SCENE_TOWN;
    // Left set by a popup of the scene before: the mine's HUD must not stay silent.
    MineDataManager::getInstance()->isPopUpOpen = true;
    enterMine();
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    EXPECT_FALSE(KRGameState::getMiniGameStatus());
    EXPECT_FALSE(KRGameState::isMineExited());
    EXPECT_EQ(WBXAppManager::sharedInstance()->currentScene, SCENE_MINE);
    EXPECT_EQ(audio->getMusicFile(), SoundManager::getMusicName(MUSIC_MINE_SCENE));
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_TRUE(mine->isScheduled("update"));
}

TEST_F(KRGamePlayTest, TheNodeTreeHasItsZOrdersTagsAndNames)
{
    enterMine();
    EXPECT_EQ(mine->getScrollView()->getParent(), mine);
    EXPECT_EQ(mine->getScrollView()->getLocalZOrder(), 1);
    EXPECT_EQ(mine->getGroundLayer()->getLocalZOrder(), 1);
    EXPECT_EQ(ui()->getParent(), mine);
    EXPECT_EQ(ui()->getLocalZOrder(), 5001);
    EXPECT_EQ(ui()->getContentSize(), eng::Size(kWinWidth, kWinHeight));
    EXPECT_EQ(mine->getPlayer()->getParent(), mine->getGroundLayer());
    EXPECT_EQ(mine->getPlayer()->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(mine->getPlayer()->getBoundingBox().size.width, kEdge);
    // The miner, his rest position and the entrance glow share tile 1632, while the exit sign
    // stands on the next index, 1633.
    EXPECT_EQ(mine->getPlayer()->getPosition(), tile(1632)->getPosition());
    EXPECT_EQ(mine->getRestPosition(), tile(1632)->getPosition());
    EXPECT_EQ(mine->getDarkLayer()->getParent(), ui());
    EXPECT_EQ(mine->getDarkLayer()->getLocalZOrder(), -1);
    EXPECT_EQ(mine->getVignette()->getLocalZOrder(), 1000);

    eng::Node* sign = mine->getGroundLayer()->getChildByTag(KRGamePlay::kExitSignTag);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->getLocalZOrder(), 100);
    EXPECT_EQ(sign->getPosition(), tile(1633)->getPosition());
    EXPECT_FLOAT_EQ(sign->getBoundingBox().size.height, kEdge);
    eng::Node* glow = mine->getGroundLayer()->getChildByTag(KRGamePlay::kEntranceGlowTag);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getLocalZOrder(), KRGamePlay::kEntranceGlowZ);
    EXPECT_EQ(glow->getPosition(), tile(1632)->getPosition());

    struct Control {
        const char* name;
        int z;
        float rotation;
    };
    // "left" is the unturned arrow, and the others are quarter turns of it: up 90, right 180, down
    // 270. It also has the lower z order, 100 where the other controls have 5001.
    for (const Control& c : { Control { "down", 5001, 270 }, Control { "left", 100, 0 }, Control { "right", 5001, 180 },
                              Control { "up", 5001, 90 }, Control { "hammer", 5001, 0 }, Control { "zoomIn", 5001, 0 },
                              Control { "zoomOut", 5001, 0 } }) {
        eng::Button* button = control(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->getLocalZOrder(), c.z) << c.name;
        EXPECT_EQ(button->getRotation(), c.rotation) << c.name;
    }
    // The cross of arrows: left and right beside the empty middle above "down", "up" on top.
    const eng::Vec2 down = control("down")->getPosition();
    // "down" is placed relative to the window and the other arrows at fixed offsets from it. In a
    // window of 1000 by 500, "down" would be at (140, 50), "left" at (44, 146), "right" at (236,
    // 146) and "up" at (140, 242).
    EXPECT_EQ(down, eng::Vec2(0.14f * kWinWidth, 0.10f * kWinHeight));
    EXPECT_EQ(control("left")->getPosition(), eng::Vec2(down.x - 96, down.y + 96));
    EXPECT_EQ(control("right")->getPosition(), eng::Vec2(down.x + 96, down.y + 96));
    EXPECT_EQ(control("up")->getPosition(), eng::Vec2(down.x, down.y + 192));
    EXPECT_EQ(control("hammer")->getPosition(), eng::Vec2(0.9f * kWinWidth, down.y + 96));
}

TEST_F(KRGamePlayTest, TheSosButtonWaitsHiddenRightOfTheWindowAndTheWatchAdButtonShows)
{
    enterMine();
    auto* sos = ui()->getChildByTag<eng::Button>(KRGamePlay::kSosButtonTag);
    ASSERT_NE(sos, nullptr);
    EXPECT_FALSE(sos->isVisible());
    EXPECT_EQ(sos->getLocalZOrder(), 100);
    // A centre at 1.2 window widths lies past the right edge. In a window 1000 wide that is x =
    // 1200, and the button, 76.8 wide, would begin at about 1162.
    EXPECT_EQ(sos->getPosition(), eng::Vec2(1.2f * kWinWidth, 0.65f * kWinHeight));
    EXPECT_NEAR(sos->getBoundingBox().size.width, 0.6f * 128, 0.001f);

    auto* watch = ui()->getChildByTag<eng::Button>(KRGamePlay::kWatchAdButtonTag);
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->isVisible());
    eng::Button* hammer = control("hammer");
    EXPECT_NEAR(watch->getBoundingBox().size.width, 0.75f * 128, 0.001f);
    // The watch button is placed from the hammer and not from the window: its centre lies 1.1 *
    // 128 = 140.8 to the left at the same height, so moving the hammer moves it too.
    EXPECT_EQ(watch->getPosition(), eng::Vec2(hammer->getPositionX() - 1.1f * 128, hammer->getPositionY()));
}

TEST_F(KRGamePlayTest, OnlyTheMinerMeetingTheBorderStopsHim)
{
    enterMine();
    struct Case {
        unsigned a, b;
        bool stops;
    };
    // The masks 1 and 2 are tried both ways round, because a contact may report its two shapes in
    // either order. Two equal masks, or a 2 that meets a 3, must leave the sound playing.
    for (const Case& c : { Case { 1, 2, true }, Case { 2, 1, true }, Case { 1, 1, false }, Case { 2, 3, false } }) {
        eng::PhysicsBody* first = eng::PhysicsBody::createEdgeBox({ 10, 10 });
        eng::PhysicsBody* second = eng::PhysicsBody::createEdgeBox({ 10, 10 });
        first->setCollisionBitmask(c.a);
        second->setCollisionBitmask(c.b);
        // A looping effect cannot run out by itself, so an empty effect list after the callback
        // means that the callback stopped it.
        audio->playEffect("footsteps.mp3", true);
        eng::PhysicsContact contact(first->getShape(), second->getShape());
        // The handler returns true in all four cases, including those that do not concern the
        // miner. Its decision shows only in the sound.
        EXPECT_TRUE(mine->onContactBegin(contact));
        EXPECT_EQ(audio->activeEffects().empty(), c.stops) << c.a << "," << c.b;
        // Clears the loop left by the cases that do not stop, so that the next case starts from
        // silence.
        audio->stopAllEffects();
    }
}

TEST_F(KRGamePlayTest, TheMinerTouchingTheGridsEdgeIsReportedByTheEngine)
{
    enterLoaded();
    // Away from every edge (the start lies against the left one), then against the bottom.
    mine->getPlayer()->setPosition({ 10 * kEdge, 10 * kEdge });
    // One frame passes before the sound starts, so the contact from the starting place at the left
    // edge is over and cannot stop it.
    frames(1);
    audio->playEffect("footsteps.mp3", true);
    frames(1);
    EXPECT_FALSE(audio->activeEffects().empty());
    // Half a tile above the bottom brings the miner's body against the border. Here the physics
    // step has to report the contact itself, unlike the test above, which builds one by hand.
    mine->getPlayer()->setPosition({ 10 * kEdge, 0.5f * kEdge });
    frames(1);
    EXPECT_TRUE(audio->activeEffects().empty());
}

TEST_F(KRGamePlayTest, WithoutALoginNothingIsSentAndNothingHolds)
{
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    enterMine();
    // A few frames pass so that a request sent late, from an update and not on entering, would be
    // noticed as well.
    frames(3);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(isBusy());
    EXPECT_FALSE(mine->isControlActive());
    EXPECT_EQ(tile(1632)->getTileStatus(), STATUS_UNMINED);
}

TEST_F(KRGamePlayTest, TheBusyIndicatorHoldsTheControlsDuringTheDownload)
{
    enterMine();
    eng::Node* overlay = mine->getChildByTag(KRActivityIndicator::TAG_OVERLAY);
    ASSERT_NE(overlay, nullptr);
    EXPECT_GT(overlay->getLocalZOrder(), ui()->getLocalZOrder());
    int pressed = 0;
    for (const char* name : { "left", "up", "hammer" })
        control(name)->addTouchEventListener([&](eng::Ref*, eng::Widget::TouchEventType) { ++pressed; });
    for (const char* name : { "left", "up", "hammer" })
        touch(control(name));
    touch(ui()->getChildByTag(KRGamePlay::kSosButtonTag));
    EXPECT_EQ(pressed, 0);
    answer(0, TilesReplyBuilder().json());
    // The overlay goes with the first answer, and the same touch that was swallowed before now
    // reaches the button.
    EXPECT_EQ(mine->getChildByTag(KRActivityIndicator::TAG_OVERLAY), nullptr);
    touch(control("left"));
    EXPECT_GT(pressed, 0);
}

TEST_F(KRGamePlayTest, LeavingClearsOnlyTheMinesOwnDelegates)
{
    enterMine();
    OtherDelegate town;
    // Another scene has already registered itself when the mine leaves. The mine must compare
    // before clearing, or it would cut off its successor.
    KRServerListener::getInstance()->setKRServerDelegate(&town);
    KRAds::getInstance()->setAdsDelegate(&town);
    director().replaceScene(eng::Scene::create());
    frames(2);
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), &town);
    EXPECT_EQ(KRAds::getInstance()->getAdsDelegate(), &town);

    enterMine();
    KRAds::getInstance()->setAdsDelegate(mine);
    director().replaceScene(eng::Scene::create());
    frames(2);
    // The test never registered the mine here by hand. A null therefore shows both that entering
    // replaced the earlier delegate and that leaving removed the mine.
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), nullptr);
    EXPECT_EQ(KRAds::getInstance()->getAdsDelegate(), nullptr);
    KRServerListener::getInstance()->setKRServerDelegate(nullptr);
}

TEST_F(KRGamePlayTest, ALogoutFromTheSettingsGoesToTheTownWithoutTheToken)
{
    enterLoaded();
    // A plain node under the pause screen's name is enough, since the callback is expected to
    // remove whatever carries that name.
    eng::Node* pause = eng::Node::create();
    ui()->addChild(pause, 5002, KRGamePlay::kPauseScreenName);
    // An id that is no known setting must do nothing. Only SETTINGS_LOGOUT removes the pause
    // screen, clears the token and makes the town.
    mine->settingButtonCallback(1234);
    EXPECT_EQ(townsMade, 0);
    mine->settingButtonCallback(SETTINGS_LOGOUT);
    EXPECT_EQ(ui()->getChildByName(KRGamePlay::kPauseScreenName), nullptr);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), "");
    EXPECT_EQ(townsMade, 1);
    EXPECT_FALSE(KRGameState::isMineExited());
}

TEST_F(KRGamePlayTest, TheHudLiesOverTheControlsAndAnsweredTheMine)
{
    enterMine();
    KRHUDLayer* hud = mine->getHudLayer();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getParent(), ui());
    // The same z order as the hammer and zoom buttons, so this number alone does not put the HUD
    // above them.
    EXPECT_EQ(hud->getLocalZOrder(), 5001);
    EXPECT_EQ(hud->hudLayerDelegate, mine);
    EXPECT_EQ(hud->getOpacityValue(), 240);
}

TEST_F(KRGamePlayTest, AMinerWhoCameDownSpentIsRevivedAndSyncedBeforeTheTiles)
{
    // Health 1 still counts as spent, and the next test shows that 2 does not. Only health is
    // raised to 100; water is sent as it stands, at 40.
    KRGameState::setHealthPercentage(1);
    KRGameState::setWaterPercentage(40);
    enterMine();
    ASSERT_EQ(http->requests().size(), 2u);
    // The order matters: the revived bars are sent first, so the tiles request follows the update
    // and does not overtake it.
    EXPECT_EQ(requestPath(0), "/v1/user-stats");
    EXPECT_EQ(http->requests()[0].getMethod(), eng::HttpMethod::Put);
    EXPECT_EQ(http->requests()[0].getBody(), R"({"progressBar":{"health":"100.000000","water":"40.000000"}})");
    EXPECT_EQ(requestPath(1), "/v1/tiles");
    EXPECT_FLOAT_EQ(mine->getHudLayer()->getHealthPercentage(), 100);
}

TEST_F(KRGamePlayTest, AHealthyMinerSendsOnlyTheTilesRequest)
{
    KRGameState::setHealthPercentage(2);
    enterMine();
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(requestPath(0), "/v1/tiles");
}

TEST_F(KRGamePlayTest, TheTilesReplySetsTheBars)
{
    picojson::object reply = TilesReplyBuilder().object();
    picojson::object bars;
    // The reply names health alone. Health is then set from it, while water, which is absent,
    // keeps its stored 30 and must not fall to 0.
    bars["health"] = picojson::value(61.5);
    reply["progressBar"] = picojson::value(bars);
    KRGameState::setWaterPercentage(30);
    enterMine();
    answer(0, picojson::value(reply).serialize());
    EXPECT_FLOAT_EQ(mine->getHudLayer()->getHealthPercentage(), 61.5f);
    // Less what the tick has drained since.
    EXPECT_NEAR(mine->getHudLayer()->getWaterPercentage(), 30, 0.1f);
}

TEST_F(KRGamePlayTest, AHudPressDuringTheDownloadDoesNothing)
{
    enterMine();
    int pressed = 0;
    eng::Button* pause = nullptr;
    // Looks among the HUD's direct children by tag. The cast gives null for a node that is not a
    // button, which the assertion below reports.
    for (eng::Node* node : mine->getHudLayer()->getChildren())
        if (node->getTag() == HUD_PAUSE)
            pause = dynamic_cast<eng::Button*>(node);
    ASSERT_NE(pause, nullptr) << "no pause button in the mine's HUD";
    pause->addTouchEventListener([&](eng::Ref*, eng::Widget::TouchEventType) { ++pressed; });
    touch(pause);
    EXPECT_EQ(pressed, 0);
}

TEST_F(KRGamePlayTest, TheTownEnteredOnTheWayOutStaysTheAdsDelegate)
{
    // Replaces the default town so that entering it claims the ads slot, which the mine still
    // holds at that moment.
    ScreenFactories::setSceneFactory(ScreenFactories::SceneId::TOWN, [] { return AdsTakingTown::create(); });
    enterMine();
    KRAds::getInstance()->setAdsDelegate(mine);
    answer(0, R"({"statusCode":400,"msg":"Down"})");
    // Confirming the failure message is what sends the player back. The second that follows gives
    // the scene change time to finish, so both the town's entry and the mine's exit have run
    // before the delegate is checked.
    mine->okButtonAction(POPUP_MESSAGE);
    director().advance(1.0f, kFrame);
    auto* town = dynamic_cast<AdsTakingTown*>(director().getRunningScene());
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(KRAds::getInstance()->getAdsDelegate(), town);
    EXPECT_TRUE(KRGameState::isMineExited());
}

TEST_F(KRGamePlayTest, TheHudsScreensOpenOverTheMineAndBlockTheHud)
{
    enterLoaded();
    struct Case {
        int id;
        const char* name;
        int z;
    };
    for (const Case& c : { Case { HUD_PAUSE, "pauseScreen", 5002 }, Case { HUD_MINED_ITEMS, "minedItemsScreen", 5005 },
                           Case { HUD_TREASURE_MAP, "TreasureMapScreen", 5005 },
                           Case { HUD_STREAK, "StreakPopUp", 5005 } }) {
        // Reset before each press, so a flag that is true afterwards was set by that screen and
        // not left over from the one before.
        MineDataManager::getInstance()->isPopUpOpen = false;
        mine->hudButtonDelegate(c.id);
        eng::Node* screen = ui()->getChildByName(c.name);
        ASSERT_NE(screen, nullptr) << c.name;
        EXPECT_EQ(screen->getLocalZOrder(), c.z) << c.name;
        EXPECT_TRUE(MineDataManager::getInstance()->isPopUpOpen) << c.name;
        screen->removeFromParent();
    }
    MineDataManager::getInstance()->isPopUpOpen = false;
    // With no axe in the bag the tool button answers with a notice instead of selecting the tool.
    KRGameState::setAxeCountInBag(0);
    mine->hudButtonDelegate(TOOL_PICK_AXE);
    auto* notice = ui()->getChildByTag(POPUP_MESSAGE);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(showsText(notice, "You have 0 iron picks available!"));
}
