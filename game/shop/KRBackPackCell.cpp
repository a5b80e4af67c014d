/*
 * Builds a table cell that shows an item on a button with its count on a badge, and passes an
 * accepted tap on to a delegate. A cell starts out empty: setUpUI gives it the item and the side
 * it stands for, and the count, the button's state and the tap checks all depend on these two.
 * Nothing is moved between bag and caravan here, since the delegate is told the row and the button
 * and does the rest.
 */
#include "game/shop/KRBackPackCell.h"

#include "game/shop/KRBackPackCellDelegate.h"
#include "game/shop/ShopLayout.h"

#include "game/core/BaseLayer.h"
#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/SharedArt.h"
#include "game/core/ShopItemData.h"
#include "game/core/SoundManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {

using ShopLayout::scaleToHeight;
using ShopLayout::within;

constexpr const char* kButtonImage = "Bluebox.png";
constexpr const char* kBadgeImage = "Count_Base.png";
constexpr const char* kCountFont = SharedArt::kFont;
constexpr int kCountFontSize = 33;
const eng::Color3B kBrown = SharedArt::kDarkBrown;
constexpr const char* kTitleFont = "arial.fnt";
constexpr int kTitleFontSize = 80;
constexpr float kClickVolume = 10.0f;

// Shares of the cell (the button) and of the button (what it holds).
constexpr eng::Vec2 kButtonAt { 0.5f, 0.675f };
constexpr float kButtonHeight = 0.65f;
constexpr float kPictureHeight = 0.8f;
// The badge's centre lies half its own height below the button's bottom edge (0.35 / 2 = 0.175),
// so with centred anchors the badge hangs from that edge without covering the picture.
constexpr eng::Vec2 kBadgeAt { 0.5f, -0.175f };
constexpr float kBadgeHeight = 0.35f;
constexpr float kTitleX = 0.45f;

} // namespace

KRBackPackCell* KRBackPackCell::createCell()
{
    auto* cell = new KRBackPackCell();
    return eng::autoreleaseIfInitialized(cell, cell->init());
}

// Reads itemData without a null check, so callers must make sure the item is set first.
int KRBackPackCell::count() const
{
    return inBag ? GameUtils::getItemCountInBag(itemData->itemType) : GameUtils::getItemCount(itemData->itemType);
}

void KRBackPackCell::setUpUI(ShopItemData* item, eng::Size size, bool bag)
{
    // Without an item the cell stays blank, and buttonCallback ignores it because itemData is
    // still null.
    if (!item)
        return;
    itemData = item;
    inBag = bag;

    eng::Button* button = createButtonWithText(kButtonImage, "", TAG_ITEM_BUTTON, within(size, kButtonAt), this,
        [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); });
    const eng::Size buttonSize = button->getContentSize();

    eng::Sprite* picture = BaseLayer::createSprite(item->image, TAG_PICTURE, within(buttonSize, { 0.5f, 0.5f }),
                                                   button, 0);
    // Measured against the button's own content size, so the scale given to the button at the end
    // carries over: 0.8 of the button at 0.65 of the cell makes a picture 0.52 of the cell high.
    scaleToHeight(picture, kPictureHeight * buttonSize.height, item->image);
    eng::Sprite* badge = BaseLayer::createSprite(kBadgeImage, 0, within(buttonSize, kBadgeAt), button, 0);
    scaleToHeight(badge, kBadgeHeight * buttonSize.height, kBadgeImage);

    const int shown = count();
    eng::Label* label = createTTFLabel(std::to_string(shown), badge->getPosition(), { 0.5f, 0.5f }, button, kBrown,
                                       kCountFont, kCountFontSize, TAG_COUNT);
    label->setName(kCountName);
    button->setEnabled(shown > 0);
    button->setName(bag ? kBagItemName : kCaravanItemName);
    scaleToHeight(button, kButtonHeight * size.height, kButtonImage);
}

eng::Button* KRBackPackCell::createButtonWithText(const std::string& image, const std::string& title, int tag,
                                                  eng::Vec2 position, eng::Node* parent,
                                                  eng::Widget::TouchEventCallback callback)
{
    eng::Button* button = BaseLayer::createButton(image, position, tag);
    eng::Label* label = BaseLayer::createBMFLabel(title, within(button, { kTitleX, 0.5f }), { 0, 0.5f },
                                                  eng::Color3B::WHITE, kTitleFont, kTitleFontSize, 0);
    button->addChild(label);
    // With a null parent the button comes back unattached, and the caller has to add it.
    if (parent)
        parent->addChild(button);
    button->addTouchEventListener(std::move(callback));
    return button;
}

eng::Label* KRBackPackCell::createTTFLabel(const std::string& text, eng::Vec2 position, eng::Vec2 anchor,
                                           eng::Node* parent, eng::Color3B colour, const std::string& font, int size,
                                           int tag)
{
    return BaseLayer::createTTFLabelWithoutBoundry(text, position, anchor, parent, colour, font, size, tag);
}

void KRBackPackCell::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    // The click sounds on touch down, before any check, so a tap that is refused below is still
    // heard.
    if (type == eng::Widget::TouchEventType::BEGAN)
        SoundManager::playSoundByTag(SOUND_BUTTON_CLICK, kClickVolume, false);
    auto* button = dynamic_cast<eng::Button*>(sender);
    if (type != eng::Widget::TouchEventType::ENDED || !button || button->getTag() != TAG_ITEM_BUTTON || !itemData)
        return;
    // Applies to moves into the bag; a full bag can still be emptied into the caravan.
    if (!inBag && KRGameState::getInBagItemCount() >= KRGameState::getBagMaxCapacity())
        return;
    const int available = count();
    if (available < 1)
        return;
    // The last one goes with this tap; the rebuilt cell shows the empty side.
    if (available == 1)
        button->setEnabled(false);
    // The row is this cell's own tag, which setUpUI does not set, so the table's owner must. The
    // call comes last, so no member is read after the delegate has acted.
    if (cellDelegate)
        cellDelegate->priceButtonCallback(getTag(), button);
}
