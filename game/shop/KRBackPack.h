#pragma once

#include "game/shop/BagContents.h"
#include "game/shop/KRBackPackCellDelegate.h"
#include "game/shop/structBagItem.h"

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"
#include "game/core/ShopItemData.h"

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/ui/TableView.h"

#include <array>
#include <string>
#include <vector>

class KRBackPackDelegate;

// The popup in which the miner moves tools and supplies between the backpack
// and the caravan: the bag's counts in the upper table, the caravan's in the
// lower one; a tap moves one unit (a pick is 30 hits). Every move is stored at
// once; Done saves the moved props' bag counts on the server, Close undoes the
// moves. Opened right after the player has switched bags, it first empties the
// old bag into the caravan, on the server and here, and stays open.
class KRBackPack : public BaseLayer,
                   private eng::TableViewDataSource,
                   private eng::TableViewDelegate,
                   public KRBackPackCellDelegate,
                   public KRPopUpDelegate,
                   public KRServerDelegate {
public:
    // Not added anywhere; null when the layer cannot be made. The parent it is
    // added to holds the HUD as "HUD_LAYER".
    static KRBackPack* showShopPopup();
    // Not owned.
    void backPackDelegate(KRBackPackDelegate* delegate) { bagDelegate = delegate; }

    void onEnter() override;
    void onExit() override;

    void priceButtonCallback(int row, eng::Button* button) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;

    // Close and Done.
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    // What Close does: the moves not saved are undone and the popup leaves.
    void close();

    void setDataSource();
    void addBagTableView();
    void addCaravanTableView();
    void setInBagItemCountTotal();
    // Moves the stored item count by the change and shows it.
    void updateBackPackCount(int change);
    void getShopItems();
    void setBagItemCountToZeroRemote();
    void setBagItemCountToZeroLocal();
    void setOldCount();
    void resetDataOnError();
    void updateInventory(ShopItem item);

    eng::TableView* getBagTable() const { return bagTable; }
    eng::TableView* getCaravanTable() const { return caravanTable; }
    const eng::RefVector<ShopItemData>& getItemList() const { return itemList; }

    // The carriable props of the server's list, for the whole run: rebuilt by
    // each game-data reply a backpack popup receives, read by whichever is open.
    static std::vector<structBagItem> bagItemsVector;

    enum Tag {
        TAG_BLOCKER_BUTTON = 0,
        TAG_CLOSE_BUTTON = 12001,
        TAG_PANEL = 12004,
        TAG_BAG_TABLE = 12015,
        TAG_CARAVAN_TABLE = 12016,
        TAG_COUNT_LABEL = 12017,
        TAG_DONE = 12018,
        TAG_HEADING = 1212,
        TAG_DECOR = 232,
        TAG_TEXT = 12121,
    };
    static constexpr const char* kGameDataQuery = "?props=true";
    static constexpr const char* kHudName = "HUD_LAYER";

protected:
    KRBackPack() = default;
    bool init() override;

private:
    // The stored counts a roll-back returns to, taken by this popup.
    struct Snapshot {
        std::array<int, BagContents::kCarriedCount> inBag {};
        std::array<int, BagContents::kCarriedCount> inCaravan {};
        int inBagTotal { 0 };
        int capacity { 0 };
    };
    // Which save is waiting for its reply.
    enum class PendingSave { NONE, MOVES, EMPTY_OLD_BAG };

    long numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::Size tableCellSizeForIndex(eng::TableView* table, long idx) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, long idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    void build();
    BaseSprite* panel() const;
    eng::TableView* addTable(int tag, eng::Vec2 centre, float width);
    void reloadTables();
    void showCount();
    void showMessage(const std::string& text);
    TouchCallback callback();
    void handleGameData(const picojson::object& reply);
    void handleSaved();
    void saveMoves();
    // Whether the save went out.
    bool sendBagItems(const std::vector<const structBagItem*>& items, bool zeroed);
    void refreshHud();
    void rollBackAndShow();
    // Moves one unit of the carried item; false when the move is refused.
    bool move(const CarriedItem& carried);
    void markMoved(const CarriedItem& carried);

    eng::Vec2 savedOffset;
    Snapshot saved;
    eng::Size cellBaseSize;
    eng::TableView* bagTable { nullptr };
    eng::TableView* caravanTable { nullptr };
    eng::RefVector<ShopItemData> itemList;
    eng::RefVector<ShopItemData> serverItemList;
    eng::RefPtr<ShopItemData> selectedItem;
    bool fromBag { false };
    PendingSave pendingSave { PendingSave::NONE };
    KRBackPackDelegate* bagDelegate { nullptr };
};
