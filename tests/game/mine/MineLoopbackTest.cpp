#include "MineFixture.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"

#include "engine/services/CurlHttpClient.h"
#include "tests/support/FramePump.h"
#include "tests/support/ScriptedServer.h"

#include <algorithm>

using namespace minetest;
using test::ScriptedReply;

namespace {

// The mine over real transfers to the scripted game server.
class MineLoopbackTest : public MineFixture {
protected:
    MineLoopbackTest()
    {
        eng::Services::setHttpClient(std::make_shared<eng::CurlHttpClient>());
        settings->setServerUrl(server.baseUrl());
        test::FramePump::setStep([] { director().step(kFrame); });
    }
    ~MineLoopbackTest() override
    {
        test::FramePump::setStep({});
        eng::Services::setHttpClient(nullptr);
    }

    test::ScriptedServer server;
};

} // namespace

TEST_F(MineLoopbackTest, TheMineLoadsFromTheServerWithTheSignedInPlayersToken)
{
    server.script("GET", "/v1/tiles",
                  ScriptedReply::json(test::TilesReplyBuilder({ ".", ".", "L.G" }).json())
                      .after(std::chrono::milliseconds(100)));
    enterMine();
    EXPECT_TRUE(isBusy());
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return mine->isTilesLoaded(); }));
    EXPECT_FALSE(isBusy());
    ASSERT_EQ(server.requestCount(), 1u);
    const test::RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.query, "");
    EXPECT_NE(request.header("authorization").find(kToken), std::string::npos);
    EXPECT_EQ(mine->getLanternCount(), 1);
    EXPECT_EQ(tile(test::TilesReplyBuilder::indexAt(2, 2))->getTileType(), TILE_GOLD);
}

// A whole dive against the scripted server: down a ladder, along a tunnel, a fall
// of two rows, then a gold tile dug in six hits, and the reply on the grid, the
// bars and the counters.
TEST_F(MineLoopbackTest, AScriptedDive)
{
    const test::TilesReplyBuilder map({
        ".",
        "H",
        "H",
        "....",
        "###.",
        "##G.",
        "####",
    });
    const int landing = test::TilesReplyBuilder::indexAt(5, 3);
    const int gold = landing - 1;
    server.script("GET", "/v1/tiles", ScriptedReply::json(map.json()));
    server.setStandingReply("PUT", "/v1/user-stats", ScriptedReply::json(R"({"statusCode":200})"));
    server.script("POST", "/v1/tile-mine",
                  ScriptedReply::json(R"({"statusCode":200,"updatedTiles":[{"status":"mined","index":)"
                                      + std::to_string(gold) + R"(,"itemId":"tile-Gold"}],
                      "rewards":[{"rewardId":"tile-Gold","count":7}],"progressBar":{"water":80},
                      "bagPackItems":[{"propId":"prop-Iron_Pick_1","count":54}]})"));
    KRGameState::setAxeCountInBag(60);
    enterMine();
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return mine->isTilesLoaded(); }));
    run(0.3f);

    press("down");
    run(2.5f);
    release("down");
    EXPECT_EQ(mine->getCurrentTileIndex(), test::TilesReplyBuilder::indexAt(3, 0));
    EXPECT_FALSE(mine->isOnLadder());

    press("right");
    run(3);
    release("right");
    EXPECT_EQ(mine->getCurrentTileIndex(), landing);
    EXPECT_FALSE(mine->isFalling());

    touchGrid(tile(gold)->getPosition());
    ASSERT_EQ(mine->getDigTargetIndex(), gold);
    press("hammer");
    run(4.5f);
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return tile(gold)->getTileStatus() == STATUS_MINED; }));
    EXPECT_FALSE(isBusy());
    EXPECT_EQ(KRGameState::getGoldCount(), 7);
    EXPECT_EQ(KRGameState::getAxeCountInBag(), 54);
    EXPECT_NEAR(mine->getHudLayer()->getWaterPercentage(), 80, 0.1f);
    const auto requests = server.requests();
    const auto dig = std::find_if(requests.begin(), requests.end(),
                                  [](const test::RecordedRequest& r) { return r.path == "/v1/tile-mine"; });
    ASSERT_NE(dig, requests.end());
    EXPECT_EQ(dig->body, R"({"index":")" + std::to_string(gold) + R"(","userPosition":")" + std::to_string(landing)
                             + R"(","withDynamite":"false"})");
}
