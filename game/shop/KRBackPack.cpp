/*
 * Lays out the backpack popup and runs its moves and saves. A tap on a cell's button arrives in
 * priceButtonCallback and goes on to updateInventory, which writes the new counts straight into
 * KRGameState and marks the matching record in bagItemsVector. Done sends the marked records, and
 * pendingSave tells the reply whether to close the popup or to empty the old bag. Close and failed
 * replies restore the snapshot taken by setOldCount, so it must be retaken whenever the stored
 * counts become the state to return to.
 */
#include "game/shop/KRBackPack.h"

#include "game/shop/KRBackPackCell.h"
#include "game/shop/KRBackPackDelegate.h"
#include "game/shop/ShopLayout.h"

#include "game/hud/KRHUDLayer.h"

#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"
#include "game/server/KRServerListener.h"
#include "game/server/SignedInRequest.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/PopupResult.h"
#include "game/core/SaturatingCount.h"
#include "game/core/SharedArt.h"

#include "engine/base/Log.h"
#include "engine/scene/Factory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cstdio>

std::vector<structBagItem> KRBackPack::bagItemsVector;

namespace {

using ShopLayout::scaleToHeight;
using ShopLayout::scaleToWidth;
using ShopLayout::within;

constexpr const char* kPanelImage = "BackPackPopup.png";
constexpr const char* kFont = SharedArt::kFont;
constexpr int kHintFontSize = 50;
constexpr int kCountFontSize = 65;
constexpr const char* kUsedPickText = "You Cannot Move Used Axe To Caravan";
constexpr const char* kCapacityText = "You can add %d items in your bag!";
constexpr const char* kCountText = "%d/%d";

// The panel's height: a share of the popup's.
constexpr float kPanelHeight = 0.85f;
constexpr float kPanelHeightTablet = 0.65f;
constexpr int kTableZ = 123;
// Shares of the panel: a cell's box, of which a cell takes part of the width.
constexpr eng::Size kCellBase { 0.25f, 0.22f };
// A cell is 0.6 * 0.25 = 0.15 of the panel wide, so the bag table at 0.7585 shows about five cells
// at a time.
constexpr float kCellWidth = 0.6f;
constexpr float kTableHeight = 0.22f;
constexpr eng::Vec2 kBagTableAt { 0.4945f, 0.56f };
constexpr float kBagTableWidth = 0.7585f;
constexpr eng::Vec2 kCaravanTableAt { 0.492f, 0.17f };
constexpr float kCaravanTableWidth = 0.7568f;
constexpr eng::Vec2 kCountLabelAt { 1.1f, 0.6165f };

// The panel's pictures, each given a share of the panel's width.
struct Picture {
    const char* image;
    int tag;
    // A share of the panel's size; an x of 1.1, as the Done button has, lies beyond the panel's
    // edge.
    eng::Vec2 at;
    float width;
};
constexpr Picture kPictures[] = {
    { "HeadingHS.png", KRBackPack::TAG_HEADING, { 0.5f, 0.96f }, 0.7f },
    { "Your_Bag.png", KRBackPack::TAG_DECOR, { 0.5f, 0.804f }, 0.3552f },
    { "In_Caravan.png", KRBackPack::TAG_DECOR, { 0.5f, 0.3947f }, 0.3552f },
    { "Bag_Item_Count.png", KRBackPack::TAG_DECOR, { 1.1f, 0.718f }, 0.2f },
};
constexpr Picture kButtons[] = {
    { "Close.png", KRBackPack::TAG_CLOSE_BUTTON, { 0.894f, 0.9664f }, 0.08f },
    { "Done_Button.png", KRBackPack::TAG_DONE, { 1.1f, 0.51f }, 0.23f },
};
constexpr Picture kCapacityStrip { "Text_Base_storage.png", KRBackPack::TAG_DECOR, { 0.5f, 0 }, 0.7f };

struct Hint {
    const char* text;
    eng::Vec2 at;
};
constexpr Hint kHints[] = {
    { "Tap to remove from bag!", { 0.5f, 0.718f } },
    { "Tap to add in bag!", { 0.5f, 0.3139f } },
};

// Both numbers are passed for either pattern; snprintf ignores the second when the pattern has a
// single %d. Text beyond 119 characters is cut off.
std::string formatted(const char* pattern, int a, int b = 0)
{
    char text[120];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

} // namespace

KRBackPack* KRBackPack::showShopPopup()
{
    auto* popup = new KRBackPack();
    if (!eng::autoreleaseIfInitialized(popup, popup->init()))
        return nullptr;
    // Has to follow init, because the count label shows the stored total that init has just worked
    // out.
    popup->build();
    return popup;
}

bool KRBackPack::init()
{
    if (!BaseLayer::init())
        return false;
    // Comes before the snapshot, which records this total too.
    setInBagItemCountTotal();
    // A roll-back before the list arrives returns to what the player saw on opening.
    setOldCount();
    return true;
}

BaseLayer::TouchCallback KRBackPack::callback()
{
    return [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
}

void KRBackPack::build()
{
    const eng::Size size = getContentSize();
    eng::Button* blocker = addTouchBlocker(TAG_BLOCKER_BUTTON, false);
    dimBehind(blocker);
    scaleToHeight(blocker, winSize.height, "PlainBg.jpg");

    BaseSprite* board = createSprite(kPanelImage, TAG_PANEL, within(size, { 0.5f, 0.5f }), this, 0);
    const eng::Size boardSize = board->getContentSize();
    for (const Picture& picture : kPictures) {
        BaseSprite* sprite = createSprite(picture.image, picture.tag, within(board, picture.at), board, 0);
        scaleToWidth(sprite, picture.width * boardSize.width, picture.image);
    }
    for (const Hint& hint : kHints)
        createTTFLabelWithoutBoundry(hint.text, within(board, hint.at), { 0.5f, 0.5f }, board, eng::Color3B::WHITE,
                                     kFont, kHintFontSize, TAG_TEXT);
    for (const Picture& button : kButtons) {
        eng::Button* made = createButton(button.image, button.tag, within(board, button.at), board, callback(), 1.0f);
        scaleToWidth(made, button.width * boardSize.width, button.image);
    }
    createTTFLabel("", within(board, kCountLabelAt), { 0.5f, 0.5f }, board, eng::Color3B::BLACK, kFont,
                   kCountFontSize, TAG_COUNT_LABEL);
    showCount();

    // The cell size and the item list must both be ready before the tables are added, since
    // addTable reloads each table at once and the reload asks for them.
    cellBaseSize = { kCellBase.width * boardSize.width, kCellBase.height * boardSize.height };
    setDataSource();
    addBagTableView();
    addCaravanTableView();

    BaseSprite* strip = createSprite(kCapacityStrip.image, kCapacityStrip.tag, within(board, kCapacityStrip.at),
                                     board, 0);
    // With its top edge as the anchor and a y of 0, the strip hangs below the panel's bottom edge.
    strip->setAnchorPoint({ 0.5f, 1 });
    createTTFLabel(formatted(kCapacityText,
        KRGameState::getBagMaxCapacity()), within(strip, { 0.5f, 0.5f }), { 0.5f, 0.5f },
                   strip, eng::Color3B::BLACK, kFont, kHintFontSize, TAG_TEXT);
    scaleToWidth(strip, kCapacityStrip.width * boardSize.width, kCapacityStrip.image);

    // The children were laid out against the panel's unscaled content size, and scaling the panel
    // now scales them along with it.
    scaleToHeight(board, (GameUtils::ipad ? kPanelHeightTablet : kPanelHeight) * size.height, kPanelImage);
}

BaseSprite* KRBackPack::panel() const
{
    // Looked up by tag on each call. showCount copes with a null result, but addTable does not, so
    // the panel must exist before a table is added.
    return getChildByTag<BaseSprite>(TAG_PANEL);
}

eng::TableView* KRBackPack::addTable(int tag, eng::Vec2 centre, float width)
{
    BaseSprite* board = panel();
    const eng::Size boardSize = board->getContentSize();
    eng::TableView* table = eng::TableView::create(this, { width * boardSize.width, kTableHeight * boardSize.height });
    table->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    table->setAnchorPoint({ 0.5f, 0.5f });
    // Makes the position refer to the centre anchor set above, as the table positions are given
    // for the centres.
    table->setIgnoreAnchorPointForPosition(false);
    table->setPosition(within(board, centre));
    table->setBounceEnabled(true);
    table->setScrollBarEnabled(false);
    table->setDelegate(this);
    // Must be set before reloadData, because tableCellAtIndex reads the tag to tell a bag cell
    // from a caravan cell.
    table->setTag(tag);
    board->addChild(table, kTableZ);
    table->reloadData();
    return table;
}

void KRBackPack::addBagTableView()
{
    bagTable = addTable(TAG_BAG_TABLE, kBagTableAt, kBagTableWidth);
}

void KRBackPack::addCaravanTableView()
{
    caravanTable = addTable(TAG_CARAVAN_TABLE, kCaravanTableAt, kCaravanTableWidth);
}

void KRBackPack::setDataSource()
{
    // The locally made list stands in until a reply has filled serverItemList.
    itemList = serverItemList.empty() ? GameUtils::createBackPackData() : serverItemList;
}

void KRBackPack::reloadTables()
{
    for (eng::TableView* table : { bagTable, caravanTable }) {
        if (table)
            table->reloadData();
    }
}

void KRBackPack::showCount()
{
    BaseSprite* board = panel();
    if (auto* label = board ? board->getChildByTag<eng::Label>(TAG_COUNT_LABEL) : nullptr)
        label->setString(formatted(kCountText, KRGameState::getInBagItemCount(), KRGameState::getBagMaxCapacity()));
}

long KRBackPack::numberOfCellsInTableView(eng::TableView*)
{
    // Both tables have a row for each item, even when its count is zero; they differ in which
    // count the cell is told to show.
    return static_cast<long>(itemList.size());
}

eng::Size KRBackPack::cellSizeForTable(eng::TableView*)
{
    return { kCellWidth * cellBaseSize.width, cellBaseSize.height };
}

eng::Size KRBackPack::tableCellSizeForIndex(eng::TableView* table, long)
{
    return cellSizeForTable(table);
}

eng::TableViewCell* KRBackPack::tableCellAtIndex(eng::TableView* table, long idx)
{
    KRBackPackCell* cell = KRBackPackCell::createCell();
    if (!cell)
        return nullptr;
    cell->setUpUI(itemList.at(static_cast<std::size_t>(idx)), cellSizeForTable(table), table->getTag() == TAG_BAG_TABLE);
    cell->setPopUpDelegate(this);
    // The tag is the item's index in itemList.
    cell->setTag(static_cast<int>(idx));
    return cell;
}

// Touching a cell moves nothing; moves start from the cell's button, through priceButtonCallback.
void KRBackPack::tableCellTouched(eng::TableView*, eng::TableViewCell*) { }

void KRBackPack::setInBagItemCountTotal()
{
    // After a change of bags the total starts at 0, although the old bag's counts stay stored
    // until setBagItemCountToZeroLocal adds them to the caravan.
    KRGameState::setInBagItemCount(KRGameState::isBagChanged() ? 0 : BagContents::countItems());
}

void KRBackPack::updateBackPackCount(int change)
{
    // The change is negative when items leave the bag.
    KRGameState::setInBagItemCount(SaturatingCount::sum(KRGameState::getInBagItemCount(), change));
    showCount();
}

void KRBackPack::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
    getShopItems();
    // No reply arrives before the call above returns, so this works on the records already in
    // bagItemsVector, not on those of the list just requested.
    if (KRGameState::isBagChanged())
        setBagItemCountToZeroRemote();
}

void KRBackPack::onExit()
{
    BaseLayer::onExit();
    KRServerListener* listener = KRServerListener::getInstance();
    // Given up only while this popup still holds it; otherwise a receiver registered since then
    // would lose its replies.
    if (listener->getKRServerDelegate() == this)
        listener->setKRServerDelegate(nullptr);
}

void KRBackPack::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    // An event that is no button release gives an empty optional, which equals neither tag.
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (tag == TAG_DONE) {
        saveMoves();
    } else if (tag == TAG_CLOSE_BUTTON) {
        close();
    }
}

void KRBackPack::close()
{
    // The roll-back needs the snapshot in this object, which the removal may destroy.
    resetDataOnError();
    removeFromParentAndCleanup(true);
}

void KRBackPack::getShopItems()
{
    SignedInRequest::get(this, this, kGameDataQuery, REQ_GET_GAME_DATA);
}

bool KRBackPack::sendBagItems(const std::vector<const structBagItem*>& items, bool zeroed)
{
    // Records a and b with counts 2 and 30 give {"bagPackItems":[{"propId":"a",
    // "count":2},{"propId":"b", "count":30}] }. With zeroed set, both counts are sent as 0 and the
    // records keep theirs. An empty list gives an empty array.
    std::string body = "{\"bagPackItems\":[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            body += ",";
        body += "{\"propId\":\"" + JsonText::escape(items[i]->propId) + "\", \"count\":"
            + std::to_string(zeroed ? 0 : items[i]->count) + "}";
    }
    body += "] }";
    return SignedInRequest::put(this, this, std::move(body), REQ_UPDATE_BAGPACK_ITEM);
}

void KRBackPack::saveMoves()
{
    // These point into bagItemsVector and must not be kept past this call, since the next
    // game-data reply clears that vector.
    std::vector<const structBagItem*> moved;
    for (const structBagItem& item : bagItemsVector)
        if (item.changed)
            moved.push_back(&item);
    // Without an account nothing can be saved: the moves are undone as a failed save undoes them.
    if (sendBagItems(moved, false))
        pendingSave = PendingSave::MOVES;
    else
        rollBackAndShow();
}

void KRBackPack::setBagItemCountToZeroRemote()
{
    std::vector<const structBagItem*> all;
    for (const structBagItem& item : bagItemsVector)
        all.push_back(&item);
    // If the request is not sent, nothing changes locally and the bag stays flagged as changed, so
    // the next popup to enter tries again.
    if (sendBagItems(all, true))
        pendingSave = PendingSave::EMPTY_OLD_BAG;
}

void KRBackPack::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRBackPack::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    KRActivityIndicator::stopAnimating(this);
    // The tag picks the handler; a reply with another tag just stops the indicator.
    if (tag == REQ_GET_GAME_DATA)
        handleGameData(reply);
    else if (tag == REQ_UPDATE_BAGPACK_ITEM)
        handleSaved();
}

void KRBackPack::handleGameData(const picojson::object& reply)
{
    bagItemsVector.clear();
    serverItemList.clear();
    const std::optional<JsonReply> data = JsonReply(reply).getObject("data");
    const picojson::array* props = data ? data->getArray("props") : nullptr;
    // A reply without "data" or "props" loops over an empty array. The conditional yields a
    // temporary copy of the array, which the loop keeps alive until it ends.
    for (const picojson::value& value : props ? *props : picojson::array {}) {
        const std::optional<JsonReply> element = JsonReply::asObject(value);
        const std::optional<std::string> name = element ? element->getString("name") : std::nullopt;
        const std::optional<std::string> id = element ? element->getString("_id") : std::nullopt;
        if (!name || !id) {
            eng::log("Backpack: a prop without a name or an id is skipped");
            continue;
        }
        const ShopItem item = GameUtils::getShopItemFromName(*name);
        // A prop whose name matches no catalogue item is left out of both lists.
        if (item == SHOP_ITEM_NONE)
            continue;
        ShopItemData* record = GameUtils::getShopItemDetails(item);
        record->serverId = *id;
        record->serverName = *name;
        serverItemList.pushBack(record);
        // The list holds its own reference now, so the one that came with the record is given up.
        record->release();
        // The count starts at 0, whatever the bag holds. markMoved fills in the real count when it
        // sets the flag, and saveMoves sends flagged records alone.
        bagItemsVector.push_back({ 0, *id, *name, false });
    }
    // If no prop was usable, the tables keep the list they already show, because itemList is a
    // separate list.
    if (!serverItemList.empty()) {
        setDataSource();
        reloadTables();
    }
    // From here on a roll-back returns to the counts as they stand when the list arrives.
    setOldCount();
}

void KRBackPack::handleSaved()
{
    // Copied and cleared before the delegate is called, so that no save counts as waiting while
    // the delegate runs.
    const PendingSave save = pendingSave;
    pendingSave = PendingSave::NONE;
    if (bagDelegate)
        bagDelegate->backPackButtonCallback(POPUP_RESULT_UPDATED);
    if (save == PendingSave::EMPTY_OLD_BAG) {
        setBagItemCountToZeroLocal();
        refreshHud();
        reloadTables();
        showCount();
        // Cleared after the local emptying, which still reads the flag to decide whether to zero
        // the total.
        KRGameState::setBagChanged(false);
        return;
    }
    // The records are static and outlive this popup, so a flag left set would still mark them as
    // moved for the next one.
    for (structBagItem& item : bagItemsVector)
        item.changed = false;
    // Kept last, since the removal may destroy this object.
    removeFromParentAndCleanup(true);
}

void KRBackPack::refreshHud()
{
    // The HUD's tool slots show the bag's counts; a parent without a HUD has none to redraw.
    eng::Node* parent = getParent();
    if (auto* hud = parent ? parent->getChildByName<KRHUDLayer>(kHudName) : nullptr)
        hud->updateToolCount();
}

void KRBackPack::serverListenerResponseFaliure(int tag, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    // A failed list request leaves a waiting save as it is, but the roll-back below runs for
    // either request.
    if (tag == REQ_UPDATE_BAGPACK_ITEM)
        pendingSave = PendingSave::NONE;
    rollBackAndShow();
    showMessage(message);
}

void KRBackPack::rollBackAndShow()
{
    resetDataOnError();
    showCount();
    reloadTables();
}

void KRBackPack::setBagItemCountToZeroLocal()
{
    if (KRGameState::isBagChanged())
        KRGameState::setInBagItemCount(0);
    for (const CarriedItem& carried : BagContents::items()) {
        // The caravan must take the bag's count before that is zeroed: with 2 breads in the bag
        // and 5 in the caravan, the caravan gets 7 and the bag 0.
        carried.setInCaravan(SaturatingCount::sum(carried.inCaravan(), carried.inBag()));
        carried.setInBag(0);
    }
    // Makes the emptied bag the state to return to; otherwise Close would put the items back into
    // it.
    setOldCount();
}

void KRBackPack::setOldCount()
{
    const auto carried = BagContents::items();
    for (std::size_t i = 0; i < carried.size(); ++i) {
        // Index i means the same row here and in resetDataOnError, because both walk
        // BagContents::items() in its fixed order.
        saved.inBag[i] = carried[i].inBag();
        saved.inCaravan[i] = carried[i].inCaravan();
    }
    saved.inBagTotal = KRGameState::getInBagItemCount();
    saved.capacity = KRGameState::getBagMaxCapacity();
}

void KRBackPack::resetDataOnError()
{
    const auto carried = BagContents::items();
    for (std::size_t i = 0; i < carried.size(); ++i) {
        carried[i].setInBag(saved.inBag[i]);
        carried[i].setInCaravan(saved.inCaravan[i]);
    }
    KRGameState::setInBagItemCount(saved.inBagTotal);
    KRGameState::setBagMaxCapacity(saved.capacity);
    // A retried Done must not send the counts of moves that are now undone.
    for (structBagItem& item : bagItemsVector) {
        // The changed flag stays set, so a later Done still sends the record, but with the
        // restored count: bread raised from 3 to 4 and then undone goes out as 3. A name that
        // matches no carried item keeps its count.
        const CarriedItem* match = BagContents::forPropName(item.name);
        if (item.changed && match)
            item.count = match->inBag();
    }
}

void KRBackPack::priceButtonCallback(int row, eng::Button* button)
{
    ShopItemData* item = row >= 0 ? itemList.at(static_cast<std::size_t>(row)) : nullptr;
    if (!item || !button)
        return;
    // Kept for markMoved, which finds the record to update by this item's serverId.
    selectedItem = item;
    // The button's name tells which table was tapped, and with it the direction of the move.
    // Another name moves nothing.
    if (button->getName() == KRBackPackCell::kCaravanItemName) {
        fromBag = false;
        savedOffset = caravanTable->getContentOffset();
    } else if (button->getName() == KRBackPackCell::kBagItemName) {
        fromBag = true;
        savedOffset = bagTable->getContentOffset();
    } else {
        return;
    }
    updateInventory(item->itemType);
}

void KRBackPack::updateInventory(ShopItem item)
{
    const CarriedItem* carried = BagContents::forItem(item);
    if (!carried)
        return;
    // Counts the whole bag, supplies included, and must be taken before the move so that the
    // difference below is the change in items.
    const int picksBefore = BagContents::countItems();
    if (!move(*carried))
        return;
    markMoved(*carried);
    // One item for each unit moved; a partly used pick that joins another in
    // the bag adds no whole pick.
    updateBackPackCount(SaturatingCount::difference(BagContents::countItems(), picksBefore));
    reloadTables();
    // Both tables get the offset of the tapped one, read before the reload, so the same items stay
    // in view and line up above each other.
    for (eng::TableView* table : { bagTable, caravanTable })
        table->setContentOffset(savedOffset);
}

bool KRBackPack::move(const CarriedItem& carried)
{
    const int inBag = carried.inBag();
    const int inCaravan = carried.inCaravan();
    // Only a full unit may leave the bag. With 45 hits one pick moves and 15 hits remain; the next
    // tap is refused with the message. A supply whose count is 0 is refused silently.
    if (fromBag && inBag < carried.unit) {
        if (carried.unit > 1)
            showMessage(kUsedPickText);
        return false;
    }
    // A caravan pick with fewer hits left than a new one moves what it has.
    const int amount = fromBag ? carried.unit : std::min(carried.unit, inCaravan);
    // An empty caravan gives an amount of 0 and nothing moves. With 12 hits there all 12 move, and
    // with 45 there 30 move.
    if (amount <= 0)
        return false;
    // Whatever leaves one side enters the other, so the sum stays the same: a pick taken from 75
    // hits in the bag to 10 in the caravan leaves 45 and 40.
    const int change = fromBag ? -amount : amount;
    carried.setInBag(inBag + change);
    carried.setInCaravan(inCaravan - change);
    return true;
}

void KRBackPack::markMoved(const CarriedItem& carried)
{
    for (structBagItem& record : bagItemsVector) {
        if (record.propId == selectedItem->serverId) {
            // This is the bag's new stored count, not the amount moved, and for a pick it is in
            // hits. It must be read after the move has been stored.
            record.count = carried.inBag();
            record.changed = true;
        }
    }
}

void KRBackPack::showMessage(const std::string& text)
{
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", text, false, POPUP_MESSAGE, "Ok", "");
    // Lets this popup answer the message's buttons, whose handlers below take the message away
    // again.
    popup->setPopUpDelegate(this);
    addChild(popup, Z_POPUP);
}

void KRBackPack::okButtonAction(Popup_Type type)
{
    // The popup type doubles as the tag of the child to remove.
    removeChildByTag(type);
}

void KRBackPack::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}
