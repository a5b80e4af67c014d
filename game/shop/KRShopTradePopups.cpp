// The shop's quantity popup and NFT confirmation, and the client's trade limits.
#include "game/shop/KRShop.h"

#include "game/shop/ShopLayout.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/SharedArt.h"

#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

using ShopLayout::scaleToHeight;
using ShopLayout::scaleToWidth;
using ShopLayout::within;

constexpr const char* kFont = SharedArt::kFont;
const eng::Color3B kBrown = SharedArt::kDarkBrown;
constexpr eng::Color4B kDim { 0, 0, 0, 170 };
constexpr const char* kBlockerImage = "PlainBg.jpg";
constexpr const char* kPanelImage = "Popup_Tool.png";
constexpr const char* kCrossImage = SharedArt::kCrossImage;
constexpr const char* kCoinImage = "Coin.png";
constexpr const char* kBoxImage = "Text_Box.png";
constexpr const char* kSignImage = "Plus_Minus.png";
constexpr const char* kConfirmImage = "BuyButton.png";
constexpr const char* kNftBuyImage = "BuyNFT.png";
constexpr const char* kNftCancelImage = "CancelNFT.png";

// Shares of the shop (the panel) and of the panel (what it holds).
constexpr float kPanelY = 0.55f;
constexpr float kPanelYTablet = 0.6f;
constexpr float kPanelHeight = 0.7f;
constexpr eng::Vec2 kCrossAt { 0.9f, 0.89f };
constexpr float kCrossHeight = 0.19f;
constexpr eng::Vec2 kTitleAt { 0.5f, 0.77f };
constexpr int kTitleFontSize = 70;
constexpr eng::Vec2 kPictureAt { 0.35f, 0.5f };
constexpr float kPictureHeight = 0.37f;
constexpr float kCoinX = 0.6f;
constexpr float kCoinHeight = 0.15f;
constexpr int kPriceFontSize = 70;
constexpr eng::Vec2 kBoxAt { 0.5f, 0.23f };
constexpr float kBoxHeight = 0.13f;
constexpr int kCountFontSize = 90;
constexpr int kSignFontSize = 100;
constexpr eng::Vec2 kConfirmAt { 0.5f, 0.03f };
constexpr float kConfirmHeight = 0.2f;
constexpr int kCaptionFontSize = 80;
constexpr eng::Vec2 kNftTitleAt { 0.5f, 0.8f };
constexpr int kNftTitleFontSize = 45;
constexpr eng::Vec2 kNftTextAt { 0.5f, 0.55f };
constexpr int kNftTextFontSize = 35;
constexpr float kNftTextWidth = 0.725f;
constexpr eng::Vec2 kNftButtonsAt { 0.5f, 0.25f };
constexpr float kNftButtonWidth = 0.2f;

// Shares of a node's size, used both as positions through within() and as anchor points.
constexpr eng::Vec2 kMiddle { 0.5f, 0.5f };
constexpr eng::Vec2 kMiddleLeft { 0, 0.5f };
constexpr eng::Vec2 kMiddleRight { 1, 0.5f };
constexpr eng::Vec2 kMiddleTop { 0.5f, 1 };

// These are compared with an item's serverName, and the two backpack names with the stored type of
// the bag in use, so they must match those strings exactly.
constexpr const char* kSmallBackpack = "Small_Backpack";
constexpr const char* kMediumBackpack = "Medium_Backpack";
constexpr const char* kGlinters = "Glinters";

constexpr const char* kNftText = "You are about to purchase an NFT that will be sent directly to your Ravencoin "
                                 "wallet address. Are you sure you want to continue?";
constexpr const char* kNoGlinterText = "Sorry, you do not have enough Glinter to purchase.";
constexpr const char* kNoCoinsText = "Sorry, you do not have enough coins to purchase.";
constexpr const char* kBagFullText = "Sorry, You Can't add more, your backpack is full.";
constexpr const char* kOnlyBackpacksText = "You have only %d \"%s\" to sell.";
constexpr const char* kOnlyGlintersText = "You have only %d \"Glinters\" to sell.";
constexpr const char* kOnlyInBagText = "You only have %d in your backpack to sell.";
constexpr const char* kOneMediumText = "Sorry, You Can only Own one Backpack of \"Medium\" Type.";
constexpr const char* kOneSmallText = "Sorry, You Can only Own one Backpack of \"Small\" Type.";
constexpr const char* kBagInUseText = "Sorry, You Can't Sell, Currently Used bag.";
constexpr const char* kLastBagText = "Sorry, You Can't Sell, please Keep one BackPack to Enter mine.";

bool isBackpack(const std::string& serverName) { return serverName == kSmallBackpack || serverName == kMediumBackpack; }

// The pattern must take the count first and may then take the name; a pattern without "%s" ignores
// the extra argument. Text beyond 199 characters is cut off, not overrun.
std::string formatCount(const char* pattern, int count, const std::string& name = "")
{
    char text[200];
    std::snprintf(text, sizeof text, pattern, count, name.c_str());
    return text;
}

} // namespace

// Chooses between a refusal, the NFT confirmation and the quantity popup for the touched row. A
// negative row, an empty entry or a trade popup that is already open ends the call with nothing
// shown.
void KRShop::priceButtonCallback(int row, eng::Sprite*)
{
    // Stored ahead of the checks, so a touch that ends in a refusal also updates the offset.
    savedOffset = shopTable->getContentOffset();
    // The sign is tested before the cast, because a negative row would turn into a huge unsigned
    // index.
    ShopItemData* item = row >= 0 ? shopItems.at(static_cast<std::size_t>(row)) : nullptr;
    if (!item || getChildByTag(TAG_TRADE_POPUP))
        return;
    eng::log("itemData->itemType: %d: ", static_cast<int>(item->itemType));
    const bool nft = item->itemType == SHOP_ITEM_RANDOM_NFT;
    // A balance equal to the price is enough: only a smaller one is refused.
    if (isBuyMode && nft && KRGameState::getGlinter() < static_cast<float>(item->buyPrice)) {
        showMessage(kNoGlinterText);
        return;
    }
    // Only an empty purse is refused here. With 5 coins and a price of 50 the popup still opens,
    // as the price is not compared at this point.
    if (isBuyMode && !nft && KRGameState::getCoins() <= 0) {
        showMessage(kNoCoinsText);
        return;
    }
    if (nft)
        showNFTPopup(item);
    else
        showItemPopup(item);
}

// Starts a trade: remembers the item, resets the count and builds the dimmed root with its blocker
// and panel. The panel is returned at its unscaled size, so the caller can place children by
// shares of that size and must scale the panel itself when done.
eng::Node* KRShop::addTradePopupFrame(ShopItemData* item)
{
    selectedItem = item;
    // The count starts at 0 for every popup, matching the "0" that showItemPopup writes into the
    // count label.
    quantity = 0;
    const eng::Size size = getContentSize();
    eng::LayerColor* root = eng::LayerColor::create(kDim, size.width, size.height);
    root->setPosition(0, 0);
    root->setTag(TAG_TRADE_POPUP);
    addChild(root, kTradePopupZ);

    // Invisible but still a button, added before the panel so that it lies beneath it. Its width
    // comes from the window, not from the shop's own size.
    eng::Button* blocker = createButton(kBlockerImage, within(root, kMiddle), TAG_BLOCKER);
    blocker->setOpacity(0);
    scaleToWidth(blocker, winSize.width, kBlockerImage);
    root->addChild(blocker);

    const float panelY = GameUtils::ipad ? kPanelYTablet : kPanelY;
    return createSprite(kPanelImage, TAG_POPUP_PANEL, { 0.5f * size.width, panelY * size.height }, root, 0);
}

// Doubles as the test for an open trade popup: the handlers below do nothing when it returns null.
eng::Node* KRShop::tradePopupPanel() const
{
    eng::Node* root = getChildByTag(TAG_TRADE_POPUP);
    return root ? root->getChildByTag(TAG_POPUP_PANEL) : nullptr;
}

// Fills the panel for buying or selling by isBuyMode. Children are measured against the unscaled
// panel, and the last line scales the panel together with everything on it.
void KRShop::showItemPopup(ShopItemData* item)
{
    eng::Node* panel = addTradePopupFrame(item);
    const eng::Size panelSize = panel->getContentSize();

    eng::Button* cross = createButton(kCrossImage, TAG_POPUP_CLOSE, within(panel, kCrossAt), panel, callback(), 1.0f);
    scaleToHeight(cross, kCrossHeight * panelSize.height, kCrossImage);
    createTTFLabel(item->name, within(panel, kTitleAt), kMiddle, panel, kBrown, kFont, kTitleFontSize, TAG_PLAIN_LABEL);

    // Shares its tag with the panel, but it is a child of the panel, so the lookup from the root
    // in tradePopupPanel still finds the panel.
    BaseSprite* picture = createSprite(item->image, TAG_POPUP_PANEL, within(panel, kPictureAt), panel, 0);
    scaleToHeight(picture, kPictureHeight * panelSize.height, item->image);
    BaseSprite* coin = createSprite(kCoinImage, TAG_COIN, { kCoinX * panelSize.width, picture->getPositionY() },
                                    panel, 0);
    scaleToHeight(coin, kCoinHeight * panelSize.height, kCoinImage);
    const int price = isBuyMode ? item->buyPrice : item->sellPrice;
    // The price starts one full drawn coin width to the right of the coin's position: a coin at x
    // 600 that is drawn 100 wide puts the text at 700. The coin must therefore be scaled before
    // this is computed.
    const eng::Vec2 priceAt { coin->getPositionX() + coin->getContentSize().width * coin->getScale(),
                              coin->getPositionY() };
    createTTFLabel(std::to_string(price), priceAt, kMiddleLeft, panel, kBrown, kFont, kPriceFontSize, TAG_PLAIN_LABEL);

    BaseSprite* box = createSprite(kBoxImage, TAG_COUNT_BOX, within(panel, kBoxAt), panel, 0);
    const eng::Size boxSize = box->getContentSize();
    createTTFLabel("0", within(box, kMiddle), kMiddle, box, kBrown, kFont, kCountFontSize, TAG_COUNT_LABEL);
    // The anchors put both signs outside the box: plus begins at its right edge and minus ends at
    // its left edge.
    const struct {
        int tag;
        const char* sign;
        float x;
        eng::Vec2 anchor;
    } signs[] = { { TAG_PLUS, "+", 1, kMiddleLeft }, { TAG_MINUS, "-", 0, kMiddleRight } };
    for (const auto& sign : signs) {
        eng::Button* button = createButton(kSignImage, sign.tag, { sign.x * boxSize.width, 0.5f * boxSize.height },
                                           box, callback(), 1.0f);
        button->setAnchorPoint(sign.anchor);
        createTTFLabel(sign.sign, within(button, kMiddle), kMiddle, button, kBrown, kFont, kSignFontSize,
                       TAG_PLAIN_LABEL);
        // Fitted to the box's unscaled height; the box is scaled after the loop and takes its
        // signs and count along.
        scaleToHeight(button, boxSize.height, kSignImage);
    }
    scaleToHeight(box, kBoxHeight * panelSize.height, kBoxImage);

    eng::Button* confirm = createButton(kConfirmImage, TAG_CONFIRM, within(panel, kConfirmAt), panel, callback(), 1.0f);
    // Hung by its top edge, so the button starts at 0.03 of the panel's height and reaches below
    // the panel's lower edge.
    confirm->setAnchorPoint(kMiddleTop);
    createTTFLabelWithoutBoundry(isBuyMode ? "BUY" : "SELL", within(confirm, kMiddle), kMiddle, confirm,
                                 eng::Color3B::WHITE, kFont, kCaptionFontSize, TAG_PLAIN_LABEL);
    scaleToHeight(confirm, kConfirmHeight * panelSize.height, kConfirmImage);

    scaleToHeight(panel, kPanelHeight * winSize.height, kPanelImage);
}

// Asks for a plain yes or no, with no counter, so quantity stays 0 while this popup is open.
void KRShop::showNFTPopup(ShopItemData* item)
{
    eng::Node* panel = addTradePopupFrame(item);
    const eng::Size panelSize = panel->getContentSize();
    createTTFLabel(item->name, within(panel, kNftTitleAt), kMiddle, panel, kBrown, kFont, kNftTitleFontSize,
                   TAG_PLAIN_LABEL);
    eng::Label* text = createTTFLabel(kNftText, within(panel, kNftTextAt), kMiddle, panel, kBrown, kFont,
                                      kNftTextFontSize, -1);
    text->setDimensions(kNftTextWidth * panelSize.width, 0);

    // Both buttons are placed at the same point and meet there, one anchored by its right edge and
    // the other by its left. Cancel carries the same tag as the cross of the quantity popup.
    const struct {
        const char* image;
        int tag;
        eng::Vec2 anchor;
    } buttons[] = { { kNftBuyImage, TAG_NFT_BUY, kMiddleRight }, { kNftCancelImage, TAG_POPUP_CLOSE, kMiddleLeft } };
    for (const auto& entry : buttons) {
        eng::Button* button = createButton(entry.image, entry.tag, within(panel, kNftButtonsAt), panel, callback(), 1.0f);
        button->setAnchorPoint(entry.anchor);
        scaleToWidth(button, kNftButtonWidth * panelSize.width, entry.image);
    }
    scaleToHeight(panel, kPanelHeight * winSize.height, kPanelImage);
}

// The count is stored even when no label is found; the label only mirrors it.
void KRShop::setQuantity(int count)
{
    quantity = count;
    eng::Node* panel = tradePopupPanel();
    eng::Node* box = panel ? panel->getChildByTag(TAG_COUNT_BOX) : nullptr;
    if (auto* label = box ? box->getChildByTag<eng::Label>(TAG_COUNT_LABEL) : nullptr)
        label->setString(std::to_string(count));
}

// Returns the message that explains why the count cannot rise by one, or an empty string when it
// can. selectedItem must be set.
std::string KRShop::refusalToAddOne() const
{
    const std::string& serverName = selectedItem->serverName;
    if (isBuyMode) {
        // Backpacks and Glinters are not counted against the bag's capacity; the limit of one
        // backpack is checked in refusalToTrade.
        if (isBackpack(serverName) || serverName == kGlinters)
            return "";
        // Counts what is carried plus what is already chosen, in 64 bits so the sum cannot
        // overflow. With a capacity of 20 and 15 carried, the fifth item passes at 19 and a sixth
        // is refused at 20.
        const int64_t filled = int64_t { KRGameState::getInBagItemCount() } + quantity;
        return filled < KRGameState::getBagMaxCapacity() ? "" : kBagFullText;
    }
    // Selling is limited by what the player holds: with 3 held, the step from 2 to 3 passes and
    // the next is refused.
    const int held = GameUtils::getItemCountInBag(selectedItem->itemType);
    if (quantity < held)
        return "";
    if (isBackpack(serverName))
        return formatCount(kOnlyBackpacksText, held, selectedItem->name);
    if (serverName == kGlinters)
        return formatCount(kOnlyGlintersText, held);
    return formatCount(kOnlyInBagText, held);
}

void KRShop::increaseQuantity()
{
    if (!tradePopupPanel() || !selectedItem)
        return;
    const std::string refusal = refusalToAddOne();
    // Purchases of backpacks and Glinters have no upper limit in refusalToAddOne, so the INT_MAX
    // test keeps the addition from overflowing.
    if (!refusal.empty())
        showMessage(refusal);
    else if (quantity < INT_MAX)
        setQuantity(quantity + 1);
}

void KRShop::decreaseQuantity()
{
    // The count stops at 1 on the way down; once raised, it does not return to 0 in this popup.
    if (tradePopupPanel() && quantity >= 2)
        setQuantity(quantity - 1);
}

// Checks the whole chosen amount when the trade is confirmed; an empty string lets it through.
// Only backpacks have rules here, and selectedItem must be set.
std::string KRShop::refusalToTrade() const
{
    const std::string& serverName = selectedItem->serverName;
    if (isBuyMode) {
        // A backpack is sold to the player only as a single piece, and only while none of that
        // type is owned.
        if (serverName == kMediumBackpack && !(quantity == 1 && KRGameState::getMediumBackpackCount() <= 0))
            return kOneMediumText;
        if (serverName == kSmallBackpack && !(quantity == 1 && KRGameState::getSmallBackpackCount() <= 0))
            return kOneSmallText;
        return "";
    }
    if (!isBackpack(serverName))
        return "";
    if (serverName == KRGameState::getBagPackType())
        return kBagInUseText;
    // Selling must leave at least one backpack of either type. With 1 small and 0 medium, selling
    // 1 equals the total and is refused; with 1 of each the total is 2, so 1 may go.
    if (int64_t { quantity }
        == int64_t { KRGameState::getSmallBackpackCount() } + KRGameState::getMediumBackpackCount())
        return kLastBagText;
    return "";
}

// A refusal leaves the popup and its count as they are, so the player can change the amount and
// confirm again.
void KRShop::confirmTrade()
{
    if (!tradePopupPanel() || !selectedItem)
        return;
    const std::string refusal = refusalToTrade();
    if (refusal.empty())
        buySellItem(quantity);
    else
        showMessage(refusal);
}

void KRShop::buyNFT()
{
    if (!tradePopupPanel())
        return;
    // The mode, the row list and the table change together, since priceButtonCallback looks its
    // rows up in shopItems.
    isBuyMode = true;
    shopItems = buyItems;
    shopTable->reloadData();
    // The amount is given as 1 because this popup never raises quantity from 0.
    buySellItem(1);
}

// Clears the item along with the popup, so later calls of the count and confirm handlers stop at
// their guards. quantity is left alone, as the next popup resets it.
void KRShop::closeTradePopup()
{
    selectedItem = nullptr;
    removeChildByTag(TAG_TRADE_POPUP);
}
