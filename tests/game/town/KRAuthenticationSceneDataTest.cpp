#include "TownSceneFixture.h"

#include "game/town/KRHireMiner.h"

#include "game/screens/KRBuyBitcoin.h"
#include "game/screens/KRCredits.h"
#include "game/screens/KRCryptoMining.h"
#include "game/screens/KRGlinter.h"
#include "game/screens/KRNFTDetails.h"
#include "game/screens/KRReferralProgram.h"
#include "game/screens/KRSettingsScreen.h"
#include "game/screens/KRVisitLinks.h"

#include "game/shop/KRBackPack.h"

#include "game/hud/HUDButton.h"
#include "game/hud/KRHUDLayer.h"
#include "game/hud/KRMinedItems.h"
#include "game/hud/KRPauseScreen.h"
#include "game/hud/KRStreak.h"
#include "game/hud/KRTreasureMapHunt.h"

#include "game/server/KRLoginPopUp.h"
#include "game/server/KRTAndC.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPopUp.h"
#include "game/core/MineDataManager.h"
#include "game/core/PopupResult.h"
#include "game/core/ToolBoxItem.h"

#include <functional>

namespace {

using towntest::kSignedIn;
using Town = KRAuthenticationScene;

const std::string kOk = R"({"statusCode":200})";
const std::string kGameData = "GET /v1/game-data?tileItems=true&allItems=true&props=true";
const std::string kStats = "GET /v1/user-stats";
const std::string kMiners = "GET /v1/miners";
const std::string kHired = "GET /v2/hiredMiners";
const std::string kComplete = "POST /v1/user/completehiredMinor";

// A game-data reply with the prop catalogue the town eats and drinks from.
const std::string kCatalogue = R"({"statusCode":200,"data":{"props":[{"_id":"p-food","name":"Food"},)"
                               R"({"_id":"p-water","name":"Drinking_Water"}]}})";

class KRAuthenticationSceneDataTest : public towntest::TownSceneFixture {
protected:
    // Answers the last request sent with the body.
    void answerLast(const std::string& body)
    {
        ASSERT_FALSE(http->requests().empty());
        answer(http->requests().size() - 1, body);
    }
    // The town after its first replies: game data as given, then stats and miners as given.
    void chainTo(const std::string& gameData, const std::string& stats = R"({"statusCode":200,"stats":{}})",
                 const std::string& miners = kOk)
    {
        enter();
        answerLast(gameData);
        answerLast(stats);
        answerLast(miners);
    }
    static eng::Node* ui(const char* name) { return town()->getUiLayer()->getChildByName(name); }
    static eng::Node* ui(int tag) { return town()->getUiLayer()->getChildByTag(tag); }
    static bool showsMessage(const std::string& text)
    {
        eng::Node* message = ui(POPUP_MESSAGE);
        return message && showsText(message, text);
    }
    static KRLoginPopUp* loginForm() { return dynamic_cast<KRLoginPopUp*>(ui(Town::TAG_LOGIN_POPUP)); }
    // A hired-miners reply for the miners of the standard miners reply.
    static std::string hires(const std::string& list, const std::string& extra = R"(,"serverTime":1700000000000)")
    {
        return R"({"statusCode":200,"hiredMiners":[)" + list + "]" + extra + "}";
    }
    static std::string hire(const std::string& minerId, const std::string& endSeconds, const std::string& id)
    {
        return R"({"minerId":")" + minerId + R"(","endTime":)" + endSeconds + R"(,"_id":")" + id + R"("})";
    }
    static constexpr const char* kMinersReply = R"({"statusCode":200,"miners":[)"
        R"({"name":"Gorvin","_id":"m-gorvin","price":2500,"hoursToUse":8,"blocksPerHour":17.5},)"
        R"({"name":"PELLAM","_id":"m-pellam","price":3000.9,"hoursToUse":6,"blocksPerHour":20.25},)"
        R"({"name":"Nobody","_id":"m-x","price":1,"hoursToUse":1,"blocksPerHour":1},)"
        R"({"name":"Brisko","_id":"m-brisko","price":"cheap","hoursToUse":1,"blocksPerHour":1}]})";
};

TEST_F(KRAuthenticationSceneDataTest, TheHudsButtonsOpenTheirScreensOverTheUiLayer)
{
    struct Case {
        int id;
        const char* name;
        std::function<bool(eng::Node*)> isIt;
    };
    const Case cases[] {
        { HUD_PAUSE, "pauseScreen", [](eng::Node* n) { return dynamic_cast<KRPauseScreen*>(n) != nullptr; } },
        { HUD_MINED_ITEMS, "minedItemsScreen", [](eng::Node* n) { return dynamic_cast<KRMinedItems*>(n) != nullptr; } },
        { HUD_BITCOIN_INFO, "bitcoinInfoPopUp", [](eng::Node* n) { return dynamic_cast<KRVisitLinks*>(n) != nullptr; } },
        { HUD_CREDITS, "creditsInfoPopUp", [](eng::Node* n) { return dynamic_cast<KRCredits*>(n) != nullptr; } },
        { HUD_BUY_EARN, "buyBitcoinInfoPopUp", [](eng::Node* n) { return dynamic_cast<KRBuyBitcoin*>(n) != nullptr; } },
        { HUD_CRYPTO_MINING, "creditsInfoPopUp", [](eng::Node* n) { return dynamic_cast<KRCryptoMining*>(n) != nullptr; } },
        { HUD_GLINTER_INFO, "glinterInfoPopUp", [](eng::Node* n) { return dynamic_cast<KRGlinter*>(n) != nullptr; } },
        { HUD_TREASURE_MAP, "TreasureMapScreen", [](eng::Node* n) { return dynamic_cast<KRTreasureMapHunt*>(n) != nullptr; } },
        { HUD_INVITE, "ReferralProgram", [](eng::Node* n) { return dynamic_cast<KRReferralProgram*>(n) != nullptr; } },
        { HUD_STREAK, "StreakPopUp", [](eng::Node* n) { return dynamic_cast<KRStreak*>(n) != nullptr; } },
        { HUD_NFT_INFO, "NFTInfoPopUp", [](eng::Node* n) { return dynamic_cast<KRNFTDetails*>(n) != nullptr; } },
    };
    bool& popUpOpen = MineDataManager::getInstance()->isPopUpOpen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        enter();
        answerLast(kOk);
        popUpOpen = false;
        town()->hudButtonDelegate(c.id);
        eng::Node* screen = ui(c.name);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(c.isIt(screen));
        EXPECT_EQ(screen->getLocalZOrder(), 500);
        EXPECT_TRUE(popUpOpen);
        // While it is open the dispatcher opens nothing more.
        const std::size_t children = town()->getUiLayer()->getChildrenCount();
        town()->hudButtonDelegate(HUD_PAUSE);
        EXPECT_EQ(town()->getUiLayer()->getChildrenCount(), children);
    }
    popUpOpen = false;
    enter();
    const std::size_t children = town()->getUiLayer()->getChildrenCount();
    for (int other : { int(HUD_TOOL_BOX), int(HUD_WITHDRAW), int(HUD_INFO), int(HUD_SOCIAL_PAGE), 999 })
        town()->hudButtonDelegate(other);
    EXPECT_EQ(town()->getUiLayer()->getChildrenCount(), children);
    EXPECT_FALSE(popUpOpen);
}

TEST_F(KRAuthenticationSceneDataTest, EatingAndDrinkingSendTheirPropAndTheReplyFeedsTheBars)
{
    KRGameState::setBreadCountInBag(0);
    KRGameState::setWaterContainerCountInBag(0);
    enter();
    answerLast(kCatalogue);
    http->clear();
    town()->hudButtonDelegate(TOOL_BREAD);
    EXPECT_TRUE(showsMessage("You have 0 breads available!"));
    town()->getUiLayer()->removeChildByTag(POPUP_MESSAGE);
    town()->hudButtonDelegate(TOOL_WATER_CONTAINER);
    EXPECT_TRUE(showsMessage("You have 0 Water Container available!"));
    EXPECT_TRUE(sent().empty());
    town()->getUiLayer()->removeChildByTag(POPUP_MESSAGE);

    KRGameState::setBreadCountInBag(2);
    KRGameState::setWaterContainerCountInBag(1);
    town()->hudButtonDelegate(TOOL_BREAD);
    town()->hudButtonDelegate(TOOL_BREAD);
    ASSERT_EQ(sent(), std::vector<std::string> { "PUT /v1/tile-props" });
    EXPECT_EQ(http->requests().at(0).getBody(), R"({"index":"0","propId":"p-food","operationType":"1"})");
    EXPECT_TRUE(town()->isTilePropPending());
    EXPECT_EQ(plays(SOUND_BREAD), 1);
    answerLast(R"({"statusCode":200,"stats":{"progressBar":{"water":40.5,"health":90}}})");
    EXPECT_FALSE(town()->isTilePropPending());
    EXPECT_EQ(KRGameState::getBreadCountInBag(), 1);
    EXPECT_FLOAT_EQ(town()->getHudLayer()->getHealthPercentage(), 90);
    EXPECT_FLOAT_EQ(town()->getHudLayer()->getWaterPercentage(), 40.5f);

    // Drinking never costs bread; the reply's bag counts win.
    town()->hudButtonDelegate(TOOL_WATER_CONTAINER);
    EXPECT_EQ(http->requests().back().getBody(), R"({"index":"0","propId":"p-water","operationType":"1"})");
    answerLast(R"({"statusCode":200,"stats":{"progressBar":{"health":95}},)"
               R"("bagPackItems":[{"propId":"p-water","count":0},{"propId":"p-food"}]})");
    EXPECT_EQ(KRGameState::getBreadCountInBag(), 1);
    EXPECT_EQ(KRGameState::getWaterContainerCountInBag(), 0);

    // A failure lets the next press send again.
    town()->hudButtonDelegate(TOOL_BREAD);
    answerLast(R"({"statusCode":500,"msg":"Kitchen closed"})");
    EXPECT_FALSE(town()->isTilePropPending());
    EXPECT_TRUE(showsMessage("Kitchen closed"));
    const std::size_t before = http->requests().size();
    town()->getUiLayer()->removeChildByTag(POPUP_MESSAGE);
    town()->hudButtonDelegate(TOOL_BREAD);
    EXPECT_EQ(http->requests().size(), before + 1);
}

TEST_F(KRAuthenticationSceneDataTest, NothingIsEatenBeforeTheCatalogueOrWithoutTheAccount)
{
    KRGameState::setBreadCountInBag(3);
    enter();
    answerLast(kOk);
    http->clear();
    town()->hudButtonDelegate(TOOL_BREAD);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(town()->isTilePropPending());

    enter("short");
    MineDataManager::getInstance()->isPopUpOpen = false;
    town()->hudButtonDelegate(TOOL_BREAD);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(town()->isTilePropPending());
}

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
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    answerLast(stats);
    EXPECT_EQ(sent(), (std::vector<std::string> { kGameData, kStats }));
}

TEST_F(KRAuthenticationSceneDataTest, TheGameDataFillsTheCataloguesAndTheBackpacks)
{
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
    ASSERT_NE(dynamic_cast<KRTAndC*>(terms), nullptr);
    EXPECT_EQ(terms->getLocalZOrder(), 500);
    EXPECT_EQ(sent().back(), kStats);

    // A Glinters entry without its quantity leaves the rate.
    enter();
    answerLast(R"({"statusCode":200,"data":{"allItems":[{"_id":"a-g","name":"Glinters"}],"isTermsAccepted":true}})");
    EXPECT_FLOAT_EQ(KRGameState::getCoinToGlinterValue(), 12.5f);
    EXPECT_EQ(ui("KRTAndC"), nullptr);
}

TEST_F(KRAuthenticationSceneDataTest, TheUserStatsAreStoredKeyByKey)
{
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
    EXPECT_FLOAT_EQ(town()->getHudLayer()->getHealthPercentage(), 66);
    EXPECT_EQ(KRGameState::getBagPackId(), "bag-m");
    EXPECT_EQ(KRGameState::getBagPackType(), "Medium_Backpack");
    EXPECT_EQ(KRGameState::getBagMaxCapacity(), 45);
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
    KRGameState::setSmallBackpackId("bag-s");
    chainTo(R"({"statusCode":200,"data":{"tileItems":[{"_id":"t-gold","name":"Gold"}],)"
            R"("allItems":[{"_id":"a-pick","name":"Iron_Pick_1"},{"_id":"a-lantern","name":"Lantern"},)"
            R"({"_id":"bag-m","name":"Medium_Backpack","capacity":-40},)"
            R"({"_id":"bag-s","name":"Small_Backpack","capacity":-2147483648}],"streakDay":-3}})",
            R"({"statusCode":200,"stats":{"totalMinedTilesCount":-1,"totalDirtMinedCount":-2147483648,)"
            R"("totalRockMinedCount":-9,"bagPackItems":[{"propId":"a-pick","count":-2147483648},)"
            R"({"propId":"a-lantern","count":-3}],"rewards":[{"rewardId":"t-gold","count":-7}],)"
            R"("totalItems":[{"itemId":"a-lantern","count":-5}],"bagPackId":"bag-s"}})");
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
    chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{}})", kMinersReply);
    ASSERT_EQ(town()->getMiners().size(), 2u);
    EXPECT_EQ(town()->getMiners().at(0)->serverId, "m-gorvin");
    EXPECT_EQ(town()->getMiners().at(1)->serverName, "PELLAM");
    EXPECT_EQ(town()->getMiners().at(1)->hirePrice, 3000);
    EXPECT_FLOAT_EQ(town()->getMiners().at(1)->blocksPerHour, 20.25f);
    EXPECT_EQ(sent().back(), kHired);
}

TEST_F(KRAuthenticationSceneDataTest, ABagSwitchReplyOpensTheBackpackOnlyWhenItWasAsked)
{
    KRGameState::setMediumBackpackCapacity(45);
    KRGameState::setMediumBackpackId("bag-m");
    chainTo(R"({"statusCode":200,"data":{}})");
    town()->serverResponseCompletedWithData(REQ_UPDATE_USER_STATS, {});
    EXPECT_EQ(KRGameState::getBagPackType(), "0");

    town()->okButtonAction(POPUP_MEDIUM_BACKPACK);
    ASSERT_EQ(sent().back(), "PUT /v1/user-stats");
    answerLast(kOk);
    EXPECT_EQ(KRGameState::getBagPackType(), "Medium_Backpack");
    EXPECT_EQ(KRGameState::getBagMaxCapacity(), 45);
    EXPECT_TRUE(KRGameState::isBagChanged());
    bool backPack = false;
    for (eng::Node* child : town()->getUiLayer()->getChildren())
        backPack = backPack || (dynamic_cast<KRBackPack*>(child) && child->getLocalZOrder() == 10000);
    EXPECT_TRUE(backPack);
    EXPECT_FALSE(town()->isBagChangePending());

    // A reply of a tag the town does not read only takes the overlay down; so does a new mine's, less 1000 coins.
    KRGameState::setCoins(1500);
    KRActivityIndicator::startAnimating(town(), "");
    town()->serverResponseCompletedWithData(REQ_NEW_MINE, {});
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 500);
    KRActivityIndicator::startAnimating(town(), "");
    town()->serverResponseCompletedWithData(3, {});
    EXPECT_FALSE(isBusy(town()));
}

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
        const int64_t serverTime = end - c.leftMs - 1000;
        answerLast(hires(hire("m-gorvin", std::to_string(end / 1000), "hire-1"),
                         R"(,"serverTime":)" + std::to_string(serverTime)));
        ASSERT_EQ(town()->getHiredMiners().size(), 1u);
        EXPECT_EQ(town()->getHiredMiners().at(0)->hiredMinerId, "hire-1");
        EXPECT_EQ(town()->getHiredMiners().at(0)->endTime, end);
        const std::size_t before = http->requests().size();
        seconds(1.01f);
        EXPECT_EQ(town()->getServerTime(), serverTime + 1000);
        EXPECT_EQ(http->requests().size() > before, c.completes);
        if (c.completes) {
            EXPECT_EQ(sent().back(), kComplete);
            EXPECT_EQ(http->requests().back().getBody(), R"({"hiredMinerId": "hire-1"})");
            EXPECT_FALSE(town()->isScheduled(Town::kCountdownKey));
        }
    }
}

TEST_F(KRAuthenticationSceneDataTest, OneCompletionATickAndItsReplyAndFailure)
{
    chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{}})", kMinersReply);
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
    EXPECT_FALSE(town()->getHiredMiners().at(0)->isHired);
    EXPECT_FALSE(town()->isScheduled(Town::kCountdownKey));
    EXPECT_EQ(http->requests().size(), signedOut);
}

TEST_F(KRAuthenticationSceneDataTest, TheAccountPopupsButtonsBringTheirForms)
{
    struct Case {
        int button;
        AuthWindow form;
    };
    const Case cases[] {
        { 12999, AUTH_FORGOT_PASSWORD }, { 13000, AUTH_LOGIN },           { 13001, AUTH_FORGOT_PASSWORD },
        { 13002, AUTH_FORGOT_PASSWORD }, { 13003, AUTH_FORGOT_PASSWORD }, { 13004, AUTH_FORGOT_PASSWORD },
        { 13005, AUTH_SIGN_UP },         { 13006, AUTH_RESET_PASSWORD },  { 13007, AUTH_FORGOT_PASSWORD },
    };
    enter("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        town()->buttonCalled(c.button);
        frames(1);
        int forms = 0;
        for (eng::Node* child : town()->getUiLayer()->getChildren())
            forms += child->getTag() == Town::TAG_LOGIN_POPUP;
        EXPECT_EQ(forms, 1);
        ASSERT_NE(loginForm(), nullptr);
        EXPECT_EQ(loginForm()->getWindow(), c.form);
        EXPECT_EQ(loginForm()->getPosition(), eng::Vec2(0, 0));
        EXPECT_EQ(loginForm()->getLocalZOrder(), 500);
    }
}

TEST_F(KRAuthenticationSceneDataTest, ALogoutLeavesTheTownOnTheLoginForm)
{
    enter();
    answerLast(kOk);
    MineDataManager::getInstance()->isPopUpOpen = false;
    town()->hudButtonDelegate(HUD_PAUSE);
    ASSERT_NE(ui(Town::kPauseScreenName), nullptr);
    const int swipes = plays(SOUND_POPUP_SWIPE);
    KRGameState::setMineExited(true);
    town()->settingButtonCallback(SETTINGS_LOGOUT);
    frames(2);
    EXPECT_FALSE(KRGameState::isMineExited());
    EXPECT_EQ(ui(Town::kPauseScreenName), nullptr);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), "");
    ASSERT_NE(loginForm(), nullptr);
    EXPECT_EQ(loginForm()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(plays(SOUND_POPUP_SWIPE), swipes);
    // The pause screen took the flag down as it went; the login form leaves it as it is.
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    // Other codes change nothing.
    town()->settingButtonCallback(1);
    EXPECT_NE(loginForm(), nullptr);
}

TEST_F(KRAuthenticationSceneDataTest, ACancelledBagSwitchSlidesAwayDeafToItsButtons)
{
    enter();
    answerLast(kOk);
    http->clear();
    // Held here: the test looks at it after it has removed itself.
    eng::RefPtr<KRPopUp> question(KRPopUp::showPopUpWith("Message", Town::kSmallBagQuestion, true,
                                                         POPUP_SMALL_BACKPACK, "Ok", "Cancel"));
    question->setPopUpDelegate(town());
    town()->getUiLayer()->addChild(question.get(), 10001);
    frames(30);
    town()->cancelButtonAction(POPUP_SMALL_BACKPACK);
    frames(1);
    tap(find(question.get(), TAG_POPUP_OK));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(ui(POPUP_SMALL_BACKPACK), nullptr);
    EXPECT_NE(question->getParent(), nullptr);
    seconds(1.1f);
    EXPECT_EQ(question->getParent(), nullptr);
    EXPECT_FLOAT_EQ(question->getPositionX(), towntest::kWinWidth);
}

TEST_F(KRAuthenticationSceneDataTest, TheHireBoardAndMapReportBack)
{
    chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{}})", kMinersReply);
    answerLast(hires(""));
    const std::size_t before = http->requests().size();
    KRGameState::setCoins(77);
    town()->hireMinerButtonCallback(POPUP_RESULT_UPDATED);
    EXPECT_EQ(http->requests().size(), before);
    EXPECT_TRUE(showsText(town()->getHudLayer(), "77"));
    town()->mapButtonCallback(POPUP_RESULT_CLOSED);
    EXPECT_EQ(sent().back(), kHired);
    EXPECT_EQ(http->requests().size(), before + 1);

    KRGameState::setCoins(88);
    town()->updateHudLayerCoins();
    EXPECT_TRUE(showsText(town()->getHudLayer(), "88"));
}

} // namespace

namespace {

TEST_F(KRAuthenticationSceneDataTest, ASecondSignInWhileHiresRunRebuildsBothListsCleanly)
{
    chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{}})", kMinersReply);
    answerLast(hires(hire("m-gorvin", "1800000000", "h1")));
    ASSERT_EQ(town()->getHiredMiners().size(), 1u);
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
    EXPECT_EQ(town()->getHiredMiners().at(0), town()->getMiners().at(1));
    // The catalogues were appended a second time.
    EXPECT_EQ(sent().front(), kGameData);
}

} // namespace

namespace {

TEST_F(KRAuthenticationSceneDataTest, TheSettingsScreensLogoutOverThePauseScreenEndsOnTheLoginForm)
{
    ScreenFactories::setSettingsFactory([](KRSettingsScreenDelegate* delegate) -> BaseLayer* {
        KRSettingsScreen* screen = KRSettingsScreen::createScreen();
        if (screen)
            screen->settingsScreenDelegate = delegate;
        return screen;
    });
    enter();
    answerLast(kOk);
    MineDataManager::getInstance()->isPopUpOpen = false;
    town()->hudButtonDelegate(HUD_PAUSE);
    frames(30);
    tap(find(ui(Town::kPauseScreenName), 8000003));
    frames(30);
    eng::Node* logout = find(ui(Town::kPauseScreenName), SETTINGS_LOGOUT);
    ASSERT_NE(logout, nullptr);
    tap(logout);
    frames(2);
    EXPECT_EQ(ui(Town::kPauseScreenName), nullptr);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), "");
    ASSERT_NE(loginForm(), nullptr);
    EXPECT_EQ(loginForm()->getWindow(), AUTH_LOGIN);
}

} // namespace

namespace {

TEST_F(KRAuthenticationSceneDataTest, AnAnswerRemovesThePopupThatWasAnswered)
{
    enter();
    answerLast(R"({"statusCode":400,"msg":"First"})");
    town()->serverListenerResponseFaliure(REQ_GET_USER_STATS, "Second");
    frames(30);
    tap(find(ui(POPUP_MESSAGE), TAG_POPUP_OK));
    // The first message, under the second, is still there; the second is gone.
    ASSERT_NE(ui(POPUP_MESSAGE), nullptr);
    EXPECT_TRUE(showsText(ui(POPUP_MESSAGE), "First"));
    EXPECT_FALSE(showsText(town()->getUiLayer(), "Second"));
}

} // namespace
