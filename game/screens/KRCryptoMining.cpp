/*
 * Builds a popup page of clickable pictures and domain cells, each tied to a link by its tag.
 * create runs init, init runs setupUI, and onEnter then plays the popup animation. The layout
 * tables hold positions as shares of the scroll view's inner container, and Frame turns them into
 * nodes. Pictures and cells report touches to buttonCallback, which passes them to Frame together
 * with kLinks.
 */
#include "game/screens/KRCryptoMining.h"

#include "game/screens/InfoScreenFrame.h"

#include "game/core/GameUtils.h"

#include "engine/scene/Factory.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

using Frame = InfoScreenFrame;

// Each title sits 0.10 above the row it names: 0.95 over the pictures at 0.85, 0.75 over 0.65, and
// 0.55 over the first cell at 0.45. Move a title and its row together.
constexpr Frame::Text kTitles[] {
    { "How to Build a GPU Mining Rig :", 0.13f, 0.95f },
    { "Mining Operating Systems :", 0.13f, 0.75f },
    { "Mining Resources :", 0.13f, 0.55f },
};
constexpr Frame::Picture kPictures[] {
    { "Clickable_article_Icon.png", KRCryptoMining::TAG_RIG_ARTICLE, 0.2f, 0.85f },
    { "Watch_ad.png", KRCryptoMining::TAG_RIG_VIDEO, 0.4f, 0.85f },
    { "HIVEOS.png", KRCryptoMining::TAG_MINING_OS, 0.2f, 0.65f },
};
// The resource cells, by the share of the inner height.
constexpr float kCellY[] { 0.45f, 0.35f, 0.25f };
constexpr float kCellX = 0.5f;
constexpr const char* kCellBackground = "iconsBlackBg.png";
// A share of the panel's width, not the scroll view's: a panel 600 wide gives pictures about 70
// wide.
constexpr float kPictureWidth = 0.1167f;

const Frame::CellStyle kCellStyle { true, 30, Frame::kDarkBrown, { 0.06f, 0.5f }, 0.74f };

} // namespace

KRCryptoMining* KRCryptoMining::createScreen()
{
    return create();
}

KRCryptoMining* KRCryptoMining::create()
{
    auto* screen = new KRCryptoMining();
    return autoreleaseIfInitialized(screen, screen->init());
}

bool KRCryptoMining::init()
{
    if (!BaseLayer::init())
        return false;
    setupUI();
    return true;
}

void KRCryptoMining::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRCryptoMining::onExit()
{
    BaseLayer::onExit();
}

void KRCryptoMining::setupUI()
{
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    dimBehind(addTouchBlocker(TAG_BLOCKER, true));
    panel = Frame::createPanel(*this, TAG_PANEL, 0.475f);
    Frame::addHeading(panel, "HeadingCrypto_Mining.png", Frame::Fit::WIDTH, 0.55f);
    eng::ScrollView* view = Frame::addScrollView(panel, 0.07f, 1.2f);
    const eng::Node* inner = view->getInnerContainer();

    Frame::addTitles(view, inner, kTitles, 30);
    Frame::addPictures(view, inner, kPictures, kPictureWidth * panel->getContentSize().width, callback);
    // kCellY is indexed by the rows of kDomains, so it needs at least as many entries or the loop
    // reads past its end. Row 1, the profitability domain, lands at 0.35 of the inner height.
    for (std::size_t i = 0; i < std::size(kDomains); ++i)
        createCollectionCell(InfoLinks::text(kDomains[i].setting), kDomains[i].tag, kCellBackground, view,
                             Frame::at(inner, kCellX, kCellY[i]));

    Frame::finish(*this, panel, callback, 0.9f);
}

eng::Button* KRCryptoMining::createCollectionCell(const std::string& label, int tag, const std::string& background,
                                                  eng::ScrollView* view, eng::Vec2 position)
{
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    eng::Button* cell = Frame::createCell(label, tag, background, view, view->getContentSize().width, kCellStyle,
                                          callback);
    cell->setPosition(position);
    return cell;
}

void KRCryptoMining::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    Frame::handleTouch(*this, sender, type, kLinks, true);
}
