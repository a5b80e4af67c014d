#pragma once

#include "game/shop/KRShopCellDelegate.h"

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"
#include "game/core/ShopItem.h"
#include "game/core/ShopItemData.h"

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/ui/TableView.h"

#include <string>

class BaseSprite;
class KRShopDelegate;

// The town's shop: one table of items under a BUY and a SELL tab, each row with
// its price. A row's price button opens the quantity popup (or, for the random
// NFT, a purchase confirmation) over the shop; a confirmed trade is one request
// to the server, whose reply writes the item's new backpack count, the coins and
// the token balance. Bought items go straight into the backpack and sold ones
// come out of it. On entry the server's item list, with its ids and prices,
// replaces the fixed catalogue.
class KRShop : public eng::TableViewDataSource,
               public eng::TableViewDelegate,
               public BaseLayer,
               public KRShopCellDelegate,
               public KRPopUpDelegate,
               public KRServerDelegate {
public:
    // Not added anywhere; null when the layer cannot be made.
    static KRShop* showShopPopup();
    // Not owned.
    void setShopDelegate(KRShopDelegate* delegate) { shopDelegate = delegate; }

    long numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::Size tableCellSizeForIndex(eng::TableView* table, long idx) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, long idx) override;
    // A touch on a row outside its price button does nothing.
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    void onEnter() override;
    void onExit() override;

    void priceButtonCallback(int row, eng::Sprite* panel) override;
    void serverResponseComplete(int tag) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;

    // The one touch callback of the shop's buttons and of its trade popups.
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    void setDataSource();
    void addTableView(BaseSprite* panel);
    void createBuySellButton(BaseSprite* panel);
    void createSellMessage(BaseSprite* panel);
    // MESSAGE_BUY or MESSAGE_SELL; any other value does nothing.
    void updateMessage(int message);
    // The server's item list, while logged in.
    void getShopItems();
    // The trade of the selected item, while logged in; nothing below one.
    void buySellItem(int quantity);
    // Stores the item's new count from a trade reply and the bag's item count.
    void updateInventoryWithCount(ShopItem item, int count);
    void showItemPopup(ShopItemData* item);
    void showNFTPopup(ShopItemData* item);

    enum Tag {
        TAG_BLOCKER_BUTTON = 0,
        TAG_CLOSE_BUTTON = 12001,
        TAG_BUY_TAB = 12002,
        TAG_SELL_TAB = 12003,
        TAG_SHOP_PANEL = 12004,
        TAG_TAB_STRIP = 12005,
        TAG_TRADE_POPUP = 12006,
        TAG_CONFIRM = 12007,
        TAG_POPUP_CLOSE = 12010,
        TAG_PLUS = 12011,
        TAG_MINUS = 12012,
        TAG_COUNT_LABEL = 12013,
        TAG_COUNT_BOX = 12014,
        TAG_MESSAGE_BASE = 12015,
        TAG_MESSAGE_LABEL = 12016,
        TAG_NFT_BUY = 12019,
        TAG_POPUP_PANEL = 11111,
        TAG_COIN = 11166,
        TAG_PLAIN_LABEL = 987,
    };
    enum Message { MESSAGE_BUY = 1, MESSAGE_SELL = 2 };
    // The request's operation.
    enum Operation { OPERATION_BUY = 1, OPERATION_SELL = 2 };
    static constexpr int kTradePopupZ = 99;
    static constexpr const char* kGameDataQuery = "?allItems=true";

    eng::Size tableSize;
    eng::Vec2 savedOffset;
    eng::TableView* shopTable { nullptr };
    eng::RefVector<ShopItemData> shopItems;
    eng::RefVector<ShopItemData> buyItems;
    eng::RefVector<ShopItemData> sellItems;
    eng::RefVector<ShopItemData> serverItems;
    // The item of the open trade popup.
    eng::RefPtr<ShopItemData> selectedItem;
    KRShopDelegate* shopDelegate { nullptr };
    bool isBuyMode { true };
    // The count chosen in the quantity popup.
    int quantity { 0 };

protected:
    KRShop() = default;
    bool init() override;

private:
    void build();
    void showTab(bool buy);
    void close();
    void handleGameData(const picojson::object& reply);
    void handleTrade(const picojson::object& reply);
    void showMessage(const std::string& text);
    TouchCallback callback();

    // The trade popups.
    eng::Node* addTradePopupFrame(ShopItemData* item);
    eng::Node* tradePopupPanel() const;
    void setQuantity(int count);
    void increaseQuantity();
    void decreaseQuantity();
    void confirmTrade();
    void buyNFT();
    void closeTradePopup();
    // The refusal of a + press, "" when the count may go up.
    std::string refusalToAddOne() const;
    // The refusal of the confirm button, "" when the trade may go.
    std::string refusalToTrade() const;
};
