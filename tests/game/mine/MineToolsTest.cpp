/*
 * Drives the mine's tool buttons against a recorded HTTP client and checks what is sent and what
 * changes when the answer arrives. A typical test stands the miner in a small tunnel, selects a
 * tile by touch, presses a tool, compares the newest request's body, then answers it and looks at
 * the tile, the bag count and the selection. The order matters: ladders and dynamite act on the
 * selected tile, so the touch precedes the press. Bag counts are set through static calls on
 * KRGameState, so a test that uses up a tool sets its count first.
 */
#include "MineFixture.h"

#include "game/hud/HUDButton.h"
#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/ToolBoxItem.h"

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

// The miner on the tile of line 2, column 5, with dug-out tiles on both sides and above.
const std::vector<std::string> kTunnel { ".", "......", "....L..", "#######" };
const int kHere = TilesReplyBuilder::indexAt(2, 5);
const int kLanternTile = kHere - 1;

class MineToolsTest : public MineFixture {
protected:
    // Places the miner directly instead of walking him there, then runs 0.3 s so that the mine
    // works out his current tile from the new position. The tests' expected indexes depend on that
    // tile being kHere.
    void standInTunnel()
    {
        enterLoaded(TilesReplyBuilder(kTunnel));
        mine->getPlayer()->setPosition(tile(kHere)->getPosition());
        run(0.3f);
        ASSERT_EQ(mine->getCurrentTileIndex(), kHere);
    }
    // Counts since the last http->clear(), so expectations within a test add up: a second request
    // makes it 2, not 1.
    std::size_t propRequests() const
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < http->requests().size(); ++i)
            count += requestPath(i) == "/v1/tile-props";
        return count;
    }
    // Index of the newest request, whatever its path. At least one request must exist, as 0 - 1
    // wraps round in std::size_t; the tests assert a request count before using it.
    std::size_t last() const { return http->requests().size() - 1; }
    KRPopUp* popup(Popup_Type type) const { return mine->getUiLayer()->getChildByTag<KRPopUp>(type); }
    // Hands a body straight to the mine's response handler, with no request waiting for it. The
    // body must be a JSON object, because it is read as one.
    void reply(const std::string& body)
    {
        picojson::value value;
        picojson::parse(value, body);
        mine->serverResponseCompletedWithData(REQ_UPDATE_TILE_PROPS, value.get<picojson::object>());
    }
};

} // namespace

TEST_F(MineToolsTest, ALadderGoesOnTheSelectedTileOnlyFromTheReply)
{
    KRGameState::setLadderCountInBag(2);
    standInTunnel();
    const int target = kHere + 1;
    mine->hudButtonDelegate(TOOL_LADDER);
    // No tile is selected yet, so the press has no target and sends nothing.
    EXPECT_EQ(propRequests(), 0u);
    touchGrid(tile(target)->getPosition());
    ASSERT_EQ(mine->getSelectedTileIndex(), target);
    mine->hudButtonDelegate(TOOL_LADDER);
    ASSERT_EQ(propRequests(), 1u);
    // The request carries the index and the operation as strings, while the reply below has them
    // as numbers. Operation 1 places the ladder; the removal tests expect 3.
    EXPECT_EQ(http->requests()[last()].getBody(),
              R"({"index":")" + std::to_string(target) + R"(","propId":"prop-Ladder_1","operationType":"1"})");
    EXPECT_EQ(tile(target)->getChildByTag(KRGamePlay::kLadderTag), nullptr);
    answer(last(), R"({"statusCode":200,"index":)" + std::to_string(target)
               + R"(,"propId":"prop-Ladder_1","operationType":1,"bagPackItems":[{"propId":"prop-Ladder_1","count":1}]})");
    EXPECT_NE(tile(target)->getChildByTag(KRGamePlay::kLadderTag), nullptr);
    EXPECT_EQ(tile(target)->getPropType(), PROP_LADDER);
    // The bag goes from 2 to 1 because the reply says count 1.
    EXPECT_EQ(KRGameState::getLadderCountInBag(), 1);
    EXPECT_EQ(mine->getSelectedTileIndex(), -1);
}

TEST_F(MineToolsTest, AToolReplysCountBelowZeroIsStoredAsZero)
{
    KRGameState::setLadderCountInBag(2);
    KRGameState::setLanternCountInBag(2);
    standInTunnel();
    // The reply is about a ladder, yet its bag list also updates the lanterns. The ladder's count
    // is the lowest 32-bit integer, so the extreme value is covered as well as a plain -3.
    reply(R"({"index":)" + std::to_string(kHere + 1) + R"(,"propId":"prop-Ladder_1","operationType":1,)"
          R"("bagPackItems":[{"propId":"prop-Ladder_1","count":-2147483648},{"propId":"prop-Lantern","count":-3}]})");
    EXPECT_EQ(KRGameState::getLadderCountInBag(), 0);
    EXPECT_EQ(KRGameState::getLanternCountInBag(), 0);
}

TEST_F(MineToolsTest, NoLadderOnALanternAndANoticeWithoutLadders)
{
    standInTunnel();
    KRGameState::setLadderCountInBag(3);
    // The lantern's tile is selected (and asked about): no ladder goes on it.
    touchGrid(tile(kLanternTile)->getPosition());
    ASSERT_EQ(mine->getSelectedTileIndex(), kLanternTile);
    mine->hudButtonDelegate(TOOL_LADDER);
    EXPECT_EQ(propRequests(), 0u);
    // OK answers the message, and the removal question raised by the touch must still be open
    // after it. No then ends that question before another tile is touched.
    mine->okButtonAction(POPUP_MESSAGE);
    ASSERT_NE(popup(POPUP_CONFIRM), nullptr);
    mine->cancelButtonAction(POPUP_CONFIRM);
    KRGameState::setLadderCountInBag(0);
    // A free tile is selected this time, so the notice comes from the empty bag and not from a
    // lantern in the way.
    touchGrid(tile(kHere + 1)->getPosition());
    mine->hudButtonDelegate(TOOL_LADDER);
    ASSERT_NE(popup(POPUP_MESSAGE), nullptr);
    EXPECT_TRUE(showsText(popup(POPUP_MESSAGE), "You have 0 ladders available!"));
}

TEST_F(MineToolsTest, RemovingTheLanternAsksThenTheReplyTakesItAndItsLight)
{
    standInTunnel();
    ASSERT_EQ(mine->getLanternCount(), 1);
    touchGrid(tile(kLanternTile)->getPosition());
    ASSERT_NE(popup(POPUP_CONFIRM), nullptr);
    EXPECT_TRUE(showsText(popup(POPUP_CONFIRM), "Remove Lantern?"));
    mine->okButtonAction(POPUP_CONFIRM);
    ASSERT_EQ(propRequests(), 1u);
    EXPECT_EQ(http->requests()[last()].getBody(),
              R"({"index":")" + std::to_string(kLanternTile) + R"(","propId":"prop-Lantern","operationType":"3"})");
    answer(last(), R"({"statusCode":200,"index":)" + std::to_string(kLanternTile)
               + R"(,"propId":"prop-Lantern","operationType":3})");
    EXPECT_EQ(tile(kLanternTile)->getChildByTag(KRGamePlay::kLanternTag), nullptr);
    EXPECT_EQ(mine->getLanternCount(), 0);
    // The light is looked at after a short run: with the lantern gone, the miner's own light must
    // still be in the stencil.
    run(0.05f);
    EXPECT_NE(mine->getLightStencil()->getChildByName(KRGamePlay::kPlayerLightName), nullptr);
}

// No must also drop the selection the touch made, back to -1, or a later tool press would still
// have this tile as its target.
TEST_F(MineToolsTest, NoOnARemovalQuestionSendsNothing)
{
    standInTunnel();
    touchGrid(tile(kLanternTile)->getPosition());
    mine->cancelButtonAction(POPUP_CONFIRM);
    EXPECT_EQ(propRequests(), 0u);
    EXPECT_EQ(mine->getSelectedTileIndex(), -1);
}

TEST_F(MineToolsTest, BreadTwiceSendsOneRequestAndAnUnknownPropBlocksNothing)
{
    KRGameState::setBreadCountInBag(2);
    standInTunnel();
    mine->hudButtonDelegate(TOOL_BREAD);
    mine->hudButtonDelegate(TOOL_BREAD);
    // The second press falls while the first request is unanswered, so it adds none. Once the
    // reply is in, the next press brings the total to 2.
    ASSERT_EQ(propRequests(), 1u);
    // Bread is eaten, not put on a tile, so index 0 is sent though the miner stands on kHere.
    EXPECT_EQ(http->requests()[last()].getBody(), R"({"index":"0","propId":"prop-Food","operationType":"1"})");
    answer(last(), R"({"statusCode":200,"index":0,"propId":"prop-Food","operationType":1,
                       "stats":{"progressBar":{"health":90}}})");
    EXPECT_FLOAT_EQ(mine->getHudLayer()->getHealthPercentage(), 90);
    mine->hudButtonDelegate(TOOL_BREAD);
    EXPECT_EQ(propRequests(), 2u);

    // A catalogue without water: nothing is sent, and bread is not blocked by it.
    KRGameState::setWaterContainerCountInBag(1);
    // Answers the second bread, so that no prop request is left open when the next mine is
    // entered.
    answer(last(), R"({"statusCode":200,"index":0,"propId":"prop-Food","operationType":1})");
    picojson::object noWater = TilesReplyBuilder(kTunnel).object();
    picojson::array props;
    for (const auto& entry : noWater["props"].get<picojson::array>())
        if (entry.get<picojson::object>().at("name").get<std::string>() != "Drinking_Water")
            props.push_back(entry);
    noWater["props"] = picojson::value(props);
    // Empties the record so that request 0 is the new mine's loading request and propRequests()
    // starts again from 0.
    http->clear();
    enterMine();
    answer(0, picojson::value(noWater).serialize());
    mine->hudButtonDelegate(TOOL_WATER_CONTAINER);
    EXPECT_EQ(propRequests(), 0u);
    mine->hudButtonDelegate(TOOL_BREAD);
    EXPECT_EQ(propRequests(), 1u);
}

TEST_F(MineToolsTest, AReplyForAnIndexWithoutATileStillClearsAndAFailureFreesTheTools)
{
    KRGameState::setBreadCountInBag(2);
    standInTunnel();
    // Index 5000 has no tile: the reply's count of 9 must not reach the bag, and the bread press
    // after it must still get through.
    reply(R"({"index":5000,"propId":"prop-Ladder_1","operationType":1,"bagPackItems":[{"propId":"prop-Ladder_1","count":9}]})");
    EXPECT_NE(KRGameState::getLadderCountInBag(), 9);
    mine->hudButtonDelegate(TOOL_BREAD);
    ASSERT_EQ(propRequests(), 1u);
    // A refused request has to end the busy state and release the tool; otherwise the second bread
    // press would send nothing and the total would stay at 1.
    answer(last(), R"({"statusCode":400,"msg":"No bread"})");
    EXPECT_FALSE(isBusy());
    mine->okButtonAction(POPUP_MESSAGE);
    mine->hudButtonDelegate(TOOL_BREAD);
    EXPECT_EQ(propRequests(), 2u);
}

TEST_F(MineToolsTest, DynamiteBurnsBlastsAndSendsItsDigAtSixSeconds)
{
    KRGameState::setDynamiteCountInBag(1);
    standInTunnel();
    mine->hudButtonDelegate(TOOL_DYNAMITE);
    EXPECT_EQ(tile(kHere + 1)->getChildByTag(20005), nullptr);
    touchGrid(tile(kHere + 1)->getPosition());
    const int target = kHere + 1;
    mine->hudButtonDelegate(TOOL_DYNAMITE);
    // Unlike the ladder, the dynamite shows on the tile at once, before anything is sent to the
    // server.
    ASSERT_NE(tile(target)->getChildByTag(20005), nullptr);
    // A second press while it burns does nothing.
    mine->hudButtonDelegate(TOOL_DYNAMITE);
    const auto digs = [&] {
        std::size_t count = 0;
        for (std::size_t i = 0; i < http->requests().size(); ++i)
            count += requestPath(i) == "/v1/tile-mine";
        return count;
    };
    // The two runs straddle the six-second mark: nothing is sent by 5.9 s, and exactly one dig by
    // 5.9 + 0.15 = 6.05 s.
    run(5.9f);
    EXPECT_EQ(digs(), 0u);
    run(0.15f);
    ASSERT_EQ(digs(), 1u);
    // The dig names two tiles: the one to blast and the one the miner stands on.
    EXPECT_EQ(http->requests()[last()].getBody(), R"({"index":")" + std::to_string(target) + R"(","userPosition":")"
                                                      + std::to_string(kHere) + R"(","withDynamite":"true"})");
    answer(last(), R"({"statusCode":200,"updatedTiles":[{"status":"mined","index":)" + std::to_string(target) + "}]}");
    EXPECT_EQ(tile(target)->getChildByTag(20005), nullptr);
}

TEST_F(MineToolsTest, ADynamiteWhoseSpriteWentSendsNothing)
{
    KRGameState::setDynamiteCountInBag(2);
    standInTunnel();
    touchGrid(tile(kHere + 1)->getPosition());
    mine->hudButtonDelegate(TOOL_DYNAMITE);
    run(1);
    // A dig's reply takes the sprite and frees the dynamite.
    mine->serverListenerResponseFaliure(REQ_TILE_MINE, "No");
    mine->okButtonAction(POPUP_MESSAGE);
    // With the second already run, this makes 7 s since the dynamite was laid, past the 6 s at
    // which its dig would have gone out.
    run(6);
    for (std::size_t i = 0; i < http->requests().size(); ++i)
        EXPECT_NE(requestPath(i), "/v1/tile-mine");
}

TEST_F(MineToolsTest, AWatchedVideosRewardIsAskedOfTheServer)
{
    standInTunnel();
    // Entering the mine has already made requests, so the test compares against this count rather
    // than against zero.
    const std::size_t before = http->requests().size();
    mine->adsDidFinish(0);
    EXPECT_EQ(http->requests().size(), before);
    // An argument of 1 asks for the reward, where 0 above sent nothing. The mine stays busy until
    // the answer, and the coins come from that answer.
    mine->adsDidFinish(1);
    ASSERT_EQ(http->requests().size(), before + 1);
    EXPECT_EQ(requestPath(last()), "/v1/user-stats");
    EXPECT_EQ(http->requests()[last()].getBody(), R"({"type":2})");
    EXPECT_TRUE(isBusy());
    answer(last(), R"({"statusCode":200,"stats":{"coins":250}})");
    EXPECT_FALSE(isBusy());
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 250);
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    mine->adsDidFinish(1);
    EXPECT_EQ(http->requests().size(), before + 1);
}

// Yes to "Remove Ladder?" takes the ladder back: the request names the tile and the
// ladder, and its reply takes the picture off.
TEST_F(MineToolsTest, YesToRemoveLadderTakesItBack)
{
    // The same place as kHere, but this test loads its own map with a ladder in column 4, so here
    // - 1 is the ladder's tile and standInTunnel() does not fit.
    const int here = TilesReplyBuilder::indexAt(2, 5);
    enterLoaded(TilesReplyBuilder({ ".", "......", "....H.", "######" }));
    mine->getPlayer()->setPosition(tile(here)->getPosition());
    run(0.3f);
    ASSERT_EQ(mine->getCurrentTileIndex(), here);
    touchGrid(tile(here - 1)->getPosition());
    ASSERT_TRUE(showsText(mine->getUiLayer(), "Remove Ladder?"));
    mine->okButtonAction(POPUP_CONFIRM);
    // The question closes on the press itself, before the server has answered; the ladder's
    // picture is checked after the reply.
    EXPECT_EQ(mine->getUiLayer()->getChildByTag(POPUP_CONFIRM), nullptr);
    const std::size_t sent = http->requests().size() - 1;
    ASSERT_EQ(requestPath(sent), "/v1/tile-props");
    EXPECT_EQ(http->requests()[sent].getBody(),
              R"({"index":")" + std::to_string(here - 1) + R"(","propId":"prop-Ladder_1","operationType":"3"})");
    EXPECT_TRUE(isBusy());
    answer(sent, R"({"statusCode":200,"index":)" + std::to_string(here - 1)
                     + R"(,"propId":"prop-Ladder_1","operationType":3,"bagPackItems":[{"propId":"prop-Ladder_1","count":4}]})");
    EXPECT_FALSE(isBusy());
    EXPECT_EQ(tile(here - 1)->getChildByTag(KRGamePlay::kLadderTag), nullptr);
    EXPECT_EQ(KRGameState::getLadderCountInBag(), 4);
    EXPECT_EQ(mine->getSelectedTileIndex(), -1);
}

TEST_F(MineToolsTest, TheHudsExitLeavesForTheTownAndStoresTheExit)
{
    enterLoaded();
    // Cleared first, so that the true read below can only come from the button press.
    KRGameState::setMineExited(false);
    mine->hudButtonDelegate(HUD_EXIT_MINE);
    EXPECT_TRUE(mine->isLeaving());
    EXPECT_TRUE(KRGameState::isMineExited());
    // Leaving is flagged at once, but the town scene is checked after this run; a count of 1 also
    // shows it was not made twice.
    run(0.4f);
    EXPECT_EQ(townsMade, 1);
    EXPECT_EQ(director().getRunningScene()->getName(), "town");
}
