#include "MineFixture.h"

#include "game/mine/KRHospitalScene.h"

#include "game/hud/KRHUDLayer.h"
#include "game/hud/HUDButton.h"

#include "game/core/KRGameState.h"

#include "engine/base/Random.h"
#include "engine/services/CurlHttpClient.h"
#include "tests/support/FramePump.h"
#include "tests/support/ScriptedServer.h"

using namespace minetest;
using test::ScriptedReply;
using test::TilesReplyBuilder;

namespace {

const std::vector<std::string> kCollapseMap { ".", "HX#" };
const int kStart = TilesReplyBuilder::indexAt(1, 0);
const int kCollapse = kStart + 1;

// Whole dives over real transfers to the scripted game server.
class MineDiveTest : public MineFixture {
protected:
    MineDiveTest()
    {
        eng::Random::seed(18);
        eng::Services::setHttpClient(std::make_shared<eng::CurlHttpClient>());
        settings->setServerUrl(server.baseUrl());
        test::FramePump::setStep([] { director().step(kFrame); });
        server.setStandingReply("PUT", "/v1/user-stats", ScriptedReply::json(R"({"statusCode":200})"));
        KRGameState::setAxeCountInBag(60);
    }
    ~MineDiveTest() override
    {
        test::FramePump::setStep({});
        eng::Services::setHttpClient(nullptr);
    }

    void enterFromServer(const std::vector<std::string>& map)
    {
        server.script("GET", "/v1/tiles", ScriptedReply::json(TilesReplyBuilder(map).json()));
        enterMine();
        ASSERT_TRUE(test::FramePump::pumpUntil([&] { return mine->isTilesLoaded(); }));
        run(0.3f);
    }
    // Targets the tile and swings until the tile-mine request is answered.
    void dig(int index)
    {
        touchGrid(tile(index)->getPosition());
        ASSERT_EQ(mine->getDigTargetIndex(), index);
        const std::size_t before = requestsOf("/v1/tile-mine");
        press("hammer");
        ASSERT_TRUE(test::FramePump::pumpUntil([&] { return requestsOf("/v1/tile-mine") > before && !isBusy(); }));
    }
    std::size_t requestsOf(const std::string& path) const { return server.requestsTo(path); }
    // The collapse map entered and its collapse tile dug, until the shower runs.
    void digTheCollapse()
    {
        server.script("POST", "/v1/tile-mine",
                      ScriptedReply::json(R"({"statusCode":200,"updatedTiles":[{"status":"mined","index":)"
                                          + std::to_string(kCollapse) + R"(,"itemId":"tile-Collapse"}]})"));
        enterFromServer(kCollapseMap);
        dig(kCollapse);
        ASSERT_TRUE(test::FramePump::pumpUntil([] { return KRGameState::getMiniGameStatus(); }));
    }

    test::ScriptedServer server;
};

} // namespace

// A collapse tile dug, the shower, a piece on the miner's head, the pass-out, the
// hospital's cut-scene and its healing, and the town.
TEST_F(MineDiveTest, CollapseDeathHospitalTown)
{
    server.script("POST", "/v1/die-user", ScriptedReply::json(R"({"statusCode":200})"));
    ASSERT_NO_FATAL_FAILURE(digTheCollapse());
    run(3.0f);
    ASSERT_FALSE(mine->getFallingDebris().empty());

    mine->getHudLayer()->setHealthPercentage(50);
    mine->getFallingDebris().at(0)->setPosition(miner() + eng::Vec2(0, 15));
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return mine->isDying(); }));
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return requestsOf("/v1/die-user") == 1; }));
    for (const test::RecordedRequest& request : server.requests()) {
        if (request.path == "/v1/die-user") {
            EXPECT_EQ(request.body, R"({"index":)" + std::to_string(kStart) + "}");
        }
    }

    run(2.5f);
    ASSERT_FALSE(director().getRunningScene()->getChildren().empty());
    auto* hospital = dynamic_cast<KRHospitalScene*>(director().getRunningScene()->getChildren().at(0));
    ASSERT_NE(hospital, nullptr);
    server.script("PUT", "/v1/user-stats", ScriptedReply::json(R"({"statusCode":200,"stats":{"coins":12}})"));
    run(KRHospitalScene::kCutSceneSeconds);
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return townsMade == 1; }));
    EXPECT_EQ(server.lastRequest().path, "/v1/user-stats");
    EXPECT_EQ(server.lastRequest().body, R"({"progressBar":{"health":"100","water":"100"},"type":1})");
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 12);
    EXPECT_EQ(KRGameState::getHealthPercentage(), 100);
    run(0.3f);
    EXPECT_EQ(director().getRunningScene()->getName(), "town");
}

// The shower does not end by itself: the way out is the start ladder, climbed
// while the view shakes and turns round the miner standing at the grid's edge.
TEST_F(MineDiveTest, TheMinerClimbsOutWhileTheCollapseShakes)
{
    server.script("POST", "/v1/proper-exit", ScriptedReply::json(R"({"statusCode":200})"));
    ASSERT_NO_FATAL_FAILURE(digTheCollapse());
    run(1.0f);
    ASSERT_TRUE(mine->getShake().isShaking());
    press("up");
    run(1.0f);
    release("up");
    EXPECT_TRUE(test::FramePump::pumpUntil([&] { return requestsOf("/v1/proper-exit") == 1; }))
        << "the miner is at " << miner().x << ", " << miner().y;
}

// The server goes away mid-dive: each request in flight fails, no busy overlay
// stays up, and the miner can still dig and walk.
TEST_F(MineDiveTest, TheNetworkFailingMidDiveReleasesEveryGuard)
{
    server.script("POST", "/v1/tile-mine", ScriptedReply::dropped());
    enterFromServer({ ".", "H##" });
    dig(kStart + 1);
    EXPECT_FALSE(isBusy());
    EXPECT_FALSE(mine->isHammerHeld());
    // The failure's notice shows; it closes, and the mine is playable again.
    ASSERT_NE(mine->getUiLayer()->getChildByTag(POPUP_MESSAGE), nullptr);
    mine->okButtonAction(POPUP_MESSAGE);
    frames(1);
    EXPECT_EQ(mine->getUiLayer()->getChildByTag(POPUP_MESSAGE), nullptr);
    EXPECT_FALSE(mine->isLeaving());
    server.script("POST", "/v1/tile-mine",
                  ScriptedReply::json(R"({"statusCode":200,"updatedTiles":[{"status":"mined","index":)"
                                      + std::to_string(kStart + 1) + "}]}"));
    dig(kStart + 1);
    EXPECT_FALSE(tile(kStart + 1)->isSolid());
    EXPECT_FALSE(isBusy());
}

// The streak popup opened over the mine just before the five-second sync: the sync
// is sent while the popup's own request is out, and the popup still gets its reply.
TEST_F(MineDiveTest, AStreakPopupOverTheMineGetsItsOwnReplyWhileTheSyncRuns)
{
    server.script("GET", "/v1/game-data",
                  ScriptedReply::json(R"({"statusCode":200,"data":{"streakDay":3}})")
                      .after(std::chrono::milliseconds(400)));
    KRGameState::setStreakDay(0);
    enterFromServer({ ".", "." });
    run(4.6f);
    const std::size_t syncs = requestsOf("/v1/user-stats");
    mine->hudButtonDelegate(HUD_STREAK);
    eng::Node* streak = mine->getUiLayer()->getChildByName("StreakPopUp");
    ASSERT_NE(streak, nullptr);
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return requestsOf("/v1/user-stats") > syncs; }));
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return KRGameState::getStreakDay() == 3; }));
    EXPECT_EQ(streak->getChildByTag(KRActivityIndicator::TAG_OVERLAY), nullptr);
}
