/*
 * Feeds the town server replies and checks what it stores, shows and asks for next. Loading is a
 * chain in which the reply to one request triggers the next: game data, user stats, miners, hired
 * miners. The order matters, because the stats name items by ids that the game data has brought,
 * and the hires point to miners from the miners reply. Once hires are listed, a countdown ticks
 * each second on the server's clock and reports a hire that has run out. Values end up partly in
 * the town's own lists and partly in the shared game state, which outlives a town, so tests set
 * the state they depend on.
 */
#include "TownRepliesFixture.h"

namespace {

using namespace towntest;
using Town = KRAuthenticationScene;
using KRAuthenticationSceneDataTest = TownRepliesFixture;

// Each request goes out after the reply before it. The miners step is answered without any miners
// and the chain still goes on to the hires, unlike the two steps before it, which need their data.
TEST_F(KRAuthenticationSceneDataTest, TheChainAsksOneStepAfterTheOther)
{
    enter();
    EXPECT_EQ(sent(), std::vector<std::string> { kGameData });
    answerLast(R"({"statusCode":200,"data":{}})");
    EXPECT_EQ(sent().back(), kStats);
    answerLast(R"({"statusCode":200,"stats":{}})");
    EXPECT_EQ(sent().back(), kMiners);
    answerLast(kOk);
    EXPECT_EQ(sent().back(), kHired);
    answerLast(kOk);
    EXPECT_EQ(sent(), (std::vector<std::string> { kGameData, kStats, kMiners, kHired }));
    EXPECT_FALSE(isBusy(town()));

    // After a mine run only the props come first.
    enter(kSignedIn, true);
    EXPECT_EQ(sent().back(), "GET /v1/game-data?props=true");
}

// A step without its key or with a 400 ends the chain quietly, while a 401 brings the login form
// as well. The requests column counts what was sent up to that point: "401 at miners" gives 3, for
// game data, stats and miners.
TEST_F(KRAuthenticationSceneDataTest, TheChainStopsAtAMissingKeyAFailureOrALostSignIn)
{
    struct Case {
        const char* what;
        std::vector<std::string> replies;
        std::size_t requests;
        bool loginForm;
    };
    const std::string data = R"({"statusCode":200,"data":{}})";
    const std::string stats = R"({"statusCode":200,"stats":{}})";
    const std::string failure = R"({"statusCode":400,"msg":"No"})";
    const std::string expired = R"({"statusCode":401,"msg":"Session expired"})";
    const Case cases[] {
        { "no data", { kOk }, 1, false },
        { "no stats", { data, kOk }, 2, false },
        { "game data fails", { failure }, 1, false },
        { "stats fail", { data, failure }, 2, false },
        { "miners fail", { data, stats, failure }, 3, false },
        { "hires fail", { data, stats, kOk, failure }, 4, false },
        { "401 at game data", { expired }, 1, true },
        { "401 at stats", { data, expired }, 2, true },
        { "401 at miners", { data, stats, expired }, 3, true },
        { "401 at hires", { data, stats, kOk, expired }, 4, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests and the popup flag would carry over from the case before, so both are reset
        // before the new town is entered.
        http->clear();
        MineDataManager::getInstance()->isPopUpOpen = false;
        enter();
        for (const std::string& reply : c.replies)
            answerLast(reply);
        EXPECT_EQ(http->requests().size(), c.requests);
        EXPECT_FALSE(isBusy(town()));
        EXPECT_EQ(loginForm() != nullptr, c.loginForm);
        if (c.loginForm) {
            EXPECT_EQ(loginForm()->getPosition(), eng::Vec2(0, 0));
            EXPECT_EQ(loginForm()->getPopUpDelegate(), town());
        }
    }

    // The token emptied between two steps: the next step sends nothing.
    http->clear();
    enter();
    answerLast(data);
    // The stats request is already on its way, so its reply still arrives; it is the miners
    // request after it that must not be sent.
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    answerLast(stats);
    EXPECT_EQ(sent(), (std::vector<std::string> { kGameData, kStats }));
}

// Malformed catalogue entries are dropped one by one without spoiling the rest. Of the four tile
// items one has a number as its id, one has no id and one is not an object, so just t-gold
// remains.
TEST_F(KRAuthenticationSceneDataTest, TheGameDataFillsTheCataloguesAndTheBackpacks)
{
    // Starts at 3, so that the 12.5 can come from nothing but the reply. The later entry
    // "glinters" with 99 must not replace it.
    KRGameState::setCoinToGlinterValue(3);
    enter();
    answerLast(R"({"statusCode":200,"data":{)"
               R"("tileItems":[{"_id":"t-gold","name":"Gold"},{"_id":7},{"name":"x"},"odd"],)"
               R"("props":[{"_id":"p-food","name":"Food"}],)"
               R"("allItems":[{"_id":"a-g","name":"Glinters","quantity":12.5},{"_id":"a-g2","name":"glinters","quantity":99},)"
               R"({"_id":"a-m","name":"Medium_Backpack","capacity":40},{"_id":"a-s","name":"Small_Backpack","capacity":30}],)"
               R"("isTermsAccepted":false,"timeZone":"Europe/Oslo","streakDay":4}})");
    ASSERT_EQ(town()->getTileItems().size(), 1u);
    EXPECT_EQ(town()->getTileItems()[0].id, "t-gold");
    EXPECT_EQ(town()->getProps().size(), 1u);
    EXPECT_EQ(town()->getAllItems().size(), 4u);
    EXPECT_FLOAT_EQ(KRGameState::getCoinToGlinterValue(), 12.5f);
    EXPECT_EQ(KRGameState::getMediumBackpackCapacity(), 40);
    EXPECT_EQ(KRGameState::getMediumBackpackId(), "a-m");
    EXPECT_EQ(KRGameState::getSmallBackpackCapacity(), 30);
    EXPECT_EQ(KRGameState::getSmallBackpackId(), "a-s");
    EXPECT_EQ(KRGameState::getTimeZone(), "Europe/Oslo");
    eng::Node* terms = ui("KRTAndC");
    // Terms not yet accepted open their screen over the town, yet the chain goes on to the stats
    // behind it.
    ASSERT_NE(dynamic_cast<KRTAndC*>(terms), nullptr);
    EXPECT_EQ(terms->getLocalZOrder(), 500);
    EXPECT_EQ(sent().back(), kStats);

    // A Glinters entry without its quantity leaves the rate.
    enter();
    answerLast(R"({"statusCode":200,"data":{"allItems":[{"_id":"a-g","name":"Glinters"}],"isTermsAccepted":true}})");
    EXPECT_FLOAT_EQ(KRGameState::getCoinToGlinterValue(), 12.5f);
    EXPECT_EQ(ui("KRTAndC"), nullptr);
}

// Ids in the stats are looked up in the catalogues of the game data: a-ladder is Ladder_1 there,
// so its 4 goes to the ladders in the bag. The id a-nothing is in no catalogue and its 9 is left
// out.
TEST_F(KRAuthenticationSceneDataTest, TheUserStatsAreStoredKeyByKey)
{
    // The game data in this test lists no backpacks, so their ids and capacities come from here.
    KRGameState::setSmallBackpackId("bag-s");
    KRGameState::setMediumBackpackId("bag-m");
    KRGameState::setSmallBackpackCapacity(25);
    KRGameState::setMediumBackpackCapacity(45);
    KRGameState::setBagChanged(true);
    chainTo(R"({"statusCode":200,"data":{"tileItems":[{"_id":"t-gold","name":"Gold"}],)"
            R"("allItems":[{"_id":"a-ladder","name":"Ladder_1"},{"_id":"a-lantern","name":"Lantern"}]}})",
            R"({"statusCode":200,"stats":{"coins":1234.5,"glinters":7.25,"totalMinedTilesCount":2100,)"
            R"("totalDirtMinedCount":50,"totalRockMinedCount":9,"currentSessionProgressBar":{},)"
            R"("progressBar":{"water":33,"health":66},)"
            R"("bagPackItems":[{"propId":"a-ladder","count":4},{"propId":"a-nothing","count":9}],)"
            R"("rewards":[{"rewardId":"t-gold","count":3}],"totalItems":[{"itemId":"a-lantern","count":11}],)"
            R"("referralCode":"REF-9","bagPackId":"bag-m","walletAddress":"RWallet1"}})");
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 1234.5f);
    EXPECT_FLOAT_EQ(KRGameState::getGlinter(), 7.25f);
    EXPECT_EQ(KRGameState::getMinedTilesCount(), 2100);
    EXPECT_EQ(KRGameState::getLadderCountInBag(), 4);
    EXPECT_EQ(KRGameState::getGoldCount(), 3);
    EXPECT_EQ(KRGameState::getLanternCount(), 11);
    EXPECT_EQ(KRGameState::getReferralCode(), "REF-9");
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerwalletAddress(), "RWallet1");
    // The HUD takes the 66 from progressBar; the empty currentSessionProgressBar does not get in
    // its way.
    EXPECT_FLOAT_EQ(town()->getHudLayer()->getHealthPercentage(), 66);
    EXPECT_EQ(KRGameState::getBagPackId(), "bag-m");
    EXPECT_EQ(KRGameState::getBagPackType(), "Medium_Backpack");
    EXPECT_EQ(KRGameState::getBagMaxCapacity(), 45);
    // Was set to true above: the bag named by the server settles the change.
    EXPECT_FALSE(KRGameState::isBagChanged());

    struct Case {
        std::string small;
        std::string medium;
        std::string reply;
        std::string type;
        int capacity;
    };
    const Case cases[] {
        { "bag-s", "bag-m", "bag-z", "Medium_Backpack", 45 }, // neither: type and capacity stay
        { "bag-x", "bag-x", "bag-x", "Medium_Backpack", 45 }, // both: the medium one wins
        { "bag-s", "bag-m", "bag-s", "Small_Backpack", 25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.small + " " + c.medium + " " + c.reply);
        // Every case starts from the medium bag, so an unknown id has something to leave alone and
        // the last case is seen to go from 45 to 25. The id itself is stored even when it matches
        // neither bag.
        KRGameState::setBagPackType("Medium_Backpack");
        KRGameState::setBagMaxCapacity(45);
        KRGameState::setSmallBackpackId(c.small);
        KRGameState::setMediumBackpackId(c.medium);
        chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{"bagPackId":")" + c.reply + R"("}})");
        EXPECT_EQ(KRGameState::getBagPackId(), c.reply);
        EXPECT_EQ(KRGameState::getBagPackType(), c.type);
        EXPECT_EQ(KRGameState::getBagMaxCapacity(), c.capacity);
    }
}

// Counts and capacities below zero from the server are stored as 0, the lowest
// int too, so that no sum of them later overflows.
TEST_F(KRAuthenticationSceneDataTest, CountsBelowZeroAreStoredAsZero)
{
    // Matches the bagPackId in the stats below, so the small bag's capacity, already raised to 0,
    // is also what the bag's maximum takes over.
    KRGameState::setSmallBackpackId("bag-s");
    chainTo(R"({"statusCode":200,"data":{"tileItems":[{"_id":"t-gold","name":"Gold"}],)"
            R"("allItems":[{"_id":"a-pick","name":"Iron_Pick_1"},{"_id":"a-lantern","name":"Lantern"},)"
            R"({"_id":"bag-m","name":"Medium_Backpack","capacity":-40},)"
            R"({"_id":"bag-s","name":"Small_Backpack","capacity":-2147483648}],"streakDay":-3}})",
            R"({"statusCode":200,"stats":{"totalMinedTilesCount":-1,"totalDirtMinedCount":-2147483648,)"
            R"("totalRockMinedCount":-9,"bagPackItems":[{"propId":"a-pick","count":-2147483648},)"
            R"({"propId":"a-lantern","count":-3}],"rewards":[{"rewardId":"t-gold","count":-7}],)"
            R"("totalItems":[{"itemId":"a-lantern","count":-5}],"bagPackId":"bag-s"}})");
    // Getters paired with names, so that a failure tells which of the values went wrong.
    const std::pair<const char*, int (*)()> counts[] = {
        { "medium capacity", &KRGameState::getMediumBackpackCapacity },
        { "small capacity", &KRGameState::getSmallBackpackCapacity },
        { "bag capacity", &KRGameState::getBagMaxCapacity },
        { "streak day", &KRGameState::getStreakDay },
        { "mined tiles", &KRGameState::getMinedTilesCount },
        { "mined dirt", &KRGameState::getMinedDirtCount },
        { "mined rock", &KRGameState::getMinedRockCount },
        { "picks in the bag", &KRGameState::getAxeCountInBag },
        { "lanterns in the bag", &KRGameState::getLanternCountInBag },
        { "gold", &KRGameState::getGoldCount },
        { "lanterns", &KRGameState::getLanternCount },
    };
    for (const auto& [name, count] : counts)
        EXPECT_EQ(count(), 0) << name;
}

TEST_F(KRAuthenticationSceneDataTest, TheMinersReplyRebuildsTheListAndAsksForTheHires)
{
    // The miners are expected in the order of the reply, since later tests reach them by index.
    chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{}})", kMinersReply);
    ASSERT_EQ(town()->getMiners().size(), 2u);
    EXPECT_EQ(town()->getMiners().at(0)->serverId, "m-gorvin");
    EXPECT_EQ(town()->getMiners().at(1)->serverName, "PELLAM");
    EXPECT_EQ(town()->getMiners().at(1)->hirePrice, 3000);
    EXPECT_FLOAT_EQ(town()->getMiners().at(1)->blocksPerHour, 20.25f);
    EXPECT_EQ(sent().back(), kHired);
}

// A hire is completed once it is at least a full second past its end: -999 ms is still too early,
// -1000 ms is enough. One that ended exactly a day ago is left alone.
TEST_F(KRAuthenticationSceneDataTest, TheCountdownCompletesAHireThatRanOut)
{
    struct Case {
        const char* what;
        int64_t leftMs;
        bool completes;
    };
    // The clock after the first tick is serverTime + 1000.
    const Case cases[] {
        { "+1 ms", 1, false }, { "-500 ms", -500, false }, { "-999 ms", -999, false },
        { "-1000 ms", -1000, true }, { "-1 day", -86400000, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        http->clear();
        chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{}})", kMinersReply);
        // The end lies on whole seconds: choose the clock so that the first tick leaves exactly leftMs.
        const int64_t end = 1700000100000;
        // Solves end - (serverTime + 1000) = leftMs. For -1000 the clock starts at 1700000100000,
        // equal to the end, and stands at 1700000101000 after the tick.
        const int64_t serverTime = end - c.leftMs - 1000;
        // The server gives the end in seconds but its clock in milliseconds, so the end is divided
        // here and must come back multiplied by 1000.
        answerLast(hires(hire("m-gorvin", std::to_string(end / 1000), "hire-1"),
                         R"(,"serverTime":)" + std::to_string(serverTime)));
        ASSERT_EQ(town()->getHiredMiners().size(), 1u);
        EXPECT_EQ(town()->getHiredMiners().at(0)->hiredMinerId, "hire-1");
        EXPECT_EQ(town()->getHiredMiners().at(0)->endTime, end);
        const std::size_t before = http->requests().size();
        // Just over a second, enough for one tick and too short for a second one.
        seconds(1.01f);
        EXPECT_EQ(town()->getServerTime(), serverTime + 1000);
        EXPECT_EQ(http->requests().size() > before, c.completes);
        if (c.completes) {
            EXPECT_EQ(sent().back(), kComplete);
            EXPECT_EQ(http->requests().back().getBody(), R"({"hiredMinerId": "hire-1"})");
            // The tick stops as soon as a completion is sent; the hires asked for after its reply
            // can start it again.
            EXPECT_FALSE(town()->isScheduled(Town::kCountdownKey));
        }
    }
}

// Both hires have run out, yet one tick reports just the first. The second keeps its mark, as the
// countdown stops there.
TEST_F(KRAuthenticationSceneDataTest, OneCompletionATickAndItsReplyAndFailure)
{
    chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{}})", kMinersReply);
    // In the raw string h\"1 is JSON for h"1, so the id contains a quote after parsing. It has to
    // be escaped again when it goes into the completion's body.
    answerLast(hires(hire("m-gorvin", "1699999990.9", R"(h\"1)") + "," + hire("m-pellam", "1699999990", "h2")));
    ASSERT_EQ(town()->getHiredMiners().size(), 2u);
    // The fraction is cut before the seconds become milliseconds.
    EXPECT_EQ(town()->getHiredMiners().at(0)->endTime, 1699999990000);
    seconds(1.01f);
    EXPECT_EQ(sent().back(), kComplete);
    EXPECT_EQ(http->requests().back().getBody(), R"({"hiredMinerId": "h\"1"})");
    EXPECT_FALSE(town()->getHiredMiners().at(0)->isHired);
    EXPECT_TRUE(town()->getHiredMiners().at(1)->isHired);

    // A failure marks every hire running again and does not restart the tick.
    answerLast(R"({"statusCode":500,"msg":"Settle later"})");
    EXPECT_TRUE(town()->getHiredMiners().at(0)->isHired);
    EXPECT_FALSE(town()->isScheduled(Town::kCountdownKey));
    EXPECT_TRUE(showsMessage("Settle later"));

    // A completion reply stores the balances and asks for the hires again.
    town()->completehiredMinerRequest("h2");
    answerLast(R"({"statusCode":200,"coins":321.5,"glinters":2.5})");
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 321.5f);
    EXPECT_FLOAT_EQ(KRGameState::getGlinter(), 2.5f);
    EXPECT_EQ(sent().back(), kHired);
}

TEST_F(KRAuthenticationSceneDataTest, WithoutTheServersClockOrTheAccountNothingIsCompleted)
{
    chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{}})", kMinersReply);
    // No clock: 0 plus a second a tick never reaches an end in 2023.
    answerLast(hires(hire("m-gorvin", "1700000000", "h1"), ""));
    const std::size_t before = http->requests().size();
    // Three ticks bring a clock that started at 0 to 3000 ms, so the hire is still far from its
    // end and the countdown stays scheduled.
    seconds(3.05f);
    EXPECT_EQ(http->requests().size(), before);
    EXPECT_TRUE(town()->isScheduled(Town::kCountdownKey));

    // An empty list schedules nothing.
    town()->hiredMiner();
    answerLast(hires(""));
    EXPECT_TRUE(town()->getHiredMiners().empty());
    EXPECT_FALSE(town()->isScheduled(Town::kCountdownKey));

    // Run out while signed out: marked, the tick stops, nothing is sent.
    town()->hiredMiner();
    answerLast(hires(hire("m-gorvin", "1600000000", "h1")));
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    const std::size_t signedOut = http->requests().size();
    seconds(1.01f);
    // The hire loses its mark before the sign-in is looked at, so it is marked even though no
    // request follows.
    EXPECT_FALSE(town()->getHiredMiners().at(0)->isHired);
    EXPECT_FALSE(town()->isScheduled(Town::kCountdownKey));
    EXPECT_EQ(http->requests().size(), signedOut);
}

// The miners list is rebuilt one reply earlier than the hires. In between, the countdown runs over
// hires whose miners have left the list, so the hires must keep their own hold on them.
TEST_F(KRAuthenticationSceneDataTest, ASecondSignInWhileHiresRunRebuildsBothListsCleanly)
{
    chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{}})", kMinersReply);
    // An end far ahead, so that no completion mixes with the requests of the second sign-in.
    answerLast(hires(hire("m-gorvin", "1800000000", "h1")));
    ASSERT_EQ(town()->getHiredMiners().size(), 1u);
    // Held so that the old miner cannot be freed during the test, which keeps the pointer
    // comparison below meaningful.
    eng::RefPtr<MinerData> old(town()->getHiredMiners().at(0));
    town()->loginSignupSuccessfull();
    answerLast(R"({"statusCode":200,"data":{}})");
    answerLast(R"({"statusCode":200,"stats":{}})");
    answerLast(kMinersReply);
    // The old hire is still watched until the new hires come.
    seconds(1.01f);
    EXPECT_EQ(town()->getHiredMiners().at(0), old.get());
    answerLast(hires(hire("m-pellam", "1800000000", "h2")));
    ASSERT_EQ(town()->getHiredMiners().size(), 1u);
    EXPECT_EQ(town()->getHiredMiners().at(0)->serverId, "m-pellam");
    // A hire is the very object from the miners list and not a copy, so its state can be changed
    // through either list.
    EXPECT_EQ(town()->getHiredMiners().at(0), town()->getMiners().at(1));
    // The catalogues were appended a second time.
    EXPECT_EQ(sent().front(), kGameData);
}

} // namespace

namespace {

} // namespace
