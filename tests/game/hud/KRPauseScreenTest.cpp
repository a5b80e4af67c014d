/*
 * Drives the pause screen with simulated touches and prepared server replies, and checks what it
 * shows, stores and sends. A test opens it through openScreen() and then finds its nodes by tag,
 * going from the screen to the panel and on to the scroll view inside it. Tests that look at an
 * opened settings, support or leaderboard layer call installStandIns() before they tap, so that
 * the factories hand out ClosingStandIn layers which hide and show the panel without the real
 * screens. Sound, coins, current scene and the ads delegate live in global objects, so a test sets
 * the values it relies on itself.
 */
#include "HudPopupFixture.h"

#include "game/hud/KRPauseScreen.h"

#include "game/core/KRAds.h"
#include "game/core/KRGameState.h"
#include "game/core/SoundManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Show.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <climits>

namespace {

using hudtest::HudPopupFixture;
using hudtest::kToken;
using P = KRPauseScreen;

// What the settings, support and leaderboard screens do when they close: show
// the pause screen's panel again (the settings screen redraws its slider first)
// and remove themselves.
class ClosingStandIn : public BaseLayer {
public:
    // The flag is stored before init() runs, and the caller gets whatever the helper returns for
    // init()'s result.
    static ClosingStandIn* create(bool redrawsSlider)
    {
        auto* layer = new ClosingStandIn();
        layer->m_redrawsSlider = redrawsSlider;
        return eng::autoreleaseIfInitialized(layer, layer->init());
    }
    // Must run while the layer is a child of the pause screen, because the panel is looked up
    // among its siblings through getParent().
    void close()
    {
        if (eng::Node* panel = getParent()->getChildByTag(TAG_PANEL)) {
            // The slider is redrawn before the panel is shown, so it already matches the stored
            // music state when it appears.
            if (m_redrawsSlider)
                KRPauseScreen::updateSliders(panel);
            // Showing goes through an action and not a direct call, which is why the tests run one
            // frame after close() before they look at the panel.
            panel->runAction(eng::Show::create());
        }
        // Comes last: the lookup above needs the parent, and the parent may hold the last
        // reference to this layer.
        removeFromParent();
    }

private:
    bool m_redrawsSlider { false };
};

class KRPauseScreenTest : public HudPopupFixture {
protected:
    // Replaces the stored pointer, so a test that opens the screen repeatedly removes the previous
    // one first.
    KRPauseScreen* openScreen() { return screen = open(KRPauseScreen::createScreen()); }

    eng::Node* panel() const { return screen->getChildByTag(TAG_PANEL); }
    // The slider and the buttons are children of this scroll view, not of the panel itself; the
    // title and the notice hang directly on the panel.
    eng::Node* scroll() const { return panel()->getChildByTag(P::TAG_PAUSE_SCROLL); }
    eng::Slider* slider() const { return scroll()->getChildByTag<eng::Slider>(P::TAG_PAUSE_MUSIC_SLIDER); }
    eng::Node* button(int tag) const { return scroll()->getChildByTag(tag); }

    // The stand-ins record what they were made with and what they were given.
    void installStandIns()
    {
        // The lambdas capture the fixture, so they may be called only while the running test's
        // fixture exists.
        ScreenFactories::setSettingsFactory([this](KRSettingsScreenDelegate* delegate) {
            settingsDelegates.push_back(delegate);
            // The assignment is also the return value: the layer is noted for the test and handed
            // to the pause screen in one step.
            return opened = ClosingStandIn::create(true);
        });
        // These two screens are made without a delegate, so one factory form serves both ids.
        for (ScreenFactories::LayerId id : { ScreenFactories::LayerId::SUPPORT, ScreenFactories::LayerId::LEADERBOARD })
            ScreenFactories::setLayerFactory(id, [this] { return opened = ClosingStandIn::create(false); });
    }

    // Also read after the screen has left the tree, to check that its parent is null.
    KRPauseScreen* screen { nullptr };
    // The layer made last. close() does not reset it, so a test that opens several sets it to null
    // before the next tap.
    ClosingStandIn* opened { nullptr };
    // Gets one entry for each settings screen made, null delegates included, in the order of
    // opening.
    std::vector<KRSettingsScreenDelegate*> settingsDelegates;
};

// The reward is what is left of the total after rock and dirt: 120 - 30 - 50 gives 40, and 10 - 30
// - 50 gives -70, so a negative rest is shown as it is.
TEST_F(KRPauseScreenTest, TheStatisticsShowTheStoredCountsAndTheRestAsTheReward)
{
    struct Case {
        int mined, rock, dirt;
        std::vector<std::string> counts; // rock, dirt, reward
    };
    // In the last two rows the exact rest does not fit an int: INT_MIN - 1 - 1 would be
    // -2147483650 and is shown as -2147483648, while INT_MAX - INT_MIN is 4294967295 and is shown
    // as 2147483647. Plain int arithmetic would overflow there.
    const Case cases[] = {
        { 120, 30, 50, { "30", "50", "40" } },
        { 10, 30, 50, { "30", "50", "-70" } },
        { 0, 0, 0, { "0", "0", "0" } },
        // Stored counts at the ends of the int range: the reward saturates.
        { INT_MIN, 1, 1, { "1", "1", "-2147483648" } },
        { INT_MAX, INT_MIN, 0, { "-2147483648", "0", "2147483647" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mined);
        // The counts are stored before the screen opens, because the texts are read straight after
        // opening with no later refresh.
        KRGameState::setMinedTilesCount(c.mined);
        KRGameState::setMinedRockCount(c.rock);
        KRGameState::setMinedDirtCount(c.dirt);
        openScreen();
        eng::Node* section = scroll()->getChildByTag(8);
        ASSERT_NE(section, nullptr);
        auto* heading = section->getChildByTag<eng::Label>(120);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->getString(), "Total Blocks Mined   " + std::to_string(c.mined));
        const std::vector<std::string> texts = shownTexts(section);
        const std::vector<std::string> expected = { heading->getString(), "Rock", c.counts[0], "Dirt", c.counts[1],
                                                    "Reward", c.counts[2] };
        // Comparing the whole list also catches an extra label, a missing one or a changed order,
        // which looking up single texts would miss.
        EXPECT_EQ(texts, expected);
        screen->removeFromParent();
    }
}

TEST_F(KRPauseScreenTest, TheLayoutFitsThePanelToTheWindowAndKeepsTheNoticeHidden)
{
    openScreen();
    // The bounding box includes the panel's scale, which the content size would leave out.
    EXPECT_FLOAT_EQ(panel()->getBoundingBox().size.height, 0.9f * hudtest::kWinHeight);
    EXPECT_EQ(panel()->getPosition(), eng::Vec2(0.5f * hudtest::kWinWidth, 0.475f * hudtest::kWinHeight));
    ASSERT_NE(panel()->getChildByTag(P::TAG_PAUSE_TITLE), nullptr);
    eng::Node* notice = panel()->getChildByTag(P::TAG_PAUSE_NOTICE);
    ASSERT_NE(notice, nullptr);
    // The notice exists from the start and is hidden by its opacity, not by being absent, so it
    // can be looked up by tag at any time.
    EXPECT_EQ(notice->getDisplayedOpacity(), 0);
    for (int tag : { P::TAG_PAUSE_RESUME, P::TAG_PAUSE_SETTINGS, P::TAG_PAUSE_SUPPORT, P::TAG_PAUSE_LEADERBOARD })
        EXPECT_NE(button(tag), nullptr) << tag;
    // The bottom row lies on one line, left to right, inside the panel.
    const float y = button(P::TAG_PAUSE_RESUME)->getPositionY();
    // The heights are compared exactly, not within a tolerance, so the three buttons must share
    // the same y value.
    EXPECT_EQ(button(P::TAG_PAUSE_LEADERBOARD)->getPositionY(), y);
    EXPECT_EQ(button(P::TAG_PAUSE_SETTINGS)->getPositionY(), y);
    EXPECT_LT(button(P::TAG_PAUSE_LEADERBOARD)->getPositionX(), button(P::TAG_PAUSE_RESUME)->getPositionX());
    EXPECT_LT(button(P::TAG_PAUSE_RESUME)->getPositionX(), button(P::TAG_PAUSE_SETTINGS)->getPositionX());
    const std::vector<std::string> rows = { "Music", "Miner Support", "In case of any issue or bug report mail us." };
    for (const std::string& row : rows)
        EXPECT_TRUE(showsText(scroll(), row)) << row;
}

TEST_F(KRPauseScreenTest, TheSliderFollowsTheMusicSwitchAndTheSettingsScreenRedrawsIt)
{
    installStandIns();
    // Set before opening, since the look checked below is the one the slider gets when the screen
    // is built.
    SoundManager::setMusicStatus(false);
    openScreen();
    EXPECT_EQ(imageOf(slider()->getProgressBarTexture()), "FillingDisable.png");
    EXPECT_FALSE(slider()->isTouchEnabled());
    EXPECT_FALSE(slider()->isEnabled());
    const int before = slider()->getPercent();
    // With the music off a tap must leave the percentage where it was, so the old value is kept
    // for comparison instead of a fixed number.
    tap(slider());
    EXPECT_EQ(slider()->getPercent(), before);

    tap(button(P::TAG_PAUSE_SETTINGS));
    ASSERT_NE(opened, nullptr);
    SoundManager::setMusicStatus(true);
    opened->close();
    frames(1);
    EXPECT_EQ(imageOf(slider()->getProgressBarTexture()), "Filling.png");
    EXPECT_TRUE(slider()->isTouchEnabled());
}

TEST_F(KRPauseScreenTest, TheSliderSetsTheMusicVolumeAndStoresTheWholePercent)
{
    SoundManager::setMusicStatus(true);
    // A fraction that tells cutting from rounding: 42.9 must show as 42, where rounding would show
    // 43.
    SoundManager::setMusicSoundValue(42.9f);
    openScreen();
    EXPECT_EQ(slider()->getPercent(), 42);

    // A press at 37 % of the track.
    const eng::Size track = slider()->getContentSize();
    // The point is worked out in the slider's own space and then converted, so it hits 37 % of the
    // track wherever the panel lies and however it is scaled.
    const eng::Vec2 at = slider()->convertToWorldSpace({ 0.37f * track.width, track.height / 2 });
    // Sent directly to the dispatcher because the exact spot matters here. Both calls carry touch
    // id 1, which makes them one press and release.
    director().getTouchDispatcher().touchBegan(1, at);
    director().getTouchDispatcher().touchEnded(1, at);
    frames(1);
    // An assertion, because the stored value and the volume below both derive from this
    // percentage.
    ASSERT_EQ(slider()->getPercent(), 37);
    EXPECT_FLOAT_EQ(SoundManager::getMusicSoundValue(), 37.0f);
    const auto& audio = dynamic_cast<eng::RecordingAudioEngine&>(eng::Services::audio());
    // The engine's volume runs on a scale from 0 to 1, so the stored 37 arrives as 37 / 100 =
    // 0.37.
    EXPECT_NEAR(audio.getBackgroundMusicVolume(), 0.37f, 1e-6f);
    // The switch itself is left alone.
    EXPECT_TRUE(SoundManager::getMusicStatus());
}

TEST_F(KRPauseScreenTest, EveryTouchPhaseOfAButtonClearsTheInputBlock)
{
    installStandIns();
    openScreen();
    eng::Node* leaderboard = button(P::TAG_PAUSE_LEADERBOARD);
    // The button is pressed but not released, so the same touch goes on through the moves below
    // until touchEnded().
    press(leaderboard);
    EXPECT_FALSE(popUpOpen());

    // A move on the button, then one off it, which the scroll view takes over (cancelled).
    MineDataManager::getInstance()->isPopUpOpen = true;
    director().getTouchDispatcher().touchMoved(1, centre(leaderboard) + eng::Vec2(2, 0));
    frames(1);
    EXPECT_FALSE(popUpOpen());
    // The flag is raised again before each further phase; otherwise the check would pass on the
    // clearing done by the phase before.
    MineDataManager::getInstance()->isPopUpOpen = true;
    director().getTouchDispatcher().touchMoved(1, { 1, 1 });
    frames(1);
    EXPECT_FALSE(popUpOpen());
    director().getTouchDispatcher().touchEnded(1, { 1, 1 });
    frames(1);
    // A touch that was cancelled by leaving the button is no click, so no factory ran and the
    // panel was not hidden.
    EXPECT_EQ(opened, nullptr);
    EXPECT_TRUE(panel()->isVisible());
}

TEST_F(KRPauseScreenTest, SettingsSupportAndLeaderboardOpenOverTheHiddenPanelAndShowItWhenTheyClose)
{
    installStandIns();
    openScreen();
    for (int tag : { P::TAG_PAUSE_SETTINGS, P::TAG_PAUSE_SUPPORT, P::TAG_PAUSE_LEADERBOARD }) {
        SCOPED_TRACE(tag);
        // Without this reset the assertion after the tap would be met by the layer of the previous
        // round.
        opened = nullptr;
        tap(button(tag));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->getParent(), screen);
        // The layer is a child of the pause screen itself, beside the panel. Inside the panel it
        // would be hidden along with it.
        EXPECT_EQ(opened->getLocalZOrder(), 500);
        EXPECT_FALSE(panel()->isVisible());
        opened->close();
        frames(1);
        EXPECT_TRUE(panel()->isVisible());
        EXPECT_EQ(screen->getChildrenCount(), 2u); // the blocker and the panel
    }
}

TEST_F(KRPauseScreenTest, TheSettingsScreenReportsToTheSceneLayerOfTheTownOrTheMineOnly)
{
    installStandIns();
    openScreen();
    // The settings screen opens in all four scenes; only the delegate it is given differs.
    const struct {
        int scene;
        KRSettingsScreenDelegate* delegate;
    } cases[] = { { SCENE_TOWN, sceneLayer }, { SCENE_MINE, sceneLayer }, { SCENE_HOSPITAL, nullptr },
                  { SCENE_START, nullptr } };
    for (const auto& c : cases) {
        // The scene changes while the pause screen stays open, so the delegate must be chosen at
        // the tap and not when the screen was opened.
        WBXAppManager::sharedInstance()->currentScene = c.scene;
        tap(button(P::TAG_PAUSE_SETTINGS));
        ASSERT_NE(opened, nullptr);
        opened->close();
        frames(1);
    }
    // Guards the loop below, which uses the same index for cases. Null delegates are recorded too,
    // so four openings give four entries.
    ASSERT_EQ(settingsDelegates.size(), 4u);
    for (std::size_t i = 0; i < settingsDelegates.size(); ++i)
        EXPECT_EQ(settingsDelegates[i], cases[i].delegate) << i;
}

TEST_F(KRPauseScreenTest, AScreenTheTableCannotMakeLeavesThePanelShown)
{
    // Replaces the settings factory with one that makes nothing. The panel may be hidden only once
    // there is a layer to put over it, since that layer is what shows it again.
    ScreenFactories::setSettingsFactory([](KRSettingsScreenDelegate*) { return nullptr; });
    openScreen();
    for (int tag : { P::TAG_PAUSE_SETTINGS, P::TAG_PAUSE_SUPPORT, P::TAG_PAUSE_LEADERBOARD }) {
        tap(button(tag));
        EXPECT_TRUE(panel()->isVisible()) << tag;
    }
    EXPECT_EQ(screen->getChildrenCount(), 2u);
    // The screen still closes.
    director().pause();
    tap(button(P::TAG_PAUSE_RESUME));
    // The director was paused by hand just before the tap, so its running again below is the work
    // of the resume button.
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_FALSE(director().isPaused());
}

TEST_F(KRPauseScreenTest, ACoinUpdateSendsTheWholeCoinsPlusTheAmountAndRefreshesTheHud)
{
    openScreen();
    // The fraction is dropped before the amount is added: 99 + 5 = 104, not 104.7. The body then
    // prints that number with six decimals.
    KRGameState::setCoins(99.7f);
    screen->updateCoinsByAmount(5);
    ASSERT_EQ(http->requests().size(), 1u);
    const eng::HttpRequest& request = http->requests()[0];
    EXPECT_EQ(request.getMethod(), eng::HttpMethod::Put);
    EXPECT_EQ(request.getUrl(), servertest::kServerUrl + "/v1/user-stats");
    EXPECT_EQ(request.getBody(), "{\"coins\":104.000000}");
    const auto& headers = request.getHeaders();
    // A header is kept as one line of name and value, so the search has to match the complete
    // text.
    EXPECT_NE(std::find(headers.begin(), headers.end(), "authorization: " + kToken), headers.end());
    EXPECT_TRUE(isBusy(screen));

    answerLast(R"({"statusCode":200,"stats":{"coins":104}})");
    // The busy overlay stands from the sending of the request until its reply.
    EXPECT_FALSE(isBusy(screen));
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 104.0f);
    EXPECT_EQ(sceneLayer->calls, (std::vector<std::string> { "coins" }));
}

TEST_F(KRPauseScreenTest, TheCoinReplyRefreshesTheHudOnlyInTheTownOrTheMine)
{
    openScreen();
    const struct {
        int scene;
        bool refreshes;
    } cases[] = { { SCENE_TOWN, true }, { SCENE_MINE, true }, { SCENE_HOSPITAL, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Cleared in each round, so the size checked below counts the calls of this scene alone.
        sceneLayer->calls.clear();
        WBXAppManager::sharedInstance()->currentScene = c.scene;
        // The end of an ad is a second way into the coin update: it sends a request just as
        // updateCoinsByAmount() does, and the reply is handled alike.
        screen->adsDidFinish(25);
        answerLast(R"({"statusCode":200,"stats":{"coins":7}})");
        EXPECT_EQ(sceneLayer->calls.size(), c.refreshes ? 1u : 0u);
    }
    // A reply without stats changes nothing and refreshes nothing.
    sceneLayer->calls.clear();
    WBXAppManager::sharedInstance()->currentScene = SCENE_TOWN;
    KRGameState::setCoins(3);
    // The request carries 3 + 1, yet the stored 3 must stay: coins are taken from the reply's
    // stats, neither raised in advance nor read from a value outside stats.
    screen->updateCoinsByAmount(1);
    answerLast(R"({"statusCode":200,"coins":50})");
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 3.0f);
    EXPECT_TRUE(sceneLayer->calls.empty());
    EXPECT_FALSE(isBusy(screen));
}

TEST_F(KRPauseScreenTest, ACoinUpdateNeedsASignedInPlayerAndAFailureKeepsTheCoins)
{
    openScreen();
    // A token this short counts as not signed in. The call then ends silently, with no request, no
    // overlay and no message.
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("short");
    screen->updateCoinsByAmount(5);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(isBusy(screen));
    EXPECT_EQ(messageOn(screen), nullptr);

    KRPlayerProfileData::getInstance()->setPlayerAuthToken(kToken);
    KRGameState::setCoins(12.5f);
    screen->updateCoinsByAmount(5);
    answerLast(R"({"statusCode":400,"msg":"Stats not updated"})");
    EXPECT_FALSE(isBusy(screen));
    // The fraction must survive as well, which shows that neither the sum of 17 nor the shortened
    // 12 was written back.
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 12.5f);
    ASSERT_NE(messageOn(screen), nullptr);
    EXPECT_TRUE(showsText(messageOn(screen), "Stats not updated"));
    EXPECT_TRUE(sceneLayer->calls.empty());
    dismissMessage(screen);
    EXPECT_EQ(messageOn(screen), nullptr);
    // Dismissing the message takes down the message alone; the pause screen stays on the UI layer.
    EXPECT_EQ(screen->getParent(), sceneLayer->ui);
}

TEST_F(KRPauseScreenTest, LeavingClearsTheDelegatesItStillHolds)
{
    openScreen();
    struct OtherAds : KRAdsDelegate {
        void adsDidFinish(int) override { }
    } other;
    // Set after opening, so the screen is not the ads delegate when it leaves.
    KRAds::getInstance()->setAdsDelegate(&other);
    // Sending the request makes the screen the listener's delegate, which gives it something to
    // clear on leaving.
    screen->updateCoinsByAmount(1);
    EXPECT_EQ(listener->getKRServerDelegate(), screen);
    screen->removeFromParent();
    EXPECT_EQ(listener->getKRServerDelegate(), nullptr);
    // The screen may clear a delegate only if it is that delegate itself; clearing regardless
    // would cut off another object that registered later.
    EXPECT_EQ(KRAds::getInstance()->getAdsDelegate(), &other);

    // One that is still the ads delegate lets go of it.
    openScreen();
    // This also drops the pointer to the local object above, which ends with the test, and after
    // the tap the global object holds null.
    KRAds::getInstance()->setAdsDelegate(screen);
    tap(button(P::TAG_PAUSE_RESUME));
    EXPECT_EQ(KRAds::getInstance()->getAdsDelegate(), nullptr);
}

} // namespace
