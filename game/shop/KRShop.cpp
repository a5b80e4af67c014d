/*
 * Shows the shop as a panel with two tabs over one table, and keeps it in step with the server.
 * The layer is first built from the fixed catalogue; entering the scene requests the server's
 * list, and that reply refills the buy and sell lists and reloads the table. isBuyMode ties the
 * parts together: it picks the list on show, how rows are drawn and which operation a trade sends.
 * A trade changes nothing locally when it is sent, as the counts and balances are written from the
 * reply. Replies arrive through the server delegate methods, where the request tag tells the two
 * kinds apart.
 */
#include "game/shop/KRShop.h"

#include "game/shop/ShopLayout.h"

#include "game/shop/BagContents.h"
#include "game/shop/KRShopCell.h"
#include "game/shop/KRShopDelegate.h"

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
#include "game/core/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Factory.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using ShopLayout::scaleToHeight;
using ShopLayout::scaleToWidth;
using ShopLayout::within;

constexpr const char* kPanelImage = "ShopPopup.png";
constexpr const char* kCloseImage = "Close_Button_Red.png";
constexpr const char* kStripImage = "Buy_sell_bg.png";
constexpr const char* kMessageBaseImage = "Text_Base_storage.png";
constexpr const char* kMessageFont = SharedArt::kFont;
constexpr int kMessageFontSize = 50;
constexpr float kSoundVolume = 10.0f;

// The two tabs' images, idle and pressed.
struct TabImages {
    const char* idle;
    const char* pressed;
};
constexpr TabImages kBuyTab { "BUY.png", "BUY_press.png" };
constexpr TabImages kSellTab { "Sell.png", "Sell_press.png" };

// Shares of the window (the panel) and of the panel (what it holds).
constexpr float kPanelY = 0.48f;
constexpr float kPanelYTablet = 0.5f;
constexpr float kPanelHeight = 0.8f;
constexpr eng::Vec2 kCloseAt { 0.9f, 0.85f };
constexpr float kCloseHeight = 0.1f;
// The buttons are made at this scale, then sized.
constexpr float kMadeScale = 2.5f;
constexpr float kTableHeight = 0.48f;
// The table is as wide as the panel, so centred here it runs from 0.135 to 1.135 of the panel's
// width. Rows take 0.7 of that, which ends their boxes at 0.835, inside the panel.
constexpr eng::Vec2 kTableAt { 0.635f, 0.37f };
constexpr int kTableZ = 123;
constexpr eng::Vec2 kStripAt { 0.5f, 0.675f };
constexpr float kStripHeight = 0.1f;
// Shares of the strip.
constexpr eng::Vec2 kBuyTabAt { 0.25f, 0.5f };
constexpr eng::Vec2 kSellTabAt { 0.75f, 0.5f };
// Around centres at 0.25 and 0.75 this puts the tabs at 0.02 to 0.48 and 0.52 to 0.98 of the
// strip, leaving a gap of 0.04 between them.
constexpr float kTabWidth = 0.46f;
constexpr float kMessageWidth = 0.65f;
// Shares of the table: a row's box, and the spacing of the rows.
constexpr float kRowWidth = 0.7f;
constexpr float kRowHeight = 0.3f;
// Larger than kRowHeight by 0.03 of the table, which is the gap between two rows; about three rows
// fit in view.
constexpr float kRowSpacing = 0.33f;

constexpr const char* kBuyText = "Space for %d Items left in backPack. [%d/%d]";
constexpr const char* kSellText = "You can only sell BackPack Items And rewards!";

// Where a trade's new count is stored; null stores nothing.
struct CountWriter {
    ShopItem item;
    void (*store)(int);
};
// The count is handed on as the reply gives it, as a total and not as a change. Single and
// five-piece items share a setter because they fill the same stock. An item without a row here has
// no count stored.
constexpr CountWriter kCountWriters[] = {
    { SHOP_ITEM_DRINKING_WATER, &KRGameState::setWaterContainerCountInBag },
    { SHOP_ITEM_BREAD, &KRGameState::setBreadCountInBag },
    // In hits.
    { SHOP_ITEM_IRON_PICK_1, &KRGameState::setAxeCountInBag },
    { SHOP_ITEM_IRON_PICK_5, &KRGameState::setAxeCountInBag },
    { SHOP_ITEM_LADDER_1, &KRGameState::setLadderCountInBag },
    { SHOP_ITEM_LADDER_5, &KRGameState::setLadderCountInBag },
    { SHOP_ITEM_LANTERN, &KRGameState::setLanternCountInBag },
    { SHOP_ITEM_DYNAMITE, &KRGameState::setDynamiteCountInBag },
    { SHOP_ITEM_COAL, &KRGameState::setCoalCount },
    { SHOP_ITEM_SILVER_ORE, &KRGameState::setSilverCount },
    { SHOP_ITEM_GOLD_ORE, &KRGameState::setGoldCount },
    { SHOP_ITEM_SMALL_BACKPACK, &KRGameState::setSmallBackpackCount },
    { SHOP_ITEM_MEDIUM_BACKPACK, &KRGameState::setMediumBackpackCount },
    { SHOP_ITEM_WATER_TOWER, &KRGameState::setWaterTowerCount },
    { SHOP_ITEM_STORAGE_SHED, &KRGameState::setStorageShedCount },
    { SHOP_ITEM_WATER_LIFT, &KRGameState::setManualLiftCount },
    { SHOP_ITEM_WATER, &KRGameState::setWaterCount },
};

// The reply's keys that may name the traded item, the later ones deciding.
constexpr const char* kItemIdKeys[] = { "itemId", "rewardId", "propId" };

// The pattern must take three ints. The buy text needs at most 38 characters plus three numbers of
// up to 11, so 71 in all; a text too long for the buffer would be cut short, not written past its
// end.
std::string format(const char* pattern, int a, int b, int c)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

} // namespace

KRShop* KRShop::showShopPopup()
{
    auto* shop = new KRShop();
    if (!eng::autoreleaseIfInitialized(shop, shop->init()))
        return nullptr;
    // Runs after init, because the layout reads the layer's content size and the message reads the
    // bag count that init stores. The shop is autoreleased, so the caller has to add it to a node
    // to keep it.
    shop->build();
    return shop;
}

bool KRShop::init()
{
    if (!BaseLayer::init())
        return false;
    KRGameState::setInBagItemCount(BagContents::countItems());
    return true;
}

BaseLayer::TouchCallback KRShop::callback()
{
    // Holds a plain pointer to the shop, which suits buttons that are the shop's own descendants
    // and go when it goes.
    return [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
}

void KRShop::build()
{
    const eng::Size size = getContentSize();
    dimBehind(addTouchBlocker(TAG_BLOCKER_BUTTON, false));

    const float panelY = GameUtils::ipad ? kPanelYTablet : kPanelY;
    BaseSprite* panel = createSprite(kPanelImage, TAG_SHOP_PANEL, { 0.5f * size.width, panelY * size.height }, this, 0);
    scaleToHeight(panel, kPanelHeight * size.height, kPanelImage);
    const eng::Size panelSize = panel->getContentSize();

    eng::Button* close = createButton(kCloseImage, TAG_CLOSE_BUTTON, within(panel, kCloseAt), panel, callback(),
                                      kMadeScale);
    scaleToHeight(close, kCloseHeight * panelSize.height, kCloseImage);

    // The lists must be filled before the table is made, since addTableView ends with a reload
    // that asks for the rows. The panel is already attached to the shop at this point, which
    // createSellMessage needs for its lookup by tag.
    setDataSource();
    addTableView(panel);
    createBuySellButton(panel);
    createSellMessage(panel);
}

// Can run again at any time: it rebuilds all three lists from serverItems, or from the fixed
// catalogue while the server has supplied nothing. The table is not reloaded here, so a caller
// with a table on show must do that next.
void KRShop::setDataSource()
{
    sellItems.clear();
    buyItems.clear();
    shopItems.clear();
    if (serverItems.empty()) {
        sellItems = GameUtils::createSellingShopData();
        buyItems = GameUtils::createBuyingShopData();
    } else {
        for (ShopItemData* item : serverItems) {
            // The two tests are independent. An item with a buy price of 20 and a sell price of 5
            // goes into both lists as the same record, while one with 20 and -1 can be bought but
            // not sold.
            if (item->sellPrice >= 1)
                sellItems.pushBack(item);
            if (item->buyPrice >= 1)
                buyItems.pushBack(item);
        }
    }
    // Follows the current tab, so a server list that arrives while SELL is open does not switch
    // the player back to BUY.
    shopItems = isBuyMode ? buyItems : sellItems;
}

void KRShop::addTableView(BaseSprite* panel)
{
    const eng::Size panelSize = panel->getContentSize();
    // Set before the table is created, because the cell size methods the table calls are computed
    // from it.
    tableSize = { panelSize.width, kTableHeight * panelSize.height };
    shopTable = eng::TableView::create(this, tableSize);
    shopTable->setDirection(eng::ScrollView::Direction::VERTICAL);
    shopTable->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    shopTable->setAnchorPoint({ 0.5f, 0.5f });
    // Makes the centred anchor count, so that the position below is the table's middle and not its
    // corner.
    shopTable->setIgnoreAnchorPointForPosition(false);
    shopTable->setPosition(within(panel, kTableAt));
    shopTable->setDelegate(this);
    // The view reaches past the panel on the right, where a bar would float in the open.
    shopTable->setScrollBarEnabled(false);
    panel->addChild(shopTable, kTableZ);
    shopTable->reloadData();
}

void KRShop::createBuySellButton(BaseSprite* panel)
{
    BaseSprite* strip = createSprite(kStripImage, TAG_TAB_STRIP, within(panel, kStripAt), panel, 0);
    scaleToHeight(strip, kStripHeight * panel->getContentSize().height, kStripImage);
    const float stripWidth = strip->getContentSize().width;
    // SELL starts idle and BUY pressed, to match isBuyMode, which starts as true.
    eng::Button* sell = createButton(kSellTab.idle, TAG_SELL_TAB, within(strip, kSellTabAt), strip, callback(),
                                     kMadeScale);
    scaleToWidth(sell, kTabWidth * stripWidth, kSellTab.idle);
    eng::Button* buy = createButton(kBuyTab.pressed, TAG_BUY_TAB, within(strip, kBuyTabAt), strip, callback(),
                                    kMadeScale);
    scaleToWidth(buy, kTabWidth * stripWidth, kBuyTab.pressed);
}

void KRShop::createSellMessage(BaseSprite* panel)
{
    BaseSprite* base = createSprite(kMessageBaseImage, TAG_MESSAGE_BASE, within(panel, { 0.5f, 0 }), panel, 0);
    // Anchored by its top edge at the panel's bottom edge, so the message box hangs below the
    // panel.
    base->setAnchorPoint({ 0.5f, 1 });
    createTTFLabelWithoutBoundry("", within(base, { 0.5f, 0.5f }), { 0.5f, 0.5f }, base, eng::Color3B::BLACK,
                                 kMessageFont, kMessageFontSize, TAG_MESSAGE_LABEL);
    // The label is created empty and filled here. updateMessage finds it by tag through panel and
    // base, so all three must already be attached.
    updateMessage(MESSAGE_BUY);
    scaleToWidth(base, kMessageWidth * panel->getContentSize().width, kMessageBaseImage);
}

void KRShop::updateMessage(int message)
{
    eng::Node* panel = getChildByTag(TAG_SHOP_PANEL);
    eng::Node* base = panel ? panel->getChildByTag(TAG_MESSAGE_BASE) : nullptr;
    auto* label = base ? base->getChildByTag<eng::Label>(TAG_MESSAGE_LABEL) : nullptr;
    if (!label)
        return;
    if (message == MESSAGE_BUY) {
        const int items = KRGameState::getInBagItemCount();
        const int capacity = KRGameState::getBagMaxCapacity();
        // The argument order follows the pattern: with 4 items and a capacity of 10 it reads
        // "Space for 6 Items left in backPack. [4/10]".
        label->setString(format(kBuyText, SaturatingCount::difference(capacity, items), items, capacity));
    } else if (message == MESSAGE_SELL) {
        label->setString(kSellText);
    }
}

long KRShop::numberOfCellsInTableView(eng::TableView*)
{
    return static_cast<long>(shopItems.size());
}

eng::Size KRShop::cellSizeForTable(eng::TableView*)
{
    // The size a row is drawn at, which tableCellAtIndex passes to the cell. The distance from row
    // to row comes from tableCellSizeForIndex.
    return { kRowWidth * tableSize.width, kRowHeight * tableSize.height };
}

eng::Size KRShop::tableCellSizeForIndex(eng::TableView*, long)
{
    return { kRowWidth * tableSize.width, kRowSpacing * tableSize.height };
}

eng::TableViewCell* KRShop::tableCellAtIndex(eng::TableView* table, long idx)
{
    // A new cell is made for each request instead of reusing an old one, so no row can show
    // leftovers of another item or tab.
    KRShopCell* cell = KRShopCell::createCell();
    if (!cell)
        return nullptr;
    cell->setUpUI(shopItems.at(static_cast<std::size_t>(idx)), cellSizeForTable(table), isBuyMode);
    cell->setPopUpDelegate(this);
    // The tag is the row's index in shopItems. It holds only as long as that list does, so a
    // change of shopItems has to be followed by a reload.
    cell->setTag(static_cast<int>(idx));
    return cell;
}

void KRShop::tableCellTouched(eng::TableView*, eng::TableViewCell*) { }

void KRShop::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
    // Sent on each entry, not once per shop; until the reply comes, the table shows what build put
    // there.
    getShopItems();
}

void KRShop::onExit()
{
    BaseLayer::onExit();
    KRServerListener* listener = KRServerListener::getInstance();
    // The listener is shared and holds one delegate. It is cleared only while it still points at
    // this shop, so that a layer which has registered itself since then keeps receiving its
    // replies.
    if (listener->getKRServerDelegate() == this)
        listener->setKRServerDelegate(nullptr);
}

void KRShop::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    // Empty unless a button was released, so the other touch phases end here. The buttons of the
    // trade popups come through the same switch as those of the panel.
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (!tag)
        return;
    switch (*tag) {
    case TAG_BUY_TAB: showTab(true); break;
    case TAG_SELL_TAB: showTab(false); break;
    case TAG_CLOSE_BUTTON: close(); break;
    case TAG_PLUS: increaseQuantity(); break;
    case TAG_MINUS: decreaseQuantity(); break;
    case TAG_CONFIRM: confirmTrade(); break;
    case TAG_NFT_BUY: buyNFT(); break;
    case TAG_POPUP_CLOSE: closeTradePopup(); break;
    default: break;
    }
}

void KRShop::showTab(bool buy)
{
    eng::Node* panel = getChildByTag(TAG_SHOP_PANEL);
    eng::Node* strip = panel ? panel->getChildByTag(TAG_TAB_STRIP) : nullptr;
    if (auto* buyTab = strip ? strip->getChildByTag<eng::Button>(TAG_BUY_TAB) : nullptr)
        buyTab->loadTextureNormal(buy ? kBuyTab.pressed : kBuyTab.idle);
    if (auto* sellTab = strip ? strip->getChildByTag<eng::Button>(TAG_SELL_TAB) : nullptr)
        sellTab->loadTextureNormal(buy ? kSellTab.idle : kSellTab.pressed);
    updateMessage(buy ? MESSAGE_BUY : MESSAGE_SELL);
    // Mode and list change together and before the reload, because tableCellAtIndex reads both; a
    // reload between them would draw one tab's items in the other tab's style.
    isBuyMode = buy;
    shopItems = buy ? buyItems : sellItems;
    shopTable->reloadData();
}

void KRShop::close()
{
    // Removal can free the shop if its parent held the last reference, so nothing may touch a
    // member after this.
    removeFromParentAndCleanup(true);
}

void KRShop::getShopItems()
{
    SignedInRequest::get(this, this, kGameDataQuery, REQ_GET_GAME_DATA);
}

void KRShop::buySellItem(int count)
{
    // Without a selected item, or with a count below one, no request is sent and the player sees
    // no message.
    if (!selectedItem || count < 1)
        return;
    const int operation = isBuyMode ? OPERATION_BUY : OPERATION_SELL;
    // The body is put together by hand, so the id is escaped to keep a quote in it from breaking
    // the JSON. Both numbers travel as strings: buying 3 sends "quantity":"3" and
    // "operationType":"1".
    const std::string body = "{\"itemId\":\"" + JsonText::escape(selectedItem->serverId) + "\",\"quantity\":\""
        + std::to_string(count) + "\", \"operationType\":\"" + std::to_string(operation) + "\" }";
    SignedInRequest::post(this, this, body, REQ_SHOP);
}

void KRShop::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRShop::serverListenerResponseFaliure(int, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    // A failed trade leaves selectedItem and any open trade popup as they are, so the player can
    // try again after closing the message.
    showMessage(message);
}

void KRShop::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    KRActivityIndicator::stopAnimating(this);
    if (tag == REQ_GET_GAME_DATA)
        handleGameData(reply);
    else if (tag == REQ_SHOP)
        handleTrade(reply);
}

void KRShop::handleGameData(const picojson::object& reply)
{
    // A reply without "data" leaves the previous lists and the table untouched.
    const std::optional<JsonReply> data = JsonReply(reply).getObject("data");
    if (!data)
        return;
    // Each reply is the whole list: a second one replaces the first.
    serverItems.clear();
    const picojson::array* items = data->getArray("allItems");
    // A missing "allItems" is replaced by an empty array, which lives as long as the loop does, so
    // the loop simply runs zero times.
    for (const picojson::value& value : items ? *items : picojson::array {}) {
        const std::optional<JsonReply> element = JsonReply::asObject(value);
        const std::optional<std::string> name = element ? element->getString("name") : std::nullopt;
        const std::optional<std::string> id = element ? element->getString("_id") : std::nullopt;
        if (!name || !id) {
            eng::log("Shop: an item without a name or an id is skipped");
            continue;
        }
        const ShopItem item = GameUtils::getShopItemFromName(*name);
        // A name the game does not know is passed over without a log entry, unlike an incomplete
        // item.
        if (item == SHOP_ITEM_NONE)
            continue;
        ShopItemData* record = GameUtils::getShopItemDetails(item);
        // A missing price becomes -1, which is below the 1 that setDataSource asks for, so the
        // item stays off that tab.
        record->buyPrice = element->getInt("store_price").value_or(-1);
        record->sellPrice = element->getInt("selling_price").value_or(-1);
        record->serverId = *id;
        record->serverName = *name;
        serverItems.pushBack(record);
        // The list keeps its own reference, so the one that came with the record is given up here;
        // without this each reply would leak its records.
        record->release();
    }
    // If no item was usable, the table goes on showing the lists it already has.
    if (serverItems.empty())
        return;
    setDataSource();
    shopTable->reloadData();
}

// Each part of the reply is optional and handled by itself, so one that carries only coins still
// updates the coins, tells the delegate and closes the popup.
void KRShop::handleTrade(const picojson::object& reply)
{
    const JsonReply answer(reply);
    if (const std::optional<JsonReply> item = answer.getObject("item")) {
        ShopItem traded = SHOP_ITEM_NONE;
        for (const char* key : kItemIdKeys) {
            const std::optional<std::string> id = item->getString(key);
            // An id missing from serverItems gives an empty name and leaves the earlier result
            // alone. If "itemId" leads to bread and "propId" to a lantern, the lantern wins; if
            // "propId" is unknown, it stays bread.
            const std::string name = id ? GameUtils::getShopItemNameFromId(*id, serverItems) : "";
            if (!name.empty())
                traded = GameUtils::getShopItemFromName(name);
        }
        const std::optional<int> count = item->getInt("count");
        if (count && *count < 0)
            eng::log("Shop: a negative count (%d) in the trade reply is ignored", *count);
        else if (count && traded != SHOP_ITEM_NONE)
            updateInventoryWithCount(traded, *count);
    }
    if (const std::optional<double> coins = answer.getNumber("coins")) {
        SoundManager::playSoundByTag(SOUND_CURRENCY_TRANSACTION, kSoundVolume, false);
        // Coins are turned into a whole number first, with 0 when that fails, while the token
        // balance below keeps its fraction: 12.5 stays 12.5.
        KRGameState::setCoins(static_cast<float>(JsonReply::toInt(*coins).value_or(0)));
    }
    if (const std::optional<double> glinters = answer.getNumber("glinters")) {
        SoundManager::playSoundByTag(SOUND_CURRENCY_TRANSACTION, kSoundVolume, false);
        KRGameState::setGlinter(static_cast<float>(*glinters));
    }
    // Told after the counts and balances are stored, so that the opener reads the new values.
    if (shopDelegate)
        shopDelegate->shopBuyButtonCallback(POPUP_RESULT_UPDATED);
    if (getChildByTag(TAG_TRADE_POPUP)) {
        // The selection belongs to the open popup and is dropped with it, so buySellItem sends
        // nothing until another item is chosen.
        selectedItem = nullptr;
        removeChildByTag(TAG_TRADE_POPUP);
    }
    shopTable->reloadData();
    // Set after the reload, since a reload could move the table and undo it; the player stays at
    // the same rows.
    shopTable->setContentOffset(savedOffset);
}

void KRShop::updateInventoryWithCount(ShopItem item, int count)
{
    const auto writer = std::find_if(std::begin(kCountWriters), std::end(kCountWriters),
                                     [item](const CountWriter& row) { return row.item == item; });
    // Without a matching row the store is skipped, but the bag count and the message are still
    // refreshed.
    if (writer != std::end(kCountWriters))
        writer->store(count);
    // Counted afresh rather than moved by the change, which would count ores,
    // buildings and NFTs as bag items and could go below zero.
    KRGameState::setInBagItemCount(BagContents::countItems());
    // The sell text has no numbers in it, so it needs no refresh after a trade.
    if (isBuyMode)
        updateMessage(MESSAGE_BUY);
}

void KRShop::showMessage(const std::string& text)
{
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", text, false, POPUP_MESSAGE, "Ok", "");
    popup->setPopUpDelegate(this);
    addChild(popup, Z_POPUP);
}

void KRShop::okButtonAction(Popup_Type type)
{
    // The popup is found by its type, which doubles as its tag among the shop's children. Both
    // answers just remove it, because these messages offer nothing to decide.
    removeChildByTag(type);
}

void KRShop::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}
