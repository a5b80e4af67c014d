/*
 * Builds a scrolling text page with two wallet buttons whose tags select links. create runs init,
 * which runs setupUI to make the panel, the scroll view and its contents in that order, since each
 * is the parent or the measure of the next. onEnter plays the popup animation, and buttonCallback
 * passes touches to the shared frame together with kLinks.
 */
#include "game/screens/KRGlinter.h"

#include "game/screens/InfoScreenFrame.h"

#include "game/core/GameUtils.h"

#include "engine/scene/Factory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

namespace {

const eng::Color3B kBodyColour { 128, 10, 0 };
constexpr float kBodyWidth = 0.825f;
// A share of the panel's width, while kBodyWidth is a share of the scroll view's.
constexpr float kWalletWidth = 0.1167f;
// The second wallet starts this many unscaled widths of the first to its right.
constexpr float kWalletSpacing = 1.5f;
// With this anchor a position names a node's top left corner, so text and buttons extend right and
// down from it.
const eng::Vec2 kTopLeft { 0, 1 };

const char* const kBody =
    "A Glinter ($GLNTX) is an in-game digital utility token that players earn by playing The Korvel Miner game. "
    "The token is built on the decentralized Ravencoin Network. Glinters are primarily used as an in-game currency "
    "but they can be withdrawn outside the game and stored in a personal digital wallet that supports digital "
    "assets built on the Ravencoin network.";

} // namespace

KRGlinter* KRGlinter::createScreen()
{
    return create();
}

KRGlinter* KRGlinter::create()
{
    auto* screen = new KRGlinter();
    return autoreleaseIfInitialized(screen, screen->init());
}

bool KRGlinter::init()
{
    if (!BaseLayer::init())
        return false;
    setupUI();
    return true;
}

void KRGlinter::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRGlinter::onExit()
{
    BaseLayer::onExit();
}

void KRGlinter::setupUI()
{
    using Frame = InfoScreenFrame;
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    dimBehind(addTouchBlocker(TAG_BLOCKER, true));
    panel = Frame::createPanel(*this, TAG_PANEL, 0.475f);
    Frame::addHeading(panel, "Heading_Glinters.png", Frame::Fit::HEIGHT, 0.15f);
    eng::ScrollView* view = Frame::addScrollView(panel, 0.07f, 1.1f);
    eng::Node* inner = view->getInnerContainer();
    const float panelWidth = panel->getContentSize().width;

    createTTFLabel("What is a Glinter ($GLNTX)?", Frame::at(inner, 0.1f, 0.95f), kTopLeft, view, Frame::kDarkBrown,
                   Frame::kFont, 30, Frame::TAG_TEXT);
    eng::Label* body = createTTFLabelWithoutBoundry(kBody, Frame::at(inner, 0.1f, 0.85f), kTopLeft, view, kBodyColour,
                                                    Frame::kFont, 24, Frame::TAG_TEXT);
    // The wrapping width is 412.5 for a view 500 wide. The body starts at 0.85 of the inner height
    // and the next title at 0.5, which leaves it 0.35, or 350 of 1000; longer text needs that
    // title moved down.
    body->setDimensions(kBodyWidth * view->getContentSize().width, 0);
    body->setHorizontalAlignment(eng::TextHAlignment::Left);
    createTTFLabel("Download a Ravencoin Wallet", Frame::at(inner, 0.1f, 0.5f), kTopLeft, view, Frame::kDarkBrown,
                   Frame::kFont, 30, Frame::TAG_TEXT);

    eng::Button* first = createButton("Revencoin_Wallet.png", TAG_RAVENCOIN_WALLET, Frame::at(inner, 0.1f, 0.4f), view,
                                      callback, 1.0f);
    first->setAnchorPoint(kTopLeft);
    // With art 100 wide and the first button at x 40, the second starts at 40 + 1.5 * 100 = 190.
    // The gap follows the width of the art, not the width that fitWidth gives it on screen.
    const float firstWidth = first->getContentSize().width;
    Frame::fitWidth(first, kWalletWidth * panelWidth, "Revencoin_Wallet.png");
    const eng::Vec2 secondAt { first->getPosition().x + kWalletSpacing * firstWidth, first->getPosition().y };
    eng::Button* second = createButton("Stibits_Wallet.png", TAG_WALLET_VENDOR, secondAt, view, callback, 1.0f);
    second->setAnchorPoint(kTopLeft);
    Frame::fitWidth(second, kWalletWidth * panelWidth, "Stibits_Wallet.png");

    Frame::finish(*this, panel, callback, 0.9f);
}

void KRGlinter::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    // The Frame alias is local to setupUI, so the full name is needed here.
    InfoScreenFrame::handleTouch(*this, sender, type, kLinks, true);
}
