/*
 * Builds a scrolling popup of links on crypto currency, from constant tables that InfoScreenFrame
 * turns into titles, picture buttons and text cells. A tag ties each button to its entry in
 * kLinks, and the buttons made here all report to buttonCallback, which hands the touch and that
 * table back to the frame. A new link therefore needs a tag, a kLinks entry and a row in one of
 * the tables.
 */
#include "game/screens/KRVisitLinks.h"

#include "game/screens/InfoScreenFrame.h"

#include "game/core/GameUtils.h"

#include "engine/scene/Factory.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

using Frame = InfoScreenFrame;

constexpr Frame::Text kTitles[] {
    { "What is Crypto Currency ?", 0.25f, 0.95f },
    { "What Is Bitcoin ?", 0.25f, 0.82f },
    { "What is proof of work ?", 0.25f, 0.69f },
    { "Free Digital Wallets", 0.1f, 0.56f },
    { "Bitcoin resources:", 0.1f, 0.39f },
};
// Left to right, the wallets carry 25003, 25006, 25007, 25008.
constexpr Frame::Picture kPictures[] {
    { "Crypto_Currency_Icon.png", KRVisitLinks::TAG_WHAT_IS_CRYPTO, 0.15f, 0.95f },
    { "Watch_ad.png", KRVisitLinks::TAG_WHAT_IS_BITCOIN, 0.15f, 0.82f },
    { "Proof_of_workHammer.png", KRVisitLinks::TAG_PROOF_OF_WORK, 0.15f, 0.69f },
    { "Blue_Wallet.png", KRVisitLinks::TAG_BLUE_WALLET, 0.2f, 0.475f },
    { "Zelcore.png", KRVisitLinks::TAG_ZELCORE, 0.4f, 0.475f },
    { "Samurai_Icon.png", KRVisitLinks::TAG_SAMURAI, 0.6f, 0.475f },
    { "Coinbase_Icon.png", KRVisitLinks::TAG_COINBASE, 0.8f, 0.475f },
};

// A resource link drawn as a wide text cell; y is a fraction of the scroll view's inner container,
// so the cells move with the content.
struct Cell {
    int tag;
    const char* background;
    float y;
};
constexpr Cell kCells[] {
    { KRVisitLinks::TAG_BITCOIN_INFO, "Link_Base.png", 0.305f },
    { KRVisitLinks::TAG_BITCOIN_PODCAST, "Link_Base_Large.png", 0.175f },
};
constexpr float kCellX = 0.5f;
// A fraction of the panel's width, not of the scroll view's: a panel 1000 wide gives pictures of
// 116.7.
constexpr float kPictureWidth = 0.1167f;

const Frame::CellStyle kCellStyle { false, 25, eng::Color3B::WHITE, { 0.03f, 0.51f }, 0.8f };

} // namespace

KRVisitLinks* KRVisitLinks::createScreen()
{
    return create();
}

KRVisitLinks* KRVisitLinks::create()
{
    auto* screen = new KRVisitLinks();
    return autoreleaseIfInitialized(screen, screen->init());
}

bool KRVisitLinks::init()
{
    if (!BaseLayer::init())
        return false;
    setupUI();
    return true;
}

void KRVisitLinks::onEnter()
{
    BaseLayer::onEnter();
    // Started on entering and not in init, so the animation plays each time the screen is shown.
    GameUtils::popUpAnimation(this);
}

void KRVisitLinks::onExit()
{
    BaseLayer::onExit();
}

void KRVisitLinks::setupUI()
{
    // The callback holds a bare pointer to the screen, so it must not be kept by anything that
    // outlives the screen.
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    // The blocker is added before the panel, so that it lies behind the panel and not over its
    // buttons.
    dimBehind(addTouchBlocker(TAG_BLOCKER, true));
    panel = Frame::createPanel(*this, TAG_PANEL, 0.475f);
    Frame::addHeading(panel, "HeadingVisitLink.png", Frame::Fit::WIDTH, 0.55f);
    eng::ScrollView* view = Frame::addScrollView(panel, 0.075f, 1.2f);
    // Titles, pictures and cells are placed relative to the inner container, so the view has to
    // exist with its full inner size before they are added.
    const eng::Node* inner = view->getInnerContainer();

    Frame::addTitles(view, inner, kTitles, 30);
    Frame::addPictures(view, inner, kPictures, kPictureWidth * panel->getContentSize().width, callback);
    // Each resource cell shows the very address it opens.
    for (const Cell& cell : kCells)
        createCollectionCell(InfoLinks::text(kLinks, cell.tag), cell.tag, cell.background, view)
            ->setPosition(Frame::at(inner, kCellX, cell.y));

    Frame::finish(*this, panel, callback, 0.9f);
}

eng::Button* KRVisitLinks::createCollectionCell(const std::string& label, int tag, const std::string& background,
                                                eng::ScrollView* view)
{
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    // The cell is sized by the width of the visible view, while setupUI sets its position
    // afterwards within the inner container.
    return Frame::createCell(label, tag, background, view, view->getContentSize().width, kCellStyle, callback);
}

void KRVisitLinks::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    Frame::handleTouch(*this, sender, type, kLinks, true);
}
