/*
 * Follows the miner's death from its trigger in the mine, through the hospital scene, to the town.
 * Lost health, a fall or a server reply starts one death, which reports to the server, empties the
 * bars after about 0.8 s and puts the hospital in place of the mine after about 2.3 s. The
 * hospital plays its cut scene, asks the server to heal and goes on to the town, whether or not
 * that request succeeds. The dying state is the guard shared by the rest: while it is set, further
 * triggers, controls, burning dynamite and exit replies must not disturb the sequence.
 */
#include "MineFixture.h"

#include "game/mine/KRHospitalScene.h"
#include "game/mine/KRPlayer.h"

#include "game/hud/HUDButton.h"
#include "game/hud/KRHUDLayer.h"
#include "game/core/ToolBoxItem.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/SoundManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/scene/TransitionScene.h"
#include "engine/services/HttpResponse.h"

#include <functional>

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

// Takes the text for a JSON object without checking, so it is meant for literals that are one.
picojson::object parse(const std::string& json)
{
    picojson::value value;
    picojson::parse(value, json);
    return value.get<picojson::object>();
}

class MineDeathTest : public MineFixture {
protected:
    KRHUDLayer* hud() const { return mine->getHudLayer(); }
    std::size_t lastRequestTo(const std::string& path) const
    {
        // Walks from the newest request back to the first. The test before the decrement keeps the
        // unsigned index from passing below 0: with three requests it visits 2, 1, 0. Without a
        // match it records a failure and returns 0, and the test carries on with that.
        for (std::size_t i = http->requests().size(); i-- > 0;)
            if (requestPath(i) == path)
                return i;
        ADD_FAILURE() << "no request to " << path;
        return 0;
    }
    // The hospital is the first child of the running scene. Null means that another scene is
    // running or that none is, so tests use it to tell whether the change has happened.
    KRHospitalScene* hospital() const
    {
        eng::Scene* running = director().getRunningScene();
        if (!running || running->getChildren().empty())
            return nullptr;
        return dynamic_cast<KRHospitalScene*>(running->getChildren().at(0));
    }
    bool hospitalBusy() const { return hospital() && hospital()->getChildByTag(KRActivityIndicator::TAG_OVERLAY); }
    // A death in a loaded mine, then the whole way to the hospital's request.
    void dieAndReachTheHospitalRequest()
    {
        enterLoaded();
        hud()->setHealthPercentage(0.5f);
        run(2.4f);
        ASSERT_NE(hospital(), nullptr);
        run(KRHospitalScene::kCutSceneSeconds);
        ASSERT_TRUE(hospitalBusy());
    }
    void answerTheExitDuringTheDeath(const std::string& reply);
    // The mine of the map with the miner settled on the tile.
    void standOn(const std::vector<std::string>& map, int index)
    {
        enterLoaded(TilesReplyBuilder(map));
        mine->getPlayer()->setPosition(tile(index)->getPosition());
        run(0.3f);
        ASSERT_EQ(mine->getCurrentTileIndex(), index);
    }
};

// A named way to start the death. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct Trigger {
    const char* name;
    std::function<void(KRGamePlay*)> fire;
};

const Trigger kTriggers[] {
    { "tick", [](KRGamePlay* mine) { mine->getHudLayer()->setHealthPercentage(0.5f); } },
    { "fall", [](KRGamePlay* mine) { mine->updateHealth({ 0, 5 * kEdge }, { 0, 0 }, 1); } },
    { "isDead",
      [](KRGamePlay* mine) {
          // The server can declare the death by itself: no tile changes and the health bar plays
          // no part.
          mine->serverResponseCompletedWithData(REQ_TILE_MINE,
                                                parse(R"({"statusCode":200,"updatedTiles":[],"isDead":true})"));
      } },
    { "sosHospital",
      [](KRGamePlay* mine) {
          mine->serverResponseCompletedWithData(REQ_SOS_BUTTON, parse(R"({"statusCode":200,"operationType":2})"));
      } },
};

class MineDeathTriggerTest : public MineDeathTest, public ::testing::WithParamInterface<Trigger> {
};

} // namespace

TEST_P(MineDeathTriggerTest, EachTriggerStartsOneDeath)
{
    enterLoaded();
    run(0.2f);
    // A fall costs nothing before the miner has moved.
    press("left");
    release("left");
    // All four triggers lead to the same state, so one body serves them all, and the trigger under
    // test is fired again in the loop along with the others.
    GetParam().fire(mine);
    run(0.05f);
    ASSERT_TRUE(mine->isDying());
    // Every other trigger during the sequence does nothing.
    for (const Trigger& again : kTriggers)
        again.fire(mine);
    run(0.1f);
    // One request and one sound after five firings prove that the repeats were dropped and did not
    // restart the sequence.
    EXPECT_EQ(requestsTo("/v1/die-user"), 1u);
    EXPECT_EQ(effectPlays(SOUND_DIE), 1);
    EXPECT_FALSE(mine->isScheduled("update"));
    EXPECT_EQ(mine->getMovementState(), DIRECTION_IDLE);
    // Brings the time since the trigger to 2.45 s, just past the change to the hospital. A repeat
    // that had restarted the sequence could delay it.
    run(2.3f);
    EXPECT_NE(hospital(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Triggers, MineDeathTriggerTest, ::testing::ValuesIn(kTriggers),
                         [](const ::testing::TestParamInfo<Trigger>& info) { return info.param.name; });

TEST_F(MineDeathTest, TheDeathSequenceTellsTheServerZeroesTheBarsAndCutsToTheHospital)
{
    enterLoaded();
    // Past the first five-second sync, so that the server knows bars other than 0.
    run(5.2f);
    ASSERT_EQ(requestsTo("/v1/user-stats"), 1u);
    const std::size_t before = http->requests().size();
    hud()->setHealthPercentage(0.5f);
    run(0.02f);
    ASSERT_TRUE(mine->isDying());
    // The death adds exactly one request, and it goes out without the busy overlay: the sequence
    // runs on time alone and does not wait for a reply.
    ASSERT_EQ(http->requests().size(), before + 1);
    EXPECT_EQ(requestPath(before), "/v1/die-user");
    EXPECT_EQ(http->requests().at(before).getBody(), R"({"index":1564})");
    EXPECT_FALSE(isBusy());
    // Together with the 0.02 s above this makes 0.77 s, when the bars must still be untouched. The
    // next 0.1 s passes the point at which they are emptied and sent.
    run(0.75f);
    EXPECT_GT(hud()->getWaterPercentage(), 0);
    run(0.1f);
    EXPECT_FLOAT_EQ(hud()->getHealthPercentage(), 0);
    EXPECT_FLOAT_EQ(hud()->getWaterPercentage(), 0);
    EXPECT_EQ(http->requests().back().getBody(), R"({"progressBar":{"health":"0.000000","water":"0.000000"}})");
    // At about 2.27 s the mine must still be running, at 2.37 s the hospital. The two checks hold
    // the change to that tenth of a second.
    run(1.4f);
    EXPECT_EQ(hospital(), nullptr);
    run(0.1f);
    // Replaced at once, without a transition.
    ASSERT_NE(hospital(), nullptr);
    EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(director().getRunningScene()), nullptr);
    EXPECT_EQ(WBXAppManager::sharedInstance()->currentScene, SCENE_HOSPITAL);
    // The mine is no longer the server's delegate: the die-user reply reaches no one.
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), nullptr);
}

TEST_F(MineDeathTest, ADeathBeforeTheTilesReplyNamesTheStartTile)
{
    enterMine();
    // The tiles have not arrived, so the miner has no tile of his own yet and the start tile's
    // index has to stand in for it.
    mine->serverResponseCompletedWithData(REQ_SOS_BUTTON, parse(R"({"operationType":2})"));
    frames(1);
    const std::size_t die = lastRequestTo("/v1/die-user");
    EXPECT_EQ(http->requests().at(die).getBody(), R"({"index":1564})");
}

TEST_F(MineDeathTest, TheHospitalAsksToHealOnlyAfterItsCutScene)
{
    enterLoaded();
    hud()->setHealthPercentage(0.5f);
    run(2.4f);
    ASSERT_NE(hospital(), nullptr);
    const std::size_t before = http->requests().size();
    // Stops shortly before the cut scene ends and finds nothing sent. The 0.15 s that follow cross
    // the end, and the request must appear together with its overlay.
    run(KRHospitalScene::kCutSceneSeconds - 0.1f);
    EXPECT_EQ(http->requests().size(), before);
    EXPECT_FALSE(hospitalBusy());
    // By now the cut scene has moved on from the mine's front to the hospital's, and the stretcher
    // is out of sight.
    EXPECT_FALSE(hospital()->getChildByTag<eng::Node>(KRHospitalScene::kStretcherTag)->isVisible());
    EXPECT_NE(hospital()->getChildByTag(KRHospitalScene::kHospitalFrontTag), nullptr);
    EXPECT_EQ(hospital()->getChildByTag(KRHospitalScene::kMineFrontTag), nullptr);
    run(0.15f);
    ASSERT_EQ(http->requests().size(), before + 1);
    EXPECT_EQ(requestPath(before), "/v1/user-stats");
    EXPECT_EQ(http->requests().back().getBody(), R"({"progressBar":{"health":"100","water":"100"},"type":1})");
    EXPECT_TRUE(hospitalBusy());
}

TEST_F(MineDeathTest, TheHospitalsReplyStoresTheCoinsWhenGivenAndGoesToTheTown)
{
    struct Case {
        const char* reply;
        float coins;
    };
    // Coins may be given, missing from the stats, or missing together with the stats. Starting
    // from 7, only the first case may change them, to 42; a missing value must not be read as 0.
    for (const Case c : { Case { R"({"statusCode":200,"stats":{"coins":42}})", 42 },
                          Case { R"({"statusCode":200,"stats":{}})", 7 }, Case { R"({"statusCode":200})", 7 } }) {
        SCOPED_TRACE(c.reply);
        KRGameState::setCoins(7);
        // The three cases share one fixture, so the town counter is reset here and the requests
        // are cleared at the end of the pass.
        townsMade = 0;
        dieAndReachTheHospitalRequest();
        // Set to 0 just before the answer, so the 100 found below can only have been stored after
        // it.
        KRGameState::setHealthPercentage(0);
        answer(http->requests().size() - 1, c.reply);
        EXPECT_FALSE(hospitalBusy());
        run(0.3f);
        EXPECT_EQ(townsMade, 1);
        EXPECT_FLOAT_EQ(KRGameState::getCoins(), c.coins);
        EXPECT_FLOAT_EQ(KRGameState::getHealthPercentage(), 100);
        EXPECT_FLOAT_EQ(KRGameState::getWaterPercentage(), 100);
        http->clear();
    }
}

TEST_F(MineDeathTest, AFailedHospitalRequestGoesToTheTownOnOk)
{
    dieAndReachTheHospitalRequest();
    eng::HttpResponse failure;
    failure.statusCode = 500;
    failure.body = R"({"message":"down"})";
    ASSERT_TRUE(http->respond(http->requests().size() - 1, failure));
    frames(1);
    EXPECT_FALSE(hospitalBusy());
    KRHospitalScene* scene = hospital();
    ASSERT_NE(scene->getChildByTag(POPUP_MESSAGE), nullptr);
    // The message has to wait for the player: a second goes by and no town is made until OK is
    // pressed.
    run(1.0f);
    EXPECT_EQ(townsMade, 0);
    scene->okButtonAction(POPUP_MESSAGE);
    run(0.3f);
    EXPECT_EQ(townsMade, 1);
    // The miner is healed even though the server refused, otherwise he would reach the town with
    // empty bars.
    EXPECT_FLOAT_EQ(KRGameState::getHealthPercentage(), 100);
}

TEST_F(MineDeathTest, WithoutALoginTheHospitalStillBringsTheMinerHome)
{
    enterLoaded();
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    hud()->setHealthPercentage(0.5f);
    // Covers the death and the whole cut scene in one run. No request is answered in this test, so
    // the town has to come without a reply.
    run(2.4f + KRHospitalScene::kCutSceneSeconds);
    EXPECT_EQ(requestsTo("/v1/die-user"), 0u);
    run(0.3f);
    EXPECT_EQ(townsMade, 1);
}

TEST_F(MineDeathTest, ADynamiteBurningAtTheDeathSendsNothing)
{
    KRGameState::setDynamiteCountInBag(1);
    const int here = TilesReplyBuilder::indexAt(2, 5);
    standOn({ ".", "......", ".......", "#######" }, here);
    touchGrid(tile(here + 1)->getPosition());
    mine->hudButtonDelegate(TOOL_DYNAMITE);
    // Makes sure the dynamite is really burning. Without it the missing dig request at the end
    // would prove nothing.
    ASSERT_NE(tile(here + 1)->getChildByTag(20005), nullptr);
    // A death just before the fuse's dig at 6 s: the mine is still passing out when it comes.
    run(5.0f);
    hud()->setHealthPercentage(0.5f);
    run(0.05f);
    ASSERT_TRUE(mine->isDying());
    // The fuse passes 6 s at 5.0 + 0.05 + 1.5 = 6.55 s, while the death is only some 1.5 s old.
    // The mine is thus still the running scene when the dig comes due, which the null hospital
    // confirms.
    run(1.5f);
    EXPECT_EQ(hospital(), nullptr);
    EXPECT_EQ(requestsTo("/v1/tile-mine"), 0u);
}

// While the miner dies no control acts for him: nothing is sent for a dead miner, no
// question opens, the views stay, and his pass-out animation runs on. The screens
// that only show stored state still open.
TEST_F(MineDeathTest, EveryControlIsDeadWhileTheMinerDies)
{
    KRGameState::setLadderCountInBag(3);
    const int here = TilesReplyBuilder::indexAt(2, 5);
    // A ladder on his left, a bag on his right, solid dirt below.
    standOn({ ".", "......", "....H.B", "#######" }, here);
    // The ladder's question is open when the death comes.
    touchGrid(tile(here - 1)->getPosition());
    ASSERT_NE(mine->getUiLayer()->getChildByTag(POPUP_CONFIRM), nullptr);
    // Remembered because the touches below fall on other tiles, which would change the selection
    // if the miner were alive.
    const int selected = mine->getSelectedTileIndex();
    hud()->setHealthPercentage(0.5f);
    run(0.05f);
    ASSERT_TRUE(mine->isDying());
    // Counted after the death has begun, so its own request is already in and anything beyond it
    // comes from a control.
    const std::size_t sent = http->requests().size();
    const struct {
        const char* what;
        std::function<void()> act;
    } controls[] {
        { "zoom out", [&] { press("zoomOut"); release("zoomOut"); } },
        { "the bag", [&] { touchGrid(tile(here + 1)->getPosition()); } },
        { "a dug-out tile", [&] { touchGrid(tile(here)->getPosition()); } },
        { "the ladder slot", [&] { mine->hudButtonDelegate(TOOL_LADDER); } },
        { "Yes to the removal", [&] { mine->okButtonAction(POPUP_CONFIRM); } },
        { "the HUD's exit", [&] { mine->hudButtonDelegate(HUD_EXIT_MINE); } },
        { "the pick slot", [&] { mine->hudButtonDelegate(TOOL_PICK_AXE); } },
    };
    // The controls act one after another in the same dying mine, and the checks follow each of
    // them, so a failure names the control that got through. Active controls show that the view
    // did not change, and running actions that the pass-out was not cut off.
    for (const auto& control : controls) {
        control.act();
        EXPECT_EQ(http->requests().size(), sent) << control.what;
        EXPECT_TRUE(mine->isControlActive()) << control.what;
        EXPECT_NE(mine->getPlayer()->getNumberOfRunningActions(), 0u) << control.what;
        EXPECT_EQ(mine->getUiLayer()->getChildByTag(POPUP_MESSAGE), nullptr) << control.what;
    }
    EXPECT_EQ(mine->getSelectedTileIndex(), selected);
    EXPECT_TRUE(mine->isBagCollectAllowed());
    // The exit did not begin either, so the way to the hospital is still the only one out of the
    // mine.
    EXPECT_FALSE(mine->isLeaving());
    mine->hudButtonDelegate(HUD_MINED_ITEMS);
    EXPECT_NE(mine->getUiLayer()->getChildByName("minedItemsScreen"), nullptr);
    EXPECT_NE(mine->getPlayer()->getNumberOfRunningActions(), 0u);
    run(2.4f);
    EXPECT_NE(hospital(), nullptr);
    EXPECT_EQ(townsMade, 0);
}

// The exit and the death exclude each other: an exit answered, or failed, while the
// miner dies changes nothing of the way to the hospital.
void MineDeathTest::answerTheExitDuringTheDeath(const std::string& reply)
{
    enterLoaded();
    run(0.2f);
    // The exit is requested while the miner is alive and answered only once he is dying. The order
    // matters: an exit asked for during the death would be dropped before there was a reply to
    // handle.
    mine->properExitMine();
    const std::size_t exit = http->requests().size() - 1;
    ASSERT_EQ(requestPath(exit), "/v1/proper-exit");
    hud()->setHealthPercentage(0.5f);
    run(0.05f);
    ASSERT_TRUE(mine->isDying());
    answer(exit, reply);
    // The death has stopped these three schedules, and handling the reply must not start them
    // again, or the bars and the miner would move during the pass-out.
    EXPECT_FALSE(mine->isScheduled("update"));
    EXPECT_FALSE(mine->isScheduled(KRGamePlay::kSyncKey));
    EXPECT_FALSE(mine->isScheduled(KRGamePlay::kMovementKey));
    EXPECT_FALSE(KRGameState::isMineExited());
    run(2.4f);
    EXPECT_NE(hospital(), nullptr);
    // Half a second more in the hospital, to catch a change to the town that the exit had left
    // waiting.
    run(0.5f);
    EXPECT_EQ(townsMade, 0);
}

TEST_F(MineDeathTest, AnExitAnsweredDuringTheDeathLeavesTheWayToTheHospital)
{
    answerTheExitDuringTheDeath(R"({"statusCode":200})");
}

TEST_F(MineDeathTest, AnExitFailingDuringTheDeathRestartsNothing)
{
    // A refused exit would normally let the miner play on, which is why the schedules are the
    // critical part here. The refusal must leave them stopped.
    answerTheExitDuringTheDeath(R"({"statusCode":400,"msg":"No"})");
}
