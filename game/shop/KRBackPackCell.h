#pragma once

#include "engine/scene/Widget.h"
#include "engine/ui/TableViewCell.h"

#include <string>

namespace eng {
class Button;
class Label;
} // namespace eng
class KRBackPackCellDelegate;
class ShopItemData;

// One item of the backpack's two tables: the item's picture on a button with
// its count below, in the bag or in the caravan. A tap is checked against the
// counts and the bag's capacity, read afresh, before it is reported as a move.
class KRBackPackCell : public eng::TableViewCell {
public:
    static KRBackPackCell* createCell();

    void setPopUpDelegate(KRBackPackCellDelegate* delegate) { cellDelegate = delegate; }
    void setUpUI(ShopItemData* item, eng::Size size, bool inBag);
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    // A button of the one image with a white bitmap-font title (the cell passes none), added to the parent.
    eng::Button* createButtonWithText(const std::string& image, const std::string& title, int tag,
                                      eng::Vec2 position, eng::Node* parent, eng::Widget::TouchEventCallback callback);
    eng::Label* createTTFLabel(const std::string& text, eng::Vec2 position, eng::Vec2 anchor, eng::Node* parent,
                               eng::Color3B colour, const std::string& font, int size, int tag);

    enum Tag {
        TAG_ITEM_BUTTON = 10320132,
        TAG_PICTURE = 102103,
        TAG_COUNT = 12121,
    };
    static constexpr const char* kBagItemName = "bagItem";
    static constexpr const char* kCaravanItemName = "caravanItem";
    static constexpr const char* kCountName = "toolCount";

    // Not owned: the backpack's item list holds the record while its cells exist.
    ShopItemData* itemData { nullptr };
    bool inBag { false };

protected:
    KRBackPackCell() = default;

private:
    // The item's count on this cell's side, picks as whole picks.
    int count() const;

    KRBackPackCellDelegate* cellDelegate { nullptr };
};
