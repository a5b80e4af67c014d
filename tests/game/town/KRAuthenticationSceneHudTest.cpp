/*
 * Sends HUD button ids to the town scene and checks the outcome: some open a screen in the UI
 * layer, bread and water go through a server request, and the rest do nothing. Calls go straight
 * to hudButtonDelegate, and the results are read from the UI layer's children, the recorded
 * requests and the popup flag. That flag lives in a singleton and outlasts a scene, so the tests
 * clear it by hand where it would block a press.
 */
#include "TownRepliesFixture.h"

namespace {

using namespace towntest;
using Town = KRAuthenticationScene;
using KRAuthenticationSceneHudTest = TownRepliesFixture;

TEST_F(KRAuthenticationSceneHudTest, TheHudsButtonsOpenTheirScreensOverTheUiLayer)
{
    struct Case {
        int id;
        const char* name;
        // The class is checked as well as the name, because HUD_CREDITS and HUD_CRYPTO_MINING both
        // use "creditsInfoPopUp" for different screens.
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
        // The dispatcher drops presses while this flag is on, so it has to be off before the press
        // under test.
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
    // The casts make the list one element type, which a braced list in a range-for needs. None of
    // these ids may add a child or raise the flag.
    for (int other : { int(HUD_TOOL_BOX), int(HUD_WITHDRAW), int(HUD_INFO), int(HUD_SOCIAL_PAGE), 999 })
        town()->hudButtonDelegate(other);
    EXPECT_EQ(town()->getUiLayer()->getChildrenCount(), children);
    EXPECT_FALSE(popUpOpen);
}

TEST_F(KRAuthenticationSceneHudTest, EatingAndDrinkingSendTheirPropAndTheReplyFeedsTheBars)
{
    KRGameState::setBreadCountInBag(0);
    KRGameState::setWaterContainerCountInBag(0);
    enter();
    answerLast(kCatalogue);
    // Forgets the entry requests, so that sent() below holds only what the buttons send.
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
    // The bag still has bread for this second press, so the single request and single sound show
    // that a pending prop blocks it.
    town()->hudButtonDelegate(TOOL_BREAD);
    ASSERT_EQ(sent(), std::vector<std::string> { "PUT /v1/tile-props" });
    EXPECT_EQ(http->requests().at(0).getBody(), R"({"index":"0","propId":"p-food","operationType":"1"})");
    EXPECT_TRUE(town()->isTilePropPending());
    EXPECT_EQ(plays(SOUND_BREAD), 1);
    answerLast(R"({"statusCode":200,"stats":{"progressBar":{"water":40.5,"health":90}}})");
    EXPECT_FALSE(town()->isTilePropPending());
    // The reply carries no bag counts, so the step from 2 to 1 is the town's own doing.
    EXPECT_EQ(KRGameState::getBreadCountInBag(), 1);
    EXPECT_FLOAT_EQ(town()->getHudLayer()->getHealthPercentage(), 90);
    EXPECT_FLOAT_EQ(town()->getHudLayer()->getWaterPercentage(), 40.5f);

    // Drinking never costs bread; the reply's bag counts win.
    town()->hudButtonDelegate(TOOL_WATER_CONTAINER);
    EXPECT_EQ(http->requests().back().getBody(), R"({"index":"0","propId":"p-water","operationType":"1"})");
    answerLast(R"({"statusCode":200,"stats":{"progressBar":{"health":95}},)"
               R"("bagPackItems":[{"propId":"p-water","count":0},{"propId":"p-food"}]})");
    // The p-food entry has no count and leaves the stored 1 alone, while the p-water count of 0 is
    // taken over.
    EXPECT_EQ(KRGameState::getBreadCountInBag(), 1);
    EXPECT_EQ(KRGameState::getWaterContainerCountInBag(), 0);

    // A failure lets the next press send again.
    town()->hudButtonDelegate(TOOL_BREAD);
    answerLast(R"({"statusCode":500,"msg":"Kitchen closed"})");
    EXPECT_FALSE(town()->isTilePropPending());
    EXPECT_TRUE(showsMessage("Kitchen closed"));
    const std::size_t before = http->requests().size();
    town()->getUiLayer()->removeChildByTag(POPUP_MESSAGE);
    // One bread was left before the failure. An empty bag would only show a message, so a request
    // here means the failed try did not use it up.
    town()->hudButtonDelegate(TOOL_BREAD);
    EXPECT_EQ(http->requests().size(), before + 1);
}

TEST_F(KRAuthenticationSceneHudTest, NothingIsEatenBeforeTheCatalogueOrWithoutTheAccount)
{
    // A stocked bag rules out the empty-bag message as the reason why nothing is sent.
    KRGameState::setBreadCountInBag(3);
    enter();
    answerLast(kOk);
    http->clear();
    town()->hudButtonDelegate(TOOL_BREAD);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(town()->isTilePropPending());

    // Without an account the entry puts up the sign-in popup and raises the flag. It is cleared
    // next so that the press gets past the popup check and meets the account check.
    enter("short");
    MineDataManager::getInstance()->isPopUpOpen = false;
    town()->hudButtonDelegate(TOOL_BREAD);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(town()->isTilePropPending());
}

} // namespace
