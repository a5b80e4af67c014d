#pragma once

#include "engine/scene/Widget.h"
#include "engine/ui/TableViewCell.h"

#include <string>

namespace eng {
class Button;
}
class KRShopCellDelegate;
class ShopItemData;

// One row of the shop's table: the item's picture and name on a panel, and a
// price button with the buy or the sell price. In sell mode the button is
// enabled only while the backpack holds the item. The shop builds a new cell for
// every row it is asked for and tags it with the row.
class KRShopCell : public eng::TableViewCell {
public:
    static KRShopCell* createCell();

    void setPopUpDelegate(KRShopCellDelegate* delegate) { cellDelegate = delegate; }
    // Lays the row out in a box of that size.
    void setUpUI(ShopItemData* item, eng::Size size, bool buyMode);
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    // A button of the one image with a white bitmap-font title, added to the parent.
    eng::Button* createButtonWithText(const std::string& image, const std::string& title, int tag,
                                      eng::Vec2 position, eng::Node* parent, eng::Widget::TouchEventCallback callback);

    enum Tag {
        TAG_TITLE = 1111,
        TAG_PANEL = 102102,
        TAG_PICTURE = 102103,
        TAG_PRICE_BUTTON = 10320132,
    };

    // Not owned: the shop's lists hold the record while its rows exist.
    ShopItemData* itemData { nullptr };
    bool isBuyMode { true };

protected:
    KRShopCell() = default;

private:
    KRShopCellDelegate* cellDelegate { nullptr };
};
