#include "MineFixture.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"

#include "engine/ui/Button.h"

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

// The entrance shaft with a ladder from the start tile up.
const std::vector<std::string> kShaft { ".", "H", "#" };

class MineExitTest : public MineFixture {
protected:
    // Hides the fixture's function of the same name. The whole path from "/v1/" on must match, so
    // a query string would make it differ.
    std::size_t requestsTo(const std::string& path) const
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < http->requests().size(); ++i)
            count += requestPath(i) == path;
        return count;
    }
    // Needs at least one request: size() - 1 wraps around on an empty list.
    std::size_t last() const { return http->requests().size() - 1; }
    bool inTown() const
    {
        eng::Scene* running = director().getRunningScene();
        return running && running->getName() == "town";
    }
    // Up the ladder onto the entrance.
    void climbOut()
    {
        // Holding for 1.5 seconds is 90 frames, enough to reach the entrance and have the exit
        // request sent before the finger lifts.
        press("up");
        run(1.5f);
        release("up");
    }
    // Popup types serve as node tags; null means that no such popup is open.
    KRPopUp* popup(Popup_Type type) const { return mine->getUiLayer()->getChildByTag<KRPopUp>(type); }
};

} // namespace

// The miner is put on the entrance straight after loading, without a spell of game time off it.
// Compare the failed exit below, where stepping off and back on does send a request.
TEST_F(MineExitTest, StandingOnTheEntranceAfterEnteringDoesNotLeave)
{
    enterLoaded(TilesReplyBuilder(kShaft));
    mine->getPlayer()->setPosition(tile(1632)->getPosition());
    run(0.5f);
    EXPECT_EQ(requestsTo("/v1/proper-exit"), 0u);
}

TEST_F(MineExitTest, TheProperExitSendsItsRequestAndItsReplyFadesToTheTown)
{
    enterLoaded(TilesReplyBuilder(kShaft));
    climbOut();
    ASSERT_EQ(requestsTo("/v1/proper-exit"), 1u);
    EXPECT_EQ(http->requests()[last()].getMethod(), eng::HttpMethod::Post);
    EXPECT_EQ(http->requests()[last()].getBody(), "");
    // While the reply is out the mine stands still: its update timer is off and the busy overlay
    // is up.
    EXPECT_TRUE(mine->isExiting());
    EXPECT_FALSE(mine->isScheduled("update"));
    EXPECT_TRUE(isBusy());
    answer(last(), R"({"statusCode":200})");
    EXPECT_TRUE(KRGameState::isMineExited());
    // The fade must end between 0.25 and 0.35 seconds, longer than the evacuation's, which is over
    // within 0.15.
    run(0.25f);
    EXPECT_FALSE(inTown());
    run(0.1f);
    EXPECT_TRUE(inTown());
}

TEST_F(MineExitTest, AFailedExitBringsTheTimersBackAndWaitsForTheMinerToStepOff)
{
    enterLoaded(TilesReplyBuilder(kShaft));
    climbOut();
    ASSERT_EQ(requestsTo("/v1/proper-exit"), 1u);
    // The failure is told by the statusCode inside the body.
    answer(last(), R"({"statusCode":500,"msg":"Try again"})");
    EXPECT_FALSE(mine->isExiting());
    EXPECT_TRUE(mine->isScheduled("update"));
    EXPECT_TRUE(mine->isScheduled(KRGamePlay::kSyncKey));
    mine->okButtonAction(POPUP_MESSAGE);
    // The miner still stands on the entrance. Without the wait for him to step off, a failing
    // server would be asked again and again.
    run(1);
    EXPECT_EQ(requestsTo("/v1/proper-exit"), 1u);
    // Off the entrance and back on: one more try.
    mine->getPlayer()->setPosition(tile(1564)->getPosition());
    // Time must run between the two moves, or the mine would never see him off the entrance.
    run(0.1f);
    mine->getPlayer()->setPosition(tile(1632)->getPosition());
    run(0.1f);
    EXPECT_EQ(requestsTo("/v1/proper-exit"), 2u);
}

TEST_F(MineExitTest, WithoutALoginTheExitLeavesAsALogoutDoes)
{
    enterLoaded(TilesReplyBuilder(kShaft));
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    climbOut();
    EXPECT_EQ(requestsTo("/v1/proper-exit"), 0u);
    EXPECT_TRUE(mine->isLeaving());
    // The flag belongs to a proper exit that the server confirmed; reaching the town another way
    // leaves it unset.
    EXPECT_FALSE(KRGameState::isMineExited());
    run(0.35f);
    EXPECT_TRUE(inTown());
}

// The reply's operationType decides the outcome: 1 fades to the town, 2 starts the dying, 3 keeps
// the dive going with the stats and rewards applied.
TEST_F(MineExitTest, TheEvacuationByItsReply)
{
    struct Case {
        const char* reply;
        bool town;
        bool dying;
    };
    for (const Case& c : { Case { R"({"statusCode":200,"operationType":1})", true, false },
                           Case { R"({"statusCode":200,"operationType":2})", false, true },
                           Case { R"({"statusCode":200,"operationType":3,"stats":{"coins":55},
                                     "rewards":[{"rewardId":"tile-Gold","count":9}]})",
                                  false, false } }) {
        // enterLoaded() expects exactly one request and answers index 0, so each case needs an
        // empty record.
        http->clear();
        townsMade = 0;
        enterLoaded();
        mine->getUiLayer()->getChildByTag(KRGamePlay::kSosButtonTag)->setVisible(true);
        auto* sos = mine->getUiLayer()->getChildByTag<eng::Button>(KRGamePlay::kSosButtonTag);
        // Shown and centred by hand, at (480, 320), so that the touch lands without waiting for
        // the button to slide in.
        sos->setPosition({ 0.5f * kWinWidth, 0.5f * kWinHeight });
        director().getTouchDispatcher().touchBegan(3, centreOf(sos));
        frames(1);
        director().getTouchDispatcher().touchEnded(3, centreOf(sos));
        frames(1);
        ASSERT_NE(popup(POPUP_SOS), nullptr) << c.reply;
        EXPECT_TRUE(showsText(popup(POPUP_SOS), "Help!"));
        mine->okButtonAction(POPUP_SOS);
        ASSERT_EQ(requestsTo("/v1/sos-button"), 1u);
        EXPECT_EQ(http->requests()[last()].getBody(), R"({"operationType":1})");
        answer(last(), c.reply);
        run(0.15f);
        EXPECT_EQ(inTown(), c.town) << c.reply;
        if (!c.town) {
            EXPECT_EQ(mine->isScheduled("update"), !c.dying) << c.reply;
        }
        if (!c.town && !c.dying) {
            EXPECT_FLOAT_EQ(KRGameState::getCoins(), 55);
            EXPECT_EQ(KRGameState::getGoldCount(), 9);
        }
    }
}

// Both SOS requests are out before either is answered. The first reply starts the leaving; the
// second reply and the logout must not make another town.
TEST_F(MineExitTest, ASecondWayOutDuringTheFadeDoesNothing)
{
    enterLoaded();
    mine->okButtonAction(POPUP_SOS);
    mine->okButtonAction(POPUP_SOS);
    ASSERT_EQ(requestsTo("/v1/sos-button"), 2u);
    answer(last() - 1, R"({"statusCode":200,"operationType":1})");
    answer(last(), R"({"statusCode":200,"operationType":1})");
    mine->settingButtonCallback(SETTINGS_LOGOUT);
    // The count is checked before the fade has run out, as the town scene is made when the fade
    // starts.
    EXPECT_EQ(townsMade, 1);
    run(0.2f);
    EXPECT_TRUE(inTown());
}

TEST_F(MineExitTest, TheLastTileAnsweredNoStillLeaves)
{
    enterLoaded();
    mine->checkForLastTile();
    ASSERT_NE(popup(POPUP_LAST_TILE), nullptr);
    mine->cancelButtonAction(POPUP_LAST_TILE);
    // The popup closes at once, before the server has answered.
    EXPECT_EQ(popup(POPUP_LAST_TILE), nullptr);
    ASSERT_EQ(requestsTo("/v1/last-tile-prop-recovery"), 1u);
    EXPECT_EQ(http->requests()[last()].getBody(), R"({"action":2})");
    answer(last(), R"({"statusCode":200})");
    run(0.15f);
    EXPECT_TRUE(inTown());
    EXPECT_FALSE(KRGameState::isMineExited());
}

// Both notices carry the same tag, so closing by type has to pick one: the newest goes and "first"
// remains.
TEST_F(MineExitTest, OkClosesTheNoticeThatWasPressed)
{
    enterLoaded();
    mine->serverListenerResponseFaliure(REQ_SOS_BUTTON, "first");
    mine->serverListenerResponseFaliure(REQ_SOS_BUTTON, "second");
    mine->okButtonAction(POPUP_MESSAGE);
    ASSERT_NE(popup(POPUP_MESSAGE), nullptr);
    EXPECT_TRUE(showsText(popup(POPUP_MESSAGE), "first"));
}
