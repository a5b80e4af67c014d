/*
 * Presses the street's buttons in a running town and checks what each one opens, plays and sends:
 * the bags at the caravan, the shop door, the job board and the drill. What a button does depends
 * on where the miner stands, on the shared game state, on the sign-in and on the flag that says a
 * popup is open. Tests therefore set the game state first, then enter the town and stand the miner
 * at a place, then tap. Opened screens and popups are looked for in the town's UI layer, while the
 * drill's question hangs on the drill button itself.
 */
#include "TownSceneFixture.h"

#include "game/town/KRHireMiner.h"
#include "game/town/KRMap.h"

#include "game/shop/KRBackPack.h"
#include "game/shop/KRShop.h"

#include "game/core/KRPopUp.h"
#include "game/core/MineDataManager.h"

#include "engine/ui/Button.h"

namespace {

using towntest::kSignedIn;
using towntest::kWinWidth;
using Town = KRAuthenticationScene;

// Puts the miner in front of a button and finds the nodes that the button brings up. The lookups
// go through the current town each time, so they must not be used once the scene has been
// replaced.
class KRAuthenticationSceneButtonsTest : public towntest::TownSceneFixture {
protected:
    // A signed-in town whose first game-data request is answered, the miner at that x.
    void enterAt(float x, const std::string& token = kSignedIn)
    {
        // Cleared before entering so that request 0 is the new town's own, and again afterwards so
        // that sent() lists just what the test's buttons cause. The reply has no data, which ends
        // the loading chain after one request. A town entered without a valid sign-in may have
        // sent nothing, hence the check.
        http->clear();
        enter(token);
        if (!http->requests().empty())
            answer(0, R"({"statusCode":200})");
        http->clear();
        standAt(x);
    }
    void atCaravan() { enterAt(0.4f * kWinWidth); }
    void atShop() { enterAt(0.8f * kWinWidth); }
    // 1.2 window widths lies beyond the first screenful of the street.
    void atBoard() { enterAt(1.2f * kWinWidth); }

    static eng::Button* bag(int tag) { return dynamic_cast<eng::Button*>(onStreet(Town::kCaravanName, tag)); }
    static eng::Node* drill() { return onStreet(Town::kShopName, Town::TAG_DRILL_MINE); }
    static eng::Node* drillPart(int tag) { return drill()->getChildByTag(tag); }
    static eng::Node* drillAnswer(int tag) { return find(drillPart(Town::TAG_DRILL_POPUP), tag); }
    static eng::Node* ui(int tag) { return town()->getUiLayer()->getChildByTag(tag); }
    template <class T>
    static T* uiChild()
    {
        // Gives the first child of that type and would not notice a second one; a test that cares
        // about duplicates has to count for itself.
        for (eng::Node* child : town()->getUiLayer()->getChildren())
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        return nullptr;
    }
    // Asks for the popup's layer order as well as its text, so a message placed at another depth
    // does not count as shown.
    static bool showsMessage(const std::string& text)
    {
        eng::Node* message = ui(POPUP_MESSAGE);
        return message && message->getLocalZOrder() == Z_POPUP && showsText(message, text);
    }
};

// The button of the bag in use opens the backpack; the button of the other bag asks whether to
// change. With "0" neither bag is in use, so both buttons ask.
TEST_F(KRAuthenticationSceneButtonsTest, ABagButtonOpensTheBagInUseOrAsksToChangeIt)
{
    struct Case {
        std::string equipped;
        int button;
        bool opensBackPack;
    };
    const Case cases[] {
        { "Small_Backpack", Town::TAG_SMALL_BAG, true },   { "Small_Backpack", Town::TAG_MEDIUM_BAG, false },
        { "Medium_Backpack", Town::TAG_MEDIUM_BAG, true }, { "Medium_Backpack", Town::TAG_SMALL_BAG, false },
        { "0", Town::TAG_SMALL_BAG, false },               { "0", Town::TAG_MEDIUM_BAG, false },
    };
    // A bag with a count of 0 has a disabled button, so the medium one needs at least one.
    KRGameState::setMediumBackpackCount(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equipped + " " + std::to_string(c.button));
        KRGameState::setBagPackType(c.equipped);
        atCaravan();
        // The recorded sounds add up over the cases, so each case compares with the count just
        // before its tap.
        const int clicks = plays(SOUND_BUTTON_CLICK);
        tap(bag(c.button));
        EXPECT_EQ(plays(SOUND_BUTTON_CLICK), clicks + 1);
        KRBackPack* backPack = uiChild<KRBackPack>();
        EXPECT_EQ(backPack != nullptr, c.opensBackPack);
        if (backPack) {
            EXPECT_EQ(backPack->getLocalZOrder(), Town::kScreenZ);
            continue;
        }
        const bool small = c.button == Town::TAG_SMALL_BAG;
        eng::Node* question = ui(small ? POPUP_SMALL_BACKPACK : POPUP_MEDIUM_BACKPACK);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getLocalZOrder(), 10001);
        EXPECT_TRUE(showsText(question, small ? Town::kSmallBagQuestion : Town::kMediumBagQuestion));
    }
}

// The finger goes down on the button and then leaves it, and the backpack opens as it would after
// a normal tap.
TEST_F(KRAuthenticationSceneButtonsTest, ASlideOffABagButtonActsLikeARelease)
{
    KRGameState::setBagPackType("Small_Backpack");
    atCaravan();
    press(bag(Town::TAG_SMALL_BAG));
    slideOff(bag(Town::TAG_SMALL_BAG));
    EXPECT_NE(uiChild<KRBackPack>(), nullptr);
}

TEST_F(KRAuthenticationSceneButtonsTest, ABagButtonHeldWhileTheTownIsReplacedOpensNothingOnTheLeavingTown)
{
    KRGameState::setBagPackType("Small_Backpack");
    atCaravan();
    // The scene change lets go of the town and its nodes. These references keep both alive, so the
    // test can still look at the UI layer of the town that left.
    eng::RefPtr<KRAuthenticationScene> leaving = town();
    eng::RefPtr<eng::Node> button = bag(Town::TAG_SMALL_BAG);
    // Taken while the button is still on the running scene; the finger is lifted at this same
    // point after the change.
    const eng::Vec2 at = centreOf(button);
    press(button);
    director().replaceScene(eng::Scene::create());
    frames(1);
    ASSERT_EQ(town(), nullptr);
    touches().touchEnded(1, at);
    frames(1);
    // The cancel the scene change gave the button is no release.
    for (eng::Node* child : leaving->getUiLayer()->getChildren())
        EXPECT_EQ(dynamic_cast<KRBackPack*>(child), nullptr);
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
}

// A count of 0 dims the button to 150 and disables it, so the tap gives neither a click nor a
// question. With a count of 2 the other button is enabled, at an opacity of 225.
TEST_F(KRAuthenticationSceneButtonsTest, ABagThePlayerOwnsNoneOfIsDimmedAndInert)
{
    KRGameState::setSmallBackpackCount(0);
    KRGameState::setMediumBackpackCount(2);
    atCaravan();
    EXPECT_EQ(bag(Town::TAG_SMALL_BAG)->getOpacity(), 150);
    EXPECT_FALSE(bag(Town::TAG_SMALL_BAG)->isEnabled());
    EXPECT_EQ(bag(Town::TAG_MEDIUM_BAG)->getOpacity(), 225);
    EXPECT_TRUE(bag(Town::TAG_MEDIUM_BAG)->isEnabled());
    tap(bag(Town::TAG_SMALL_BAG));
    EXPECT_EQ(ui(POPUP_SMALL_BACKPACK), nullptr);
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 0);
}

TEST_F(KRAuthenticationSceneButtonsTest, TheBagSwitchSendsTheEscapedIdOnlyWhenSignedIn)
{
    // The id holds a quote and a backslash, the two characters that would break the JSON string.
    // small"bag\1 has to go out as small\"bag\\1.
    KRGameState::setSmallBackpackId(R"(small"bag\1)");
    KRGameState::setSmallBackpackCapacity(30);
    atCaravan();
    town()->okButtonAction(POPUP_SMALL_BACKPACK);
    ASSERT_EQ(sent(), std::vector<std::string> { "PUT /v1/user-stats" });
    EXPECT_EQ(http->requests().at(0).getBody(), R"({"bagPackId":"small\"bag\\1"})");
    EXPECT_TRUE(town()->isBagChangePending());
    // The switch runs without the busy overlay, so the player can go on using the town meanwhile.
    EXPECT_FALSE(isBusy(town()));

    // A token as short as this does not count as a sign-in: the switch is neither sent nor marked
    // as pending.
    enterAt(0.4f * kWinWidth, "short");
    MineDataManager::getInstance()->isPopUpOpen = false;
    town()->okButtonAction(POPUP_MEDIUM_BACKPACK);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(town()->isBagChangePending());
}

// Starts with 2 loaves in the small bag, 5 in store and a capacity of 25. The switch empties the
// bag into the store, so it ends with 0 in the bag, 5 + 2 = 7 in store and the medium bag's 50.
TEST_F(KRAuthenticationSceneButtonsTest, ABagSwitchReplyOverAnOpenBackpackLeavesOneBackpackWithTheNewBag)
{
    KRGameState::setBagPackType("Small_Backpack");
    KRGameState::setBagMaxCapacity(25);
    KRGameState::setMediumBackpackCount(1);
    KRGameState::setMediumBackpackCapacity(50);
    KRGameState::setBreadCountInBag(2);
    KRGameState::setBreadCount(5);
    atCaravan();
    // The switch is on its way when the player opens the bag still in use.
    town()->okButtonAction(POPUP_MEDIUM_BACKPACK);
    tap(bag(Town::TAG_SMALL_BAG));
    ASSERT_EQ(sent(), (std::vector<std::string> { "PUT /v1/user-stats", "GET /v1/game-data?props=true" }));
    const std::string kFoodProp = R"({"statusCode":200,"data":{"props":[{"name":"Food","_id":"p-food"}]}})";
    // Answered before the switch, because the bag update checked below has to name the food by its
    // id, and p-food is known from this reply alone.
    answer(1, kFoodProp);
    answer(0, R"({"statusCode":200})");

    // All backpacks are collected, since the fault to catch is a second one opened by the reply on
    // top of the first.
    std::vector<KRBackPack*> open;
    for (eng::Node* child : town()->getUiLayer()->getChildren())
        if (auto* backPack = dynamic_cast<KRBackPack*>(child))
            open.push_back(backPack);
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(sent().back(), "PUT /v1/bagpack-item");
    // The bag's food is written back as 0, which is how the server learns that the loaves have
    // left the bag.
    EXPECT_EQ(http->requests().back().getBody(), R"({"bagPackItems":[{"propId":"p-food", "count":0}] })");
    answer(http->requests().size() - 1, R"({"statusCode":200})");
    ASSERT_EQ(sent().at(http->requests().size() - 2), "GET /v1/game-data?props=true");
    answer(http->requests().size() - 2, kFoodProp);
    frames(60);
    tap(find(open.front(), KRBackPack::TAG_CLOSE_BUTTON));

    EXPECT_EQ(uiChild<KRBackPack>(), nullptr);
    EXPECT_EQ(KRGameState::getBreadCountInBag(), 0);
    EXPECT_EQ(KRGameState::getBreadCount(), 7);
    EXPECT_EQ(KRGameState::getBagMaxCapacity(), 50);
    EXPECT_EQ(KRGameState::getBagPackType(), "Medium_Backpack");
}

TEST_F(KRAuthenticationSceneButtonsTest, TheShopOpensOverTheUiLayer)
{
    atShop();
    // This local name hides the fixture's enter() for the rest of the test.
    eng::Node* enter = onStreet(Town::kShopName, Town::TAG_ENTER_SHOP);
    ASSERT_TRUE(enter->isVisible());
    tap(enter);
    EXPECT_EQ(plays(SOUND_DOOR_OPEN), 1);
    KRShop* shop = uiChild<KRShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 10000);
}

TEST_F(KRAuthenticationSceneButtonsTest, TheJobBoardAnswersOnlyNearByAndOpensAtTwoThousandTiles)
{
    // Well above the 2000 needed, so that distance alone can be what keeps the board silent.
    KRGameState::setMinedTilesCount(5000);
    enterAt(0.5f * kWinWidth);
    eng::Node* board = street(Town::kJobBoardName);
    // Scrolled into view but out of the miner's reach.
    town()->getWorldLayer()->setPositionX(-0.6f * kWinWidth);
    frames(1);
    tap(board->getChildByName(Town::kHireButtonName));
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 0);
    EXPECT_EQ(ui(POPUP_MESSAGE), nullptr);

    // The two sides of the limit: 1999 brings the closed message, 2000 opens the screens.
    for (int mined : { 1999, 2000 }) {
        SCOPED_TRACE(mined);
        KRGameState::setMinedTilesCount(mined);
        atBoard();
        ASSERT_TRUE(town()->isNearTheJobBoard());
        const int clicks = plays(SOUND_BUTTON_CLICK);
        tap(street(Town::kJobBoardName)->getChildByName(Town::kHireButtonName));
        EXPECT_EQ(showsMessage(Town::kBoardClosedText), mined < 2000);
        KRHireMiner* hireBoard = uiChild<KRHireMiner>();
        EXPECT_EQ(hireBoard != nullptr, mined >= 2000);
        if (hireBoard) {
            EXPECT_EQ(hireBoard->getLocalZOrder(), Town::kScreenZ);
            // Taken away, like the message below, so that the next tap reaches the map button and
            // not something lying over it.
            hireBoard->removeFromParent();
        }
        town()->getUiLayer()->removeChildByTag(POPUP_MESSAGE);
        frames(1);
        tap(street(Town::kJobBoardName)->getChildByName(Town::kMapButtonName));
        EXPECT_EQ(showsMessage(Town::kBoardClosedText), mined < 2000);
        KRMap* map = uiChild<KRMap>();
        EXPECT_EQ(map != nullptr, mined >= 2000);
        if (map) {
            EXPECT_EQ(map->getLocalZOrder(), Town::kScreenZ);
        }
        // One click for each of the two buttons, whether the board refused or opened.
        EXPECT_EQ(plays(SOUND_BUTTON_CLICK), clicks + 2);
    }
}

// The question consists of a panel and a blocker, both children of the drill button. The blocker
// is invisible, five times enlarged and at global order 1000, so it takes the touches meant for
// whatever lies below; the panel at 1001 stays above it and can be answered.
TEST_F(KRAuthenticationSceneButtonsTest, TheDrillButtonTogglesItsQuestionAboveEverything)
{
    atShop();
    ASSERT_TRUE(drill()->isVisible());
    tap(drill());
    EXPECT_EQ(plays(SOUND_POPUP_SWIPE), 1);
    eng::Node* panel = drillPart(Town::TAG_DRILL_POPUP);
    eng::Node* blocker = drillPart(Town::TAG_DRILL_BLOCKER);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(blocker, nullptr);
    EXPECT_FLOAT_EQ(blocker->getGlobalZOrder(), 1000);
    EXPECT_EQ(blocker->getOpacity(), 0);
    EXPECT_FLOAT_EQ(blocker->getScale(), 5);
    EXPECT_FLOAT_EQ(panel->getGlobalZOrder(), 1001);
    // Anchored at its upper right corner, the panel grows to the left and downwards.
    EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2(1, 1));
    // Each child is checked on its own: one left at a lower global order would sort beneath the
    // blocker, whatever its parent's order is.
    for (eng::Node* child : panel->getChildren())
        EXPECT_FLOAT_EQ(child->getGlobalZOrder(), 1001);
    EXPECT_TRUE(showsText(panel, Town::kDrillWarningText));
    EXPECT_TRUE(showsText(panel, Town::kDrillQuestionText));
    // The panel grows to twice the drill button's width.
    seconds(1.1f);
    // The bounding box includes the scale, which the content size leaves out, so it shows the size
    // the panel has grown to.
    EXPECT_NEAR(panel->getBoundingBox().size.width, 2 * drill()->getContentSize().width, 1e-2);

    // The blocker lies over the drill button: a second press lands on it and closes the question too.
    tap(drill());
    EXPECT_EQ(plays(SOUND_POPUP_SWIPE), 2);
    EXPECT_EQ(drillPart(Town::TAG_DRILL_POPUP), nullptr);
    EXPECT_EQ(drillPart(Town::TAG_DRILL_BLOCKER), nullptr);

    // No closes it and sends nothing.
    tap(drill());
    // Waits until the panel has grown, so that the tap meets the answer at its final place.
    seconds(1.1f);
    tap(drillAnswer(Town::TAG_DRILL_NO));
    EXPECT_EQ(drillPart(Town::TAG_DRILL_POPUP), nullptr);
    EXPECT_TRUE(sent().empty());

    // A popup's flag holds the drill button.
    MineDataManager::getInstance()->isPopUpOpen = true;
    tap(drill());
    EXPECT_EQ(drillPart(Town::TAG_DRILL_POPUP), nullptr);
}

// The price of 1000 is inclusive: 999.99 brings the message about missing coins, 1000 sends the
// request. With a token that is no sign-in the question just closes, with neither a message nor a
// request.
TEST_F(KRAuthenticationSceneButtonsTest, YesDrillsANewMineForAThousandCoinsWhenSignedIn)
{
    struct Case {
        float coins;
        std::string token;
        bool sends;
        bool refused;
    };
    const Case cases[] {
        { 999.99f, kSignedIn, false, true },
        { 1000.0f, kSignedIn, true, false },
        { 1000.0f, "short", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " " << c.token);
        KRGameState::setCoins(c.coins);
        enterAt(0.8f * kWinWidth, c.token);
        // The drill button ignores taps while this flag is up, so each case starts with it down.
        MineDataManager::getInstance()->isPopUpOpen = false;
        tap(drill());
        seconds(1.1f);
        tap(drillAnswer(Town::TAG_DRILL_YES));
        EXPECT_EQ(drillPart(Town::TAG_DRILL_POPUP), nullptr);
        EXPECT_EQ(showsMessage(Town::kNoCoinsForMineText), c.refused);
        EXPECT_EQ(isBusy(town()), c.sends);
        if (c.sends) {
            ASSERT_EQ(sent(), std::vector<std::string> { "POST /v2/new_mine" });
            // The request carries no body, so the price is not part of it.
            EXPECT_EQ(http->requests().at(0).getBody(), "");
            // The town has made itself the receiver, which it needs to be for the reply to reach
            // it.
            EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), town());
        } else {
            EXPECT_TRUE(sent().empty());
        }
    }
}

} // namespace
