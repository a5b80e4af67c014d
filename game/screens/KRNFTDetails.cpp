/*
 * Builds a panel with two headings and three NFT icons and turns taps on those icons into links.
 * createScreen() hands over to create(), which runs init(), and that calls setupUI() once the base
 * layer is ready. The icons share one callback, which goes through buttonCallback() to the shared
 * frame code together with kLinks, the table that pairs each icon's tag with a link name. The
 * entrance animation starts when the screen enters the scene.
 */
#include "game/screens/KRNFTDetails.h"

#include "game/screens/InfoScreenFrame.h"

#include "game/core/GameUtils.h"

#include "engine/scene/Factory.h"
#include "engine/ui/Button.h"

namespace {

using Frame = InfoScreenFrame;

constexpr Frame::Text kTitles[] {
    { "WHAT ARE NFTs?", 0.15f, 0.8f },
    { "Purchase Raven NFTs: ", 0.15f, 0.55f },
};
constexpr float kIconX = 0.15f;
constexpr float kCollectionY = 0.7f;
constexpr float kPurchaseY = 0.45f;
constexpr float kIconWidth = 0.11f;
// The third icon starts this many unscaled widths of the second to its right.
constexpr float kIconSpacing = 1.1f;
const eng::Vec2 kMiddleLeft { 0, 0.5f };

} // namespace

KRNFTDetails* KRNFTDetails::createScreen()
{
    return create();
}

KRNFTDetails* KRNFTDetails::create()
{
    auto* screen = new KRNFTDetails();
    return autoreleaseIfInitialized(screen, screen->init());
}

bool KRNFTDetails::init()
{
    if (!BaseLayer::init())
        return false;
    setupUI();
    return true;
}

void KRNFTDetails::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRNFTDetails::onExit()
{
    BaseLayer::onExit();
}

void KRNFTDetails::setupUI()
{
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    dimBehind(addTouchBlocker(TAG_BLOCKER, true));
    panel = Frame::createPanel(*this, TAG_NFT_PANEL, 0.475f);
    Frame::addHeading(panel, "NFT_Heading.png", Frame::Fit::WIDTH, 0.55f);
    const float iconWidth = kIconWidth * panel->getContentSize().width;
    // Anchoring at the middle of the left edge makes an icon's x its left edge, so icons of
    // different shapes line up with the titles, which use the same 0.15 share and the same anchor.
    const auto addIcon = [&](const char* image, int tag, eng::Vec2 position) {
        eng::Button* icon = createButton(image, tag, position, panel, callback, 1.0f);
        icon->setAnchorPoint(kMiddleLeft);
        Frame::fitWidth(icon, iconWidth, image);
        return icon;
    };

    createTTFLabel(kTitles[0].text, Frame::at(panel, kTitles[0].x, kTitles[0].y), kMiddleLeft, panel,
                   Frame::kDarkBrown, Frame::kFont, 30, Frame::TAG_TEXT);
    addIcon("NFT_Icon.png", TAG_COLLECTION, Frame::at(panel, kIconX, kCollectionY));
    createTTFLabel(kTitles[1].text, Frame::at(panel, kTitles[1].x, kTitles[1].y), kMiddleLeft, panel,
                   Frame::kDarkBrown, Frame::kFont, 30, Frame::TAG_TEXT);
    eng::Button* purchase = addIcon("PurchaseNFTIcon.png", TAG_MARKETPLACE, Frame::at(panel, kIconX, kPurchaseY));
    // The third icon is placed from the second, not from the panel, so moving kIconX or kPurchaseY
    // moves both. With a content width of 200 it starts 1.1 * 200 = 220 to the right of the second
    // icon's left edge.
    const eng::Vec2 ravenAt { purchase->getPosition().x + kIconSpacing * purchase->getContentSize().width,
                              purchase->getPosition().y };
    addIcon("RVNNFTIcon.png", TAG_RAVENCOIN_NFTS, ravenAt);

    Frame::finish(*this, panel, callback, 0.9f);
}

void KRNFTDetails::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    Frame::handleTouch(*this, sender, type, kLinks, true);
}
