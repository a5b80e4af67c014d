/*
 * Builds one shop row as nested nodes and reports the release of its price button. setUpUI() hangs
 * the panel on the cell, and the picture, name and price button on the panel, each placed by
 * shares of its parent's unscaled size, so that the panel's scale carries all three. The button's
 * touches come back through buttonCallback(), which hands the cell's own tag and the panel to the
 * delegate. Both the tag and the delegate must therefore be set before a release can reach the
 * right row.
 */
#include "game/shop/KRShopCell.h"

#include "game/shop/KRShopCellDelegate.h"
#include "game/shop/ShopLayout.h"

#include "game/core/BaseLayer.h"
#include "game/core/GameUtils.h"
#include "game/core/LayoutScale.h"
#include "game/core/ShopItemData.h"
#include "game/core/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace {

constexpr const char* kPanelImage = "shopPanel.png";
constexpr const char* kPriceImage = "PriceBtn.png";
constexpr const char* kTokenPriceImage = "GlinterPriceImg.png";
constexpr const char* kTitleFont = "arial.fnt";

// Shares of the cell (the panel) and of the panel (what it holds).
constexpr eng::Vec2 kPanelAt { 0.525f, 0.5f };
constexpr eng::Vec2 kPictureAt { 0.13f, 0.5f };
constexpr float kPictureHeight = 0.7f;
constexpr eng::Vec2 kNameAt { 0.28f, 0.5f };
constexpr int kNameFontSize = 60;
// A name wider than the first share is shrunk to the second.
constexpr float kNameMaxWidth = 0.45f;
constexpr float kNameShrunkWidth = 0.5f;
constexpr float kPriceWidth = 0.2f;
// The price button sits this share of its own width in from the panel's right edge.
constexpr float kPriceInset = 0.6f;

// The price title inside its button.
constexpr int kTitleFontSize = 80;
// The title starts at 0.45 of the button's width and takes at most 0.3 of it, so it ends by 0.75.
constexpr float kTitleX = 0.45f;
constexpr float kTitleMaxWidth = 0.3f;

constexpr eng::Vec2 kMiddleLeft { 0, 0.5f };
constexpr float kClickVolume = 10.0f;

using ShopLayout::within;

} // namespace

// The new cell is blank until setUpUI() fills it.
KRShopCell* KRShopCell::createCell()
{
    auto* cell = new KRShopCell();
    return eng::autoreleaseIfInitialized(cell, cell->init());
}

void KRShopCell::setUpUI(ShopItemData* item, eng::Size size, bool buyMode)
{
    // Without a record nothing is laid out, and itemData and isBuyMode keep their former values.
    if (!item)
        return;
    eng::log("Item Buy: %s ", item->name.c_str());
    itemData = item;
    isBuyMode = buyMode;

    eng::Sprite* panel = BaseLayer::createSprite(kPanelImage, TAG_PANEL, within(size, kPanelAt), this, 0);
    const eng::Size panelSize = panel->getContentSize();
    panel->setScale(LayoutScale::fit(size.width, panelSize.width, kPanelImage));

    eng::Sprite* picture = BaseLayer::createSprite(item->image, TAG_PICTURE, within(panelSize, kPictureAt), panel, 0);
    picture->setScale(LayoutScale::fit(kPictureHeight * panelSize.height, picture->getContentSize().height, item->image));

    // Anchored at its left middle, so a longer name grows to the right, away from the picture.
    eng::Label* name = BaseLayer::createBMFLabel(item->name, within(panelSize, kNameAt), kMiddleLeft,
                                                 eng::Color3B::WHITE, kTitleFont, kNameFontSize, TAG_TITLE);
    panel->addChild(name);
    const float nameWidth = name->getContentSize().width;
    if (nameWidth > kNameMaxWidth * panelSize.width)
        name->setScale(kNameShrunkWidth * panelSize.width / nameWidth);

    const int price = buyMode ? item->buyPrice : item->sellPrice;
    const char* image = item->itemType == SHOP_ITEM_RANDOM_NFT ? kTokenPriceImage : kPriceImage;
    eng::Button* priceButton = createButtonWithText(image, std::to_string(price), TAG_PRICE_BUTTON, {}, panel,
        [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); });
    const eng::Size buttonSize = priceButton->getContentSize();
    priceButton->setScale(LayoutScale::fit(kPriceWidth * panelSize.width, buttonSize.width, image));
    // The position waits until here because the inset needs the button's size. It uses the
    // unscaled width: a 1000-wide panel and a 200-wide image give x = 1000 - 0.6 * 200 = 880.
    priceButton->setPosition(panelSize.width - kPriceInset * buttonSize.width, 0.5f * panelSize.height);
    if (!buyMode)
        priceButton->setEnabled(GameUtils::getItemCountInBag(item->itemType) >= 1);
}

eng::Button* KRShopCell::createButtonWithText(const std::string& image, const std::string& title, int tag,
                                              eng::Vec2 position, eng::Node* parent,
                                              eng::Widget::TouchEventCallback callback)
{
    eng::Button* button = BaseLayer::createButton(image, position, tag);
    const eng::Size size = button->getContentSize();
    eng::Label* label = BaseLayer::createBMFLabel(title, within(size, { kTitleX, 0.5f }), kMiddleLeft,
                                                  eng::Color3B::WHITE, kTitleFont, kTitleFontSize, TAG_TITLE);
    const float width = label->getContentSize().width;
    // Only a title over the limit is scaled. On a 400-wide button the limit is 120, so a 240-wide
    // title gets a scale of 0.5.
    if (width > kTitleMaxWidth * size.width)
        label->setScale(kTitleMaxWidth * size.width / width);
    button->addChild(label);
    if (parent)
        parent->addChild(button);
    button->addTouchEventListener(std::move(callback));
    return button;
}

void KRShopCell::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    // The click sounds on the press, while the trade waits for the release below.
    if (type == eng::Widget::TouchEventType::BEGAN)
        SoundManager::playSoundByTag(SOUND_BUTTON_CLICK, kClickVolume, false);
    auto* button = dynamic_cast<eng::Button*>(sender);
    if (type != eng::Widget::TouchEventType::ENDED || !button || button->getTag() != TAG_PRICE_BUTTON || !cellDelegate)
        return;
    // The panel is found as the button's parent, so the button has to stay a direct child of it.
    cellDelegate->priceButtonCallback(getTag(), dynamic_cast<eng::Sprite*>(button->getParent()));
}
