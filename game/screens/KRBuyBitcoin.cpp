/*
 * Shows a scrolling list of offers, each a cell with an icon that opens a configured link. The
 * table kOffers drives the list: setupUI turns each entry into a cell, one step lower than the
 * last. Every button reports to buttonCallback, which hands the event to the shared frame together
 * with kLinks, and there the tag alone decides what happens. An offer therefore needs its tag both
 * in kOffers and in kLinks.
 */
#include "game/screens/KRBuyBitcoin.h"

#include "game/screens/InfoScreenFrame.h"

#include "game/core/GameUtils.h"

#include "engine/scene/Factory.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

using Frame = InfoScreenFrame;

struct Offer {
    const char* label;
    const char* icon;
    const char* background;
    int tag;
};
// From 0.95 of the inner height down in steps of 0.12; only the interest offer's
// cell is the thick one, for its longer label.
constexpr Offer kOffers[] {
    { "Buy Bitcoin : Cash App", "CashApp.png", "iconsBlackBg.png", KRBuyBitcoin::TAG_CASH_APP },
    { "Buy Bitcoin : Binance", "Binance.png", "iconsBlackBg.png", KRBuyBitcoin::TAG_BINANCE },
    { "Earn Bitcoin : Fold", "Fold.png", "iconsBlackBg.png", KRBuyBitcoin::TAG_FOLD },
    { "Earn Bitcoin : Bitrefill", "Bitrefill.png", "iconsBlackBg.png", KRBuyBitcoin::TAG_BITREFILL },
    { "Lightning Payments : Strike", "Strike.png", "iconsBlackBg.png", KRBuyBitcoin::TAG_STRIKE },
    { "Earn Interest : BlockFi", "Blockfie.png", "iconsBlackBgThik.png", KRBuyBitcoin::TAG_BLOCKFI },
    { "Earn Bitcoin : Lolli", "Lolli.png", "iconsBlackBg.png", KRBuyBitcoin::TAG_LOLLI },
};
constexpr float kFirstY = 0.95f;
// Shares of the inner container, which is 1.2 panel heights tall, so a step is 0.144 of the panel.
// The seventh cell lands at 0.95 - 6 * 0.12 = 0.23.
constexpr float kStepY = 0.12f;
constexpr float kCellX = 0.48f;

// In order: outlined text, font size, colour, label place within the cell, and cell width as a
// share of the view's.
const Frame::CellStyle kCellStyle { true, 30, Frame::kDarkBrown, { 0.06f, 0.5f }, 0.74f };

std::string labelOf(const Offer& offer)
{
    std::string label = offer.label;
    // The code is read from the build settings when the cell is made, so it cannot stand in the
    // constexpr table.
    if (offer.tag == KRBuyBitcoin::TAG_BLOCKFI)
        label += "(Ref Code: " + InfoLinks::text(KRBuyBitcoin::kReferralCode) + ")";
    return label;
}

} // namespace

KRBuyBitcoin* KRBuyBitcoin::createScreen()
{
    return create();
}

KRBuyBitcoin* KRBuyBitcoin::create()
{
    auto* screen = new KRBuyBitcoin();
    // A failed init is passed on here, so the half-built screen is not handed out as a finished
    // one.
    return autoreleaseIfInitialized(screen, screen->init());
}

bool KRBuyBitcoin::init()
{
    if (!BaseLayer::init())
        return false;
    // Runs only after the base class is ready, because the layout reads the window size.
    setupUI();
    return true;
}

void KRBuyBitcoin::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRBuyBitcoin::onExit()
{
    BaseLayer::onExit();
}

void KRBuyBitcoin::setupUI()
{
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    // The blocker goes in before the panel, which finish adds last, so the panel ends up above it.
    dimBehind(addTouchBlocker(TAG_BLOCKER, true));
    panel = Frame::createPanel(*this, TAG_PANEL, 0.475f);
    Frame::addHeading(panel, "Heading_Bitcoin.png", Frame::Fit::WIDTH, 0.55f);
    eng::ScrollView* view = Frame::addScrollView(panel, 0.07f, 1.2f);
    const eng::Node* inner = view->getInnerContainer();

    int row = 0;
    // Cells are added to the view but placed by the inner container's size, so that rows can lie
    // beyond the visible part.
    for (const Offer& offer : kOffers)
        createCollectionCell(labelOf(offer), offer.tag, offer.icon, offer.background, view,
                             Frame::at(inner, kCellX, kFirstY - kStepY * row++));

    Frame::finish(*this, panel, callback, 0.9f);
}

eng::Button* KRBuyBitcoin::createCollectionCell(const std::string& label, int tag, const std::string& icon,
                                                const std::string& background, eng::ScrollView* view,
                                                eng::Vec2 position)
{
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    eng::Button* cell = Frame::createCell(label, tag, background, view, view->getContentSize().width, kCellStyle,
                                          callback, icon);
    // Set after the cell is built, as createCell leaves the position open.
    cell->setPosition(position);
    return cell;
}

void KRBuyBitcoin::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    Frame::handleTouch(*this, sender, type, kLinks, true);
}
