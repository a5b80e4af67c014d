/*
 * Runs the mine on simulated time to check what hangs on the water and health bars: thirst, death,
 * the SOS and watch-ad buttons, the "Find Water!" notice and the periodic sync with the server.
 * Tests set a bar or a stored count, let time pass, then read the HUD, the UI layer or the
 * recorded requests. The periodic check comes every 101 ticks at fifty ticks a second, that is
 * every 2.02 seconds, which is why many waits last 2.1 seconds.
 */
#include "MineFixture.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRAds.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"

#include "engine/base/Clock.h"
#include "engine/services/ScriptedRewardedVideo.h"
#include "engine/ui/Button.h"

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

class MineHealthTest : public MineFixture {
protected:
    KRHUDLayer* hud() const { return mine->getHudLayer(); }
    eng::Node* sos() const { return mine->getUiLayer()->getChildByTag(KRGamePlay::kSosButtonTag); }
    // Counts over the whole request log, so callers compare with an earlier count instead of
    // expecting a fixed number.
    std::size_t syncs() const
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < http->requests().size(); ++i)
            count += requestPath(i) == "/v1/user-stats";
        return count;
    }
    // Tag and text must both match, since other notices use POPUP_MESSAGE too. It looks at direct
    // children of the UI layer.
    int findWaterNotices() const
    {
        int count = 0;
        for (eng::Node* child : mine->getUiLayer()->getChildren())
            count += child->getTag() == POPUP_MESSAGE && showsText(child, "Find Water!");
        return count;
    }
};

} // namespace

TEST_F(MineHealthTest, WaterDrainsThenSnapsToZeroAndThirstTakesHealth)
{
    enterLoaded();
    hud()->setWaterPercentage(1.2f);
    run(0.3f);
    EXPECT_GT(hud()->getWaterPercentage(), 0.9f);
    // The first 0.3 seconds cost less than 0.3, so steady draining would leave well over zero
    // here; an exact 0 shows the snap.
    run(0.2f);
    EXPECT_FLOAT_EQ(hud()->getWaterPercentage(), 0);
    const float health = hud()->getHealthPercentage();
    run(1.0f);
    // Fifty ticks a second, a hundredth each.
    EXPECT_NEAR(health - hud()->getHealthPercentage(), 0.5f, 0.03f);
}

TEST_F(MineHealthTest, HealthBelowOneEndsTheDiveAndTellsTheServer)
{
    enterLoaded();
    run(0.3f);
    hud()->setHealthPercentage(0.9f);
    run(0.05f);
    EXPECT_TRUE(mine->isDying());
    EXPECT_FALSE(mine->isScheduled("update"));
    // Starts at the log's size, which means "not found"; the assert below then stops the test
    // before the log is read out of range.
    std::size_t die = http->requests().size();
    for (std::size_t i = 0; i < http->requests().size(); ++i)
        if (requestPath(i) == "/v1/die-user")
            die = i;
    ASSERT_LT(die, http->requests().size());
    EXPECT_EQ(http->requests()[die].getBody(), "{\"index\":" + std::to_string(mine->getCurrentTileIndex()) + "}");
    run(0.85f);
    // Lying still: both bars empty (and sent, unless they were the last values sent).
    EXPECT_FLOAT_EQ(hud()->getWaterPercentage(), 0);
    EXPECT_FLOAT_EQ(hud()->getHealthPercentage(), 0);
    // A second death does nothing.
    const std::size_t sent = http->requests().size();
    mine->runHospitalScene();
    run(0.1f);
    EXPECT_EQ(http->requests().size(), sent);
}

TEST_F(MineHealthTest, TheSosButtonSlidesInWithNoWayUpAndFindWaterIsSaidOnce)
{
    // One ladder counts as a way up, which keeps the button hidden at the first check.
    KRGameState::setLadderCountInBag(1);
    enterLoaded();
    run(0.05f);
    EXPECT_FALSE(sos()->isVisible());
    KRGameState::setLadderCountInBag(0);
    KRGameState::setDynamiteCountInBag(0);
    // The next periodic check comes 101 ticks after the first.
    run(1.9f);
    EXPECT_FALSE(sos()->isVisible());
    run(0.2f);
    EXPECT_TRUE(sos()->isVisible());
    run(1.2f);
    EXPECT_FLOAT_EQ(sos()->getPositionX(), 0.9f * kWinWidth);

    hud()->setWaterPercentage(0);
    run(2.1f);
    EXPECT_EQ(findWaterNotices(), 1);
    mine->okButtonAction(POPUP_MESSAGE);
    // Long enough for two more checks with the water still at zero, and neither may bring the
    // notice back.
    run(4.1f);
    EXPECT_EQ(findWaterNotices(), 0);
}

TEST_F(MineHealthTest, TheSyncGoesOnlyOnAChangeAndItsReplyNeverLowersWater)
{
    enterLoaded();
    const std::size_t first = syncs();
    run(5.05f);
    // The first sync always goes: nothing has been reported yet.
    EXPECT_EQ(syncs(), first + 1);
    const std::size_t sent = http->requests().size() - 1;
    const std::string body = http->requests()[sent].getBody();
    // rfind with position 0 tests for a prefix. The water figure is left open because it drains
    // while the time runs.
    EXPECT_EQ(body.rfind(R"({"progressBar":{"health":"100.000000","water":")", 0), 0u) << body;

    KRGameState::setAdRunningStatus(true);
    // A full sync period passes and the water has drained, yet a running ad holds the sync back.
    run(5.05f);
    KRGameState::setAdRunningStatus(false);
    EXPECT_EQ(syncs(), first + 1);

    const float water = hud()->getWaterPercentage();
    // Water 10 lies below the bar and is ignored, while health 40 is taken although it is lower
    // too; coins are taken as sent.
    answer(sent, R"({"statusCode":200,"stats":{"progressBar":{"water":10,"health":40},"coins":7}})");
    EXPECT_NEAR(hud()->getWaterPercentage(), water, 0.05f);
    EXPECT_FLOAT_EQ(hud()->getHealthPercentage(), 40);
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 7);
}

// The watch-ad button, checked every 101 ticks: hidden while the next reward's time
// lies ahead, otherwise shown exactly when a rewarded video is ready.
TEST_F(MineHealthTest, TheWatchAdButtonFollowsTheRewardsTimeAndTheVideosReadiness)
{
    constexpr int64_t kNow = 1'800'000'000;
    // The clock source works in milliseconds, the reward time in seconds.
    eng::WallClock::setSource([] { return kNow * 1000; });
    auto video = std::make_shared<eng::ScriptedRewardedVideo>();
    eng::Services::setRewardedVideo(video);
    enterLoaded();
    eng::Node* watch = mine->getUiLayer()->getChildByTag(KRGamePlay::kWatchAdButtonTag);
    ASSERT_NE(watch, nullptr);
    struct Case {
        int64_t offeredFrom;
        bool ready;
        bool shown;
    };
    for (const Case& c : { Case { 0, true, true }, Case { 0, false, false }, Case { kNow - 1, true, true },
                           Case { kNow, true, true }, Case { kNow + 60, true, false }, Case { kNow + 60, false, false } }) {
        KRGameState::setRewardLoadInitTime(c.offeredFrom);
        video->setReady(KRAds::kRewardedPlacement, c.ready);
        // Starts from the opposite state, so the check has to change the button for the case to
        // pass.
        watch->setVisible(!c.shown);
        run(2.1f);
        EXPECT_EQ(watch->isVisible(), c.shown) << c.offeredFrom - kNow << " " << c.ready;
    }
    // The source is static and would outlast this test, so the fixed time is dropped here.
    eng::WallClock::setSource({});
}

// The notice comes once for each time the water runs out: a dig reply that brings water
// back lets it come again.
TEST_F(MineHealthTest, ADigReplyWithWaterLetsFindWaterShowAgain)
{
    enterLoaded();
    hud()->setWaterPercentage(0);
    run(2.1f);
    ASSERT_EQ(findWaterNotices(), 1);
    mine->okButtonAction(POPUP_MESSAGE);
    run(2.1f);
    ASSERT_EQ(findWaterNotices(), 0);
    picojson::value reply;
    // No tile is updated and health is absent: the water value alone has to re-arm the notice.
    picojson::parse(reply, R"({"statusCode":200,"updatedTiles":[],"progressBar":{"water":30}})");
    mine->serverResponseCompletedWithData(REQ_TILE_MINE, reply.get<picojson::object>());
    EXPECT_FLOAT_EQ(hud()->getWaterPercentage(), 30);
    hud()->setWaterPercentage(0);
    run(2.1f);
    EXPECT_EQ(findWaterNotices(), 1);
}
