/*
 * Moves items between the bag and the caravan through the popup's two tables and compares the
 * counts in KRGameState, the records in the static bagItemsVector, the labels and the request
 * bodies. Opening while signed in asks for the prop list; Done sends the marked records, and Close
 * or a failed save puts the counts back. If the bag-changed flag is set, opening also sends a
 * second request that empties the bag once it is answered. The popup takes its starting state when
 * it is created, so tests set counts and flags before open().
 */
#include "ShopFixture.h"

#include "game/shop/KRBackPack.h"
#include "game/shop/KRBackPackCell.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/PopupResult.h"

#include "engine/scene/Layer.h"
#include "engine/ui/Label.h"

namespace {

using S = KRGameState;

// Seven entries, of which six become records. The quotes inside the lantern's id check that ids
// are escaped again when they are put into a request body.
const std::string kProps = R"({"statusCode":200,"data":{"props":[
    {"name":"Food","_id":"p-food"},
    {"name":"Iron_Pick_1","_id":"p-pick"},
    {"name":"Ladder_1","_id":"p-ladder"},
    {"name":"Lantern","_id":"p-\"lantern\""},
    {"name":"Mystery","_id":"p-mystery"},
    {"name":"Dynamite","_id":"p-dynamite"},
    {"name":"Drinking_Water","_id":"p-water"}
]}})";
const std::string kSaved = R"({"statusCode":200})";

// Rows of the fixed list and of kProps alike.
constexpr long kBread = 0;
// Picks are counted in hits, 30 to a full pick, while the other items here are counted in pieces.
constexpr long kPick = 1;
constexpr long kLadder = 2;
constexpr long kLantern = 3;

class KRBackPackTest : public shoptest::ShopFixture {
protected:
    // bagItemsVector is static and outlives the popup, so it is cleared before and after each
    // test. Records left by one test would otherwise change what the next one sends.
    KRBackPackTest()
    {
        KRBackPack::bagItemsVector.clear();
        townUi = eng::Layer::create();
        scene->addChild(townUi);
    }
    ~KRBackPackTest() override { KRBackPack::bagItemsVector.clear(); }

    void open()
    {
        // Kept at once, because Close and a successful save remove the popup from its parent while
        // tests go on reading it.
        popup = keep(KRBackPack::showShopPopup());
        ASSERT_NE(popup, nullptr);
        popup->backPackDelegate(&town);
        townUi->addChild(popup, Z_POPUP);
        settle();
    }
    // Opened, signed in, with the server's prop list in place.
    void openWithProps()
    {
        open();
        // One request means the list alone. With the bag-changed flag set there are two, so those
        // tests call open() and answer by hand.
        ASSERT_EQ(requestCount(), 1u);
        answer(0, kProps);
    }

    KRBackPackCell* cell(eng::TableView* table, long row) const
    {
        return dynamic_cast<KRBackPackCell*>(table->cellAtIndex(row));
    }
    eng::Button* itemButton(eng::TableView* table, long row) const
    {
        KRBackPackCell* shown = cell(table, row);
        return shown ? shown->getChildByTag<eng::Button>(KRBackPackCell::TAG_ITEM_BUTTON) : nullptr;
    }
    std::string shownCount(eng::TableView* table, long row) const
    {
        eng::Button* button = itemButton(table, row);
        auto* label = button ? button->getChildByName<eng::Label>(KRBackPackCell::kCountName) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // A release on the item's button, as the touch would end it.
    void release(eng::TableView* table, long row)
    {
        // Calls the cell's callback directly, so neither the hit test nor the button's enabled
        // state stands in the way. This lets tests try a move that the screen would not offer.
        KRBackPackCell* shown = cell(table, row);
        ASSERT_NE(shown, nullptr);
        shown->buttonCallback(itemButton(table, row), eng::Widget::TouchEventType::ENDED);
    }
    // An item goes into the bag by a tap in the caravan's table, and out of it by a tap in the
    // bag's.
    void intoBag(long row) { release(popup->getCaravanTable(), row); }
    void outOfBag(long row) { release(popup->getBagTable(), row); }
    std::string countLabel() const
    {
        auto* label = find<eng::Label>(popup, KRBackPack::TAG_COUNT_LABEL);
        return label ? label->getString() : "<none>";
    }
    void pressDone() { tap(popup, KRBackPack::TAG_DONE); }
    const structBagItem& record(const std::string& name) const
    {
        for (const structBagItem& item : KRBackPack::bagItemsVector)
            if (item.name == name)
                return item;
        // Static because the function returns a reference, and ADD_FAILURE does not stop it. The
        // caller then reads an empty record instead of a dead one.
        static const structBagItem none;
        ADD_FAILURE() << name << " has no record";
        return none;
    }

    eng::Layer* townUi { nullptr };
    KRBackPack* popup { nullptr };
};

TEST_F(KRBackPackTest, TwoHorizontalTablesShowTheBagAndTheCaravanCounts)
{
    S::setLanternCountInBag(2);
    S::setAxeCountInBag(45);
    S::setAxeCount(10);
    // A wrong total on purpose: opening must replace it with a count of its own.
    S::setInBagItemCount(99);
    logOut();
    open();
    EXPECT_EQ(requestCount(), 0u);
    // Created with the total counted afresh: two lanterns and two picks.
    EXPECT_EQ(S::getInBagItemCount(), 4);
    EXPECT_EQ(countLabel(), "4/25");
    EXPECT_TRUE(showsText(popup, "You can add 25 items in your bag!"));
    EXPECT_TRUE(showsText(popup, "Tap to remove from bag!"));
    EXPECT_TRUE(showsText(popup, "Tap to add in bag!"));

    eng::TableView* bag = popup->getBagTable();
    eng::TableView* caravan = popup->getCaravanTable();
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(caravan, nullptr);
    EXPECT_EQ(bag->getTag(), KRBackPack::TAG_BAG_TABLE);
    EXPECT_EQ(caravan->getTag(), KRBackPack::TAG_CARAVAN_TABLE);
    for (eng::TableView* table : { bag, caravan }) {
        EXPECT_EQ(table->getDirection(), eng::ScrollView::Direction::HORIZONTAL);
        // Signed out there is no list from the server, so the six rows come from the popup's fixed
        // list.
        EXPECT_EQ(table->getNumberOfCells(), 6);
    }
    EXPECT_EQ(popup->getItemList().at(kBread)->itemType, SHOP_ITEM_BREAD);
    EXPECT_EQ(popup->getItemList().at(kLantern)->itemType, SHOP_ITEM_LANTERN);
    // 45 hits are two picks in the bag; 10 hits one pick in the caravan.
    EXPECT_EQ(shownCount(bag, kPick), "2");
    EXPECT_EQ(shownCount(caravan, kPick), "1");
    EXPECT_EQ(shownCount(bag, kLantern), "2");
    EXPECT_EQ(shownCount(bag, kBread), "0");
    // A count of zero disables the button on that side; the lanterns beside it can still be
    // tapped.
    EXPECT_FALSE(itemButton(bag, kBread)->isEnabled());
    EXPECT_TRUE(itemButton(bag, kLantern)->isEnabled());
    EXPECT_EQ(itemButton(bag, kLantern)->getName(), "bagItem");
    EXPECT_EQ(itemButton(caravan, kLantern)->getName(), "caravanItem");
}

TEST_F(KRBackPackTest, TheServersPropListTiesTheItemsToTheirIds)
{
    openWithProps();
    ASSERT_EQ(request(0).getMethod(), eng::HttpMethod::Get);
    EXPECT_EQ(request(0).getUrl(), servertest::kServerUrl + "/v1/game-data?props=true");
    EXPECT_FALSE(isBusy(popup));
    ASSERT_EQ(KRBackPack::bagItemsVector.size(), 6u);
    EXPECT_EQ(KRBackPack::bagItemsVector[3].propId, "p-\"lantern\"");
    EXPECT_EQ(KRBackPack::bagItemsVector[3].name, "Lantern");
    EXPECT_EQ(popup->getItemList().size(), 6u);
    // The id is stored with the row's item as well as in the record, in its unescaped form.
    EXPECT_EQ(popup->getItemList().at(kLantern)->serverId, "p-\"lantern\"");
    EXPECT_EQ(popup->getBagTable()->getNumberOfCells(), 6);

    // A reply without data leaves no records and keeps the tables.
    picojson::object noData;
    // Handed to the popup directly, without a request. The rows survive although the records are
    // gone.
    popup->serverResponseCompletedWithData(REQ_GET_GAME_DATA, noData);
    EXPECT_TRUE(KRBackPack::bagItemsVector.empty());
    EXPECT_EQ(popup->getBagTable()->getNumberOfCells(), 6);
}

TEST_F(KRBackPackTest, MovesGoBothWaysWithinTheCountsAndTheCapacity)
{
    S::setLanternCount(2);
    S::setLanternCountInBag(0);
    // Two ladders in a bag of three leave room for exactly one more item.
    S::setBagMaxCapacity(3);
    S::setLadderCountInBag(2);
    openWithProps();
    EXPECT_EQ(countLabel(), "2/3");

    intoBag(kLantern);
    EXPECT_EQ(S::getLanternCountInBag(), 1);
    EXPECT_EQ(S::getLanternCount(), 1);
    EXPECT_EQ(countLabel(), "3/3");
    EXPECT_EQ(record("Lantern").count, 1);
    EXPECT_TRUE(record("Lantern").changed);
    // The mark belongs to the prop that moved. Done goes by it, so an untouched prop must stay
    // unmarked.
    EXPECT_FALSE(record("Ladder_1").changed);
    EXPECT_EQ(shownCount(popup->getBagTable(), kLantern), "1");
    EXPECT_EQ(shownCount(popup->getCaravanTable(), kLantern), "1");

    // The bag is full: the caravan's tap does nothing and its button stays enabled.
    intoBag(kLantern);
    EXPECT_EQ(S::getLanternCount(), 1);
    EXPECT_TRUE(itemButton(popup->getCaravanTable(), kLantern)->isEnabled());

    outOfBag(kLadder);
    outOfBag(kLadder);
    EXPECT_EQ(S::getLadderCountInBag(), 0);
    // Three items less two ladders leaves the one lantern.
    EXPECT_EQ(countLabel(), "1/3");
    EXPECT_FALSE(itemButton(popup->getBagTable(), kLadder)->isEnabled());
    EXPECT_EQ(record("Ladder_1").count, 0);

    // The caravan's last lantern: the tap disables the button and moves it.
    KRBackPackCell* last = cell(popup->getCaravanTable(), kLantern);
    // The button is looked up before the tap so that this same one can be checked afterwards. The
    // later lookup asks the table again for the cell it then shows.
    eng::Button* button = itemButton(popup->getCaravanTable(), kLantern);
    last->buttonCallback(button, eng::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(S::getLanternCount(), 0);
    EXPECT_EQ(shownCount(popup->getCaravanTable(), kLantern), "0");
    EXPECT_FALSE(itemButton(popup->getCaravanTable(), kLantern)->isEnabled());

    // Out and back leaves the counts as they were, but the record stays marked.
    outOfBag(kLantern);
    intoBag(kLantern);
    EXPECT_EQ(S::getLanternCountInBag(), 2);
    // The mark records that a move took place, not that the count differs from the start.
    EXPECT_TRUE(record("Lantern").changed);
}

TEST_F(KRBackPackTest, ATouchOnAnItemInEitherTableMovesIt)
{
    S::setBreadCount(2);
    openWithProps();
    // A real press and release this time, which shows that touches reach the cells inside the
    // tables and that one tap moves one item.
    tap(itemButton(popup->getCaravanTable(), kBread));
    EXPECT_EQ(S::getBreadCountInBag(), 1);
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 1);
    tap(itemButton(popup->getBagTable(), kBread));
    EXPECT_EQ(S::getBreadCountInBag(), 0);
    EXPECT_EQ(S::getBreadCount(), 2);
}

TEST_F(KRBackPackTest, PicksMoveAsThirtyHitsAndAUsedOneStaysInTheBag)
{
    // 29 hits are one short of a full pick, so this pick counts as used and may not leave the bag.
    S::setAxeCountInBag(29);
    S::setAxeCount(10);
    openWithProps();
    outOfBag(kPick);
    EXPECT_EQ(messageOn(popup), "You Cannot Move Used Axe To Caravan");
    EXPECT_EQ(S::getAxeCountInBag(), 29);
    EXPECT_EQ(S::getAxeCount(), 10);
    // The refusal leaves the record unmarked too, or Done would send a prop that did not move.
    EXPECT_FALSE(record("Iron_Pick_1").changed);
    dismissMessage(popup);

    // A caravan pick with ten hits left moves with what it has, never below none.
    intoBag(kPick);
    EXPECT_EQ(S::getAxeCountInBag(), 39);
    EXPECT_EQ(S::getAxeCount(), 0);
    // 29 hits were one pick, 39 are two.
    EXPECT_EQ(S::getInBagItemCount(), 2);

    S::setAxeCountInBag(45);
    S::setAxeCount(0);
    // The counts were just set past the popup, so the total is set to match: 45 hits are two
    // picks.
    S::setInBagItemCount(2);
    outOfBag(kPick);
    // A full pick of 30 hits leaves and the used one stays: 45 - 30 = 15, which still shows as one
    // pick.
    EXPECT_EQ(S::getAxeCountInBag(), 15);
    EXPECT_EQ(S::getAxeCount(), 30);
    EXPECT_EQ(record("Iron_Pick_1").count, 15);
    EXPECT_EQ(shownCount(popup->getBagTable(), kPick), "1");
    EXPECT_EQ(S::getInBagItemCount(), 1);

    // The same 30 hits return: 15 + 30 = 45, two picks again.
    intoBag(kPick);
    EXPECT_EQ(S::getAxeCountInBag(), 45);
    EXPECT_EQ(S::getAxeCount(), 0);
    EXPECT_EQ(S::getInBagItemCount(), 2);
}

TEST_F(KRBackPackTest, AFivePackRowOfTheServersListMovesNothing)
{
    // Both sides hold plenty, and two picks with five ladders are well below the capacity of 25. A
    // move that fails here fails because of the row's kind, not for lack of items or room.
    S::setAxeCountInBag(60);
    S::setAxeCount(60);
    S::setLadderCountInBag(5);
    S::setLadderCount(5);
    open();
    answer(0, R"({"statusCode":200,"data":{"props":[{"name":"Iron_Pick_5","_id":"p-pick5"},)"
              R"({"name":"Ladder_5","_id":"p-ladder5"}]}})");
    // The server's two rows have replaced the six fixed ones, so rows 0 and 1 are the five-packs.
    ASSERT_EQ(popup->getItemList().size(), 2u);
    for (long row : { 0L, 1L }) {
        SCOPED_TRACE(row);
        intoBag(row);
        outOfBag(row);
    }
    EXPECT_EQ(S::getAxeCountInBag(), 60);
    EXPECT_EQ(S::getAxeCount(), 60);
    EXPECT_EQ(S::getLadderCountInBag(), 5);
    EXPECT_EQ(S::getLadderCount(), 5);
    pressDone();
    // Nothing moved, so nothing is marked and the list is empty.
    EXPECT_EQ(lastRequest().getBody(), R"({"bagPackItems":[] })");
}

TEST_F(KRBackPackTest, DoneSavesTheMovedPropsAndClosesOnTheServersYes)
{
    S::setLanternCount(5);
    S::setBreadCount(5);
    S::setAxeCount(60);
    openWithProps();
    intoBag(kLantern);
    intoBag(kLantern);
    intoBag(kPick);
    pressDone();
    ASSERT_EQ(requestCount(), 2u);
    EXPECT_EQ(lastRequest().getMethod(), eng::HttpMethod::Put);
    EXPECT_EQ(lastRequest().getUrl(), servertest::kServerUrl + "/v1/bagpack-item");
    // Records go out in the order of the server's list, not of the taps: the pick comes first
    // though it moved last. Its count is in hits, so one pick is 30. The text is compared exactly,
    // spaces included.
    EXPECT_EQ(lastRequest().getBody(),
              R"({"bagPackItems":[{"propId":"p-pick", "count":30},{"propId":"p-\"lantern\"", "count":2}] })");
    EXPECT_TRUE(isBusy(popup));
    answerLast(kSaved);
    EXPECT_EQ(town.backPackResults, (std::vector<int> { POPUP_RESULT_UPDATED }));
    EXPECT_EQ(popup->getParent(), nullptr);
    // The marks are cleared after the save, so the same moves are not sent a second time.
    for (const structBagItem& item : KRBackPack::bagItemsVector)
        EXPECT_FALSE(item.changed) << item.name;
    EXPECT_EQ(S::getLanternCountInBag(), 2);

    // Without any move the body lists nothing and is sent all the same.
    open();
    // Requests are still numbered on from the first popup, so the new list request is reached as
    // the latest one.
    answerLast(kProps);
    pressDone();
    EXPECT_EQ(lastRequest().getBody(), R"({"bagPackItems":[] })");
    answerLast(kSaved);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(KRBackPackTest, CloseUndoesEveryMoveAndSendsNothing)
{
    S::setLanternCount(5);
    S::setAxeCountInBag(45);
    S::setBagMaxCapacity(20);
    openWithProps();
    intoBag(kLantern);
    outOfBag(kPick);
    // Changed while the popup is open, to show that Close brings back the capacity as well as the
    // counts.
    S::setBagMaxCapacity(7);
    tap(popup, KRBackPack::TAG_CLOSE_BUTTON);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(requestCount(), 1u);
    EXPECT_TRUE(town.backPackResults.empty());
    EXPECT_EQ(S::getLanternCount(), 5);
    EXPECT_EQ(S::getLanternCountInBag(), 0);
    // The pick had left 15 hits in the bag and 40 in the caravan; undoing the move gives 45 and 10
    // again.
    EXPECT_EQ(S::getAxeCountInBag(), 45);
    EXPECT_EQ(S::getAxeCount(), 10);
    EXPECT_EQ(S::getInBagItemCount(), 2);
    EXPECT_EQ(S::getBagMaxCapacity(), 20);
}

// A refused save must not leave the game ahead of the server, so the counts go back to those at
// opening while the popup stays open for another try.
TEST_F(KRBackPackTest, AFailedSaveRollsBackAndARetrySendsNoUndoneMove)
{
    S::setLanternCount(5);
    S::setLanternCountInBag(1);
    openWithProps();
    intoBag(kLantern);
    intoBag(kLantern);
    pressDone();
    refuseLast("Try later");
    EXPECT_FALSE(isBusy(popup));
    EXPECT_EQ(messageOn(popup), "Try later");
    EXPECT_NE(popup->getParent(), nullptr);
    EXPECT_EQ(S::getLanternCountInBag(), 1);
    EXPECT_EQ(S::getLanternCount(), 5);
    EXPECT_EQ(countLabel(), "1/25");
    EXPECT_EQ(shownCount(popup->getBagTable(), kLantern), "1");
    EXPECT_TRUE(town.backPackResults.empty());

    dismissMessage(popup);
    pressDone();
    // The lantern is still marked and so is listed again, but with the restored count of 1 instead
    // of the 3 that were refused.
    EXPECT_EQ(lastRequest().getBody(), R"({"bagPackItems":[{"propId":"p-\"lantern\"", "count":1}] })");
}

// Without a login Done cannot save, so it ends like a failed save: the moves are undone and the
// popup stays.
TEST_F(KRBackPackTest, SignedOutDoneSendsNothingAndUndoesTheMoves)
{
    S::setLanternCount(5);
    logOut();
    open();
    intoBag(kLantern);
    EXPECT_EQ(S::getLanternCountInBag(), 1);
    pressDone();
    EXPECT_EQ(requestCount(), 0u);
    EXPECT_EQ(S::getLanternCountInBag(), 0);
    EXPECT_EQ(S::getLanternCount(), 5);
    EXPECT_EQ(countLabel(), "0/25");
    EXPECT_NE(popup->getParent(), nullptr);
}

class KRBackPackBagChangeTest : public KRBackPackTest {
protected:
    // The base constructor has already made townUi. The HUD goes into the same layer as the popup,
    // under the name the popup class declares for it, and the flag is set before a test opens the
    // popup.
    KRBackPackBagChangeTest()
    {
        S::setLanternCountInBag(3);
        S::setLanternCount(1);
        S::setAxeCountInBag(40);
        S::setAxeCount(10);
        S::setBagMaxCapacity(40);
        S::setBagChanged(true);
        hud = KRHUDLayer::create();
        hud->setName(KRBackPack::kHudName);
        townUi->addChild(hud, 100);
    }

    std::vector<std::string> hudCounts() const
    {
        std::vector<std::string> counts;
        collect(hud, counts);
        return counts;
    }
    // Walks the whole subtree because the labels may lie at different depths, and picks them by
    // name so that other HUD texts are left out.
    static void collect(eng::Node* node, std::vector<std::string>& counts)
    {
        for (eng::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child); label && child->getName() == "toolCount")
                counts.push_back(label->getString());
            collect(child, counts);
        }
    }
    // What was in the bag is added to the caravan: 3 + 1 = 4 lanterns and 40 + 10 = 50 hits. Hits
    // are carried over exactly, without rounding to full picks.
    void expectEmptied() const
    {
        EXPECT_EQ(S::getLanternCountInBag(), 0);
        EXPECT_EQ(S::getLanternCount(), 4);
        EXPECT_EQ(S::getAxeCountInBag(), 0);
        EXPECT_EQ(S::getAxeCount(), 50);
        EXPECT_EQ(S::getInBagItemCount(), 0);
    }

    KRHUDLayer* hud { nullptr };
};

TEST_F(KRBackPackBagChangeTest, TheFirstPopupOfARunEmptiesTheOldBagWithAnEmptyList)
{
    open();
    // The label shows the emptied bag at once, while the counts themselves wait for the server's
    // yes.
    EXPECT_EQ(countLabel(), "0/40");
    ASSERT_EQ(requestCount(), 2u);
    EXPECT_EQ(request(0).getUrl(), servertest::kServerUrl + "/v1/game-data?props=true");
    // No earlier popup has left any records, so there are no props to name in the emptying
    // request.
    EXPECT_EQ(request(1).getBody(), R"({"bagPackItems":[] })");
    EXPECT_EQ(S::getLanternCountInBag(), 3);

    const std::vector<std::string> before = hudCounts();
    // Answered ahead of the list, to show that the emptying does not depend on the list having
    // arrived.
    answer(1, kSaved);
    expectEmptied();
    EXPECT_FALSE(S::isBagChanged());
    EXPECT_NE(popup->getParent(), nullptr);
    EXPECT_EQ(town.backPackResults, (std::vector<int> { POPUP_RESULT_UPDATED }));
    EXPECT_EQ(shownCount(popup->getBagTable(), kLantern), "0");
    EXPECT_EQ(shownCount(popup->getCaravanTable(), kLantern), "4");
    // Without this check the loop below would pass with no labels at all.
    ASSERT_FALSE(hudCounts().empty());
    EXPECT_NE(hudCounts(), before);
    for (const std::string& count : hudCounts())
        EXPECT_EQ(count, "0");

    // The list arriving afterwards keeps the emptied bag as what Close returns to.
    answer(0, kProps);
    intoBag(kLantern);
    // Undoes the one lantern just moved and goes back to the emptied bag, not to the three
    // lanterns held at opening.
    tap(popup, KRBackPack::TAG_CLOSE_BUTTON);
    expectEmptied();
}

TEST_F(KRBackPackBagChangeTest, ALaterPopupZeroesEveryPropOfTheLastList)
{
    // Records as an earlier popup would leave them, one marked and one not. Both must be sent with
    // a count of zero, so the mark plays no part in emptying.
    KRBackPack::bagItemsVector = { { 3, "p-lantern", "Lantern", true }, { 40, "p-pick", "Iron_Pick_1", false } };
    open();
    EXPECT_EQ(request(1).getBody(),
              R"({"bagPackItems":[{"propId":"p-lantern", "count":0},{"propId":"p-pick", "count":0}] })");
    // The replies come in the opposite order to the test before, and the outcome must be the same.
    answer(0, kProps);
    answer(1, kSaved);
    expectEmptied();
    // Close after the emptying keeps it.
    tap(popup, KRBackPack::TAG_CLOSE_BUTTON);
    expectEmptied();
}

TEST_F(KRBackPackBagChangeTest, OnlyTheEmptyingReplyEmptiesTheBag)
{
    open();
    answer(0, kProps);
    // The emptying request is the latest one, so this refuses it after the list has arrived. Bag
    // and flag must stay as they were.
    refuseLast("No connection");
    EXPECT_EQ(S::getLanternCountInBag(), 3);
    EXPECT_TRUE(S::isBagChanged());
    dismissMessage(popup);

    // A save of moves made meanwhile closes on its reply and empties nothing.
    intoBag(kLantern);
    pressDone();
    // Three lanterns were still in the bag and one was added, so the body says 4.
    EXPECT_EQ(lastRequest().getBody(), R"({"bagPackItems":[{"propId":"p-\"lantern\"", "count":4}] })");
    answerLast(kSaved);
    // The flag is still set here, yet this reply belongs to the moves. Emptying on it would throw
    // away what the player has just packed.
    EXPECT_EQ(S::getLanternCountInBag(), 4);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(KRBackPackBagChangeTest, SignedOutNothingIsSentAndTheBagStaysAsItIs)
{
    logOut();
    open();
    EXPECT_EQ(requestCount(), 0u);
    EXPECT_EQ(S::getLanternCountInBag(), 3);
    // The flag stays set, since the server has not been told about the emptying.
    EXPECT_TRUE(S::isBagChanged());
}

TEST_F(KRBackPackTest, APopupWithoutAHudNextToItStillEmptiesTheBag)
{
    S::setLanternCountInBag(2);
    S::setBagChanged(true);
    open();
    answer(1, kSaved);
    EXPECT_EQ(S::getLanternCountInBag(), 0);
    // The test sets no caravan count, so 12 is the two lanterns from the bag on top of the ten
    // already there.
    EXPECT_EQ(S::getLanternCount(), 12);
}

TEST_F(KRBackPackTest, LeavingTheSceneLetsGoOfTheServer)
{
    openWithProps();
    ASSERT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), popup);
    tap(popup, KRBackPack::TAG_CLOSE_BUTTON);
    // The fixture still holds the popup, so it is leaving the scene, not being destroyed, that
    // releases the server.
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), nullptr);
}

} // namespace
