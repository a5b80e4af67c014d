/*
 * Runs the mine against a scripted HTTP server through the curl client, so requests and replies
 * cross a real connection. A test scripts its replies by method and path first, then enters the
 * mine and uses FramePump::pumpUntil to step the director until a condition holds, since a
 * transfer ends at no fixed frame. Stretches of play with a known length use run instead.
 * Afterwards the requests recorded by the server are compared with what the mine shows.
 */
#include "MineFixture.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"

#include "engine/services/CurlHttpClient.h"
#include "tests/support/FramePump.h"
#include "tests/support/ScriptedServer.h"

#include <algorithm>
#include <functional>

using namespace minetest;
using test::ScriptedReply;

namespace {

// The mine over real transfers to the scripted game server.
class MineLoopbackTest : public MineFixture {
protected:
    MineLoopbackTest()
    {
        // The base fixture is built first, so this replaces whatever client it installed. The
        // server member also exists before this body runs, which is why its address can be read
        // here.
        eng::Services::setHttpClient(std::make_shared<eng::CurlHttpClient>());
        settings->setServerUrl(server.baseUrl());
        test::FramePump::setStep([] { director().step(kFrame); });
    }
    ~MineLoopbackTest() override
    {
        // This body runs before the server member is destroyed, so the frame step and the client
        // are withdrawn while the server still exists.
        test::FramePump::setStep({});
        eng::Services::setHttpClient(nullptr);
    }

    test::ScriptedServer server;
};

} // namespace

TEST_F(MineLoopbackTest, TheMineLoadsFromTheServerWithTheSignedInPlayersToken)
{
    // The delay of 100 ms keeps the reply outstanding while the busy state is checked.
    server.script("GET", "/v1/tiles",
                  ScriptedReply::json(test::TilesReplyBuilder({ ".", ".", "L.G" }).json())
                      .after(std::chrono::milliseconds(100)));
    enterMine();
    EXPECT_TRUE(isBusy());
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return mine->isTilesLoaded(); }));
    EXPECT_FALSE(isBusy());
    // One request means that no sync has gone out before the tiles arrived.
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
    // A standing reply, because syncs may go out at several points of the dive.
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
    // Gold takes the reply's 7. The reply's pick count of 54 is what six hits leave of 60.
    EXPECT_EQ(KRGameState::getGoldCount(), 7);
    EXPECT_EQ(KRGameState::getAxeCountInBag(), 54);
    EXPECT_NEAR(mine->getHudLayer()->getWaterPercentage(), 80, 0.1f);
    const auto requests = server.requests();
    // Searched by path, since syncs may stand before or after the dig in the list.
    const auto dig = std::find_if(requests.begin(), requests.end(),
                                  [](const test::RecordedRequest& r) { return r.path == "/v1/tile-mine"; });
    ASSERT_NE(dig, requests.end());
    // Numbers and the flag travel as strings: index "1294", userPosition "1295", withDynamite
    // "false".
    EXPECT_EQ(dig->body, R"({"index":")" + std::to_string(gold) + R"(","userPosition":")" + std::to_string(landing)
                             + R"(","withDynamite":"false"})");
}

// Every way back to the town against the scripted server: the request each sends
// and the town it ends in.
TEST_F(MineLoopbackTest, EveryWayOutEndsInTheTown)
{
    // The mine is passed to start because every pass of the loop enters a new one. exitStored is
    // the expected exit flag: true for walking out, false for the evacuation and the last tile.
    struct Way {
        const char* what;
        std::function<void(KRGamePlay*)> start;
        const char* path;
        const char* reply;
        bool exitStored;
    };
    const Way ways[] {
        { "the entrance", [this](KRGamePlay*) { press("up"); run(1.5f); release("up"); }, "/v1/proper-exit",
          R"({"statusCode":200})", true },
        { "the evacuation", [](KRGamePlay* mine) { mine->okButtonAction(POPUP_SOS); }, "/v1/sos-button",
          R"({"statusCode":200,"operationType":1})", false },
        { "the last tile", [](KRGamePlay* mine) { mine->okButtonAction(POPUP_LAST_TILE); },
          "/v1/last-tile-prop-recovery", R"({"statusCode":200})", false },
    };
    for (const Way& way : ways) {
        townsMade = 0;
        // Cleared before each pass, or the true left by the entrance would carry over into the
        // evacuation.
        KRGameState::setMineExited(false);
        server.script("GET", "/v1/tiles", ScriptedReply::json(test::TilesReplyBuilder({ ".", "H", "#" }).json()));
        server.script("POST", way.path, ScriptedReply::json(way.reply));
        enterMine();
        ASSERT_TRUE(test::FramePump::pumpUntil([&] { return mine->isTilesLoaded(); })) << way.what;
        run(0.3f);
        way.start(mine);
        ASSERT_TRUE(test::FramePump::pumpUntil([&] { return mine->isLeaving(); })) << way.what;
        // Time for the change of scene to finish, so that the running scene is the town.
        run(0.4f);
        EXPECT_EQ(townsMade, 1) << way.what;
        EXPECT_EQ(director().getRunningScene()->getName(), "town") << way.what;
        EXPECT_EQ(KRGameState::isMineExited(), way.exitStored) << way.what;
        EXPECT_EQ(server.lastRequest().path, way.path) << way.what;
    }

    // A failed download: the notice, then Ok.
    townsMade = 0;
    server.script("GET", "/v1/tiles", ScriptedReply::json(R"({"statusCode":500,"msg":"Mine closed"})"));
    enterMine();
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return mine->getUiLayer()->getChildByTag(POPUP_MESSAGE) != nullptr; }));
    mine->okButtonAction(POPUP_MESSAGE);
    run(0.4f);
    EXPECT_EQ(townsMade, 1);
    // The last pass of the loop left the flag false, so a true here was stored on this way out.
    EXPECT_TRUE(KRGameState::isMineExited());
}
