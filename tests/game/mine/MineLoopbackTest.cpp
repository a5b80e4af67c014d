#include "MineFixture.h"

#include "engine/services/CurlHttpClient.h"
#include "tests/support/FramePump.h"
#include "tests/support/ScriptedServer.h"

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
