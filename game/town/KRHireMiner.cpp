/*
 * Runs the hire board from a list of miners held in minersVector. The board is first filled from
 * the local catalogue, then a server reply updates the list and the cards are rebuilt from it. A
 * miner's place in the list is also its card's tag, so a tap on a card comes back as an index,
 * which is kept in selectedMinerIndex while the hire request is under way. The reply to that
 * request updates the balances, tells the delegate and stamps the card at that index.
 */
#include "game/town/KRHireMiner.h"

#include "game/town/FailurePopup.h"
#include "game/town/KRHireMinerCell.h"
#include "game/town/KRHireMinerDelegate.h"
#include "game/town/MinersReply.h"
#include "game/server/SignedInRequest.h"
#include "game/town/TownLayout.h"

#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"
#include "game/server/KRServerListener.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/PopupResult.h"
#include "game/core/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <cmath>

namespace {

constexpr const char* kBoardImage = "BoardPopUp.png";
// Of the window's height: the board's centre (on a phone a little lower) and its height.
constexpr float kBoardY = 0.5f;
constexpr float kBoardYPhone = 0.48f;
constexpr float kBoardHeight = 0.8f;

// Of the board's own size.
constexpr const char* kMeasuredPaper = "Hire_Paper_Details_page0.png";
constexpr float kCardHeight = 0.75f;
constexpr eng::Vec2 kScrollAt { 0.5f, 0.48f };
// The position is a fraction of the board's size, and the tag is what buttonCallback switches on.
struct BoardButton {
    const char* image;
    int tag;
    eng::Vec2 at;
};
constexpr BoardButton kPrevious { "Previous.png", KRHireMiner::TAG_PREVIOUS, { 0.2f, 0.4f } };
constexpr BoardButton kNext { "Next.png", KRHireMiner::TAG_NEXT, { 0.8f, 0.4f } };
constexpr BoardButton kClose { "Close.png", TAG_POPUP_CANCEL, { 0.9f, 0.95f } };
constexpr float kButtonHeight = 0.1f;

constexpr float kSoundVolume = 10.0f;
constexpr float kWholePercent = 100;

} // namespace

// A board from create() alone has no scroll or buttons; build() adds them, so openers should come
// through here.
KRHireMiner* KRHireMiner::showShopPopup()
{
    KRHireMiner* board = create();
    if (board)
        board->build();
    return board;
}

KRHireMiner* KRHireMiner::create()
{
    auto* board = new KRHireMiner();
    return eng::autoreleaseIfInitialized(board, board->init());
}

bool KRHireMiner::init()
{
    if (!BaseLayer::init())
        return false;
    setName(kLayerName);
    selectedMinerIndex = -1;
    return true;
}

// The order matters. The list is filled before the scroll makes cards from it, and the children
// are laid out in the board's unscaled size before fitHeight scales the board and them together.
// The request goes last, because its reply rebuilds cards in a scroll that must already exist.
void KRHireMiner::build()
{
    dimBehind(addTouchBlocker(TAG_BLOCKER_BUTTON, false));
    const float boardY = GameUtils::ipad ? kBoardY : kBoardYPhone;
    BaseSprite* board = createSprite(kBoardImage, TAG_BOARD, { 0.5f * winSize.width, boardY * winSize.height }, this, 0);
    setDataSource();
    createMinersScroll(board);
    createLeftRightButton(board);
    TownLayout::fitHeight(board, kBoardHeight * winSize.height, kBoardImage);
    getMinersDetail();
}

void KRHireMiner::setDataSource()
{
    minersVector = GameUtils::createMinerData();
}

void KRHireMiner::createMinersScroll(BaseSprite* board)
{
    // This sprite is never added to the board; it only gives the card's width for the chosen
    // height, keeping the paper's proportions.
    BaseSprite* measure = BaseSprite::createWithFileName(kMeasuredPaper);
    TownLayout::fitHeight(measure, kCardHeight * board->getContentSize().height, kMeasuredPaper);
    cardSize = TownLayout::shownSize(measure);

    minersScroll = eng::ScrollView::create();
    minersScroll->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    // The visible area is exactly one card, which is why paging by one card's share of the scroll
    // range lands on a whole card.
    minersScroll->setContentSize(cardSize);
    minersScroll->setAnchorPoint({ 0.5f, 0.5f });
    minersScroll->setPosition(TownLayout::within(board, kScrollAt.x, kScrollAt.y));
    minersScroll->setSwallowTouches(false);
    minersScroll->setTag(TAG_SCROLL);
    board->addChild(minersScroll);
    addCards();
}

// Lays the cards side by side from the left: with a card width of 300, the third miner gets index
// 2 and x 600. It expects an empty scroll, so updateMinersScroll clears the old cards first.
void KRHireMiner::addCards()
{
    minersScroll->setInnerContainerSize(
        { cardSize.width * static_cast<float>(minersVector.size()), cardSize.height });
    int index = 0;
    for (MinerData* miner : minersVector) {
        // Set before setUpUI, which takes both the paper image and the card's tag from it.
        miner->boardIndex = index;
        KRHireMinerCell* card = KRHireMinerCell::createCell();
        card->setUpUI(miner, cardSize, false);
        card->setPosition(cardSize.width * static_cast<float>(index), 0);
        card->setPopUpDelegate(this);
        card->playMinerIdleAnimation(miner);
        minersScroll->addChild(card);
        // The hired animation has to follow the idle one, since it stops the picture's running
        // actions before it starts; the other way round the idle loop would run on top of it.
        if (miner->isHired)
            card->playHiredMinerAnimation(miner);
        ++index;
    }
}

void KRHireMiner::createLeftRightButton(BaseSprite* board)
{
    // Measured before build() scales the board, so the buttons shrink or grow with it and stay a
    // tenth of its height.
    const float height = kButtonHeight * board->getContentSize().height;
    for (const BoardButton& spec : { kPrevious, kNext, kClose }) {
        eng::Button* button = createButton(spec.image, spec.tag, TownLayout::within(board, spec.at.x, spec.at.y),
            board, [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); },
            1.0f);
        TownLayout::fitHeight(button, height, spec.image);
    }
}

void KRHireMiner::updateMinersScroll()
{
    minersScroll->removeAllChildren(true);
    addCards();
}

void KRHireMiner::getMinersDetail()
{
    SignedInRequest::get(this, this, "", REQ_GET_MINERS);
}

// The id is escaped so that a quote or backslash in it cannot break the JSON body. Nothing changes
// on the board here; that waits for hired().
void KRHireMiner::hireMiner(std::string minerId)
{
    SignedInRequest::post(this, this, "{\"minerId\": \"" + JsonText::escape(minerId) + "\"}", REQ_HIRE_MINER);
}

// The sound plays when the touch begins, but the action waits for the release, so a touch that is
// cancelled makes a sound and does nothing more.
void KRHireMiner::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button)
        return;
    const int tag = button->getTag();
    if (type == eng::Widget::TouchEventType::BEGAN) {
        const bool paging = tag == TAG_PREVIOUS || tag == TAG_NEXT;
        SoundManager::playSoundByTag(paging ? SOUND_POPUP_SWIPE : SOUND_BUTTON_CLICK, kSoundVolume, false);
        return;
    }
    if (type != eng::Widget::TouchEventType::ENDED)
        return;
    switch (tag) {
    case TAG_POPUP_CANCEL:
        if (hireMinerDelegate)
            hireMinerDelegate->hireMinerButtonCallback(POPUP_RESULT_CLOSED);
        // Removal comes after the delegate call, and no member is used after it, because leaving
        // the parent may release the last reference to this board.
        removeFromParent();
        break;
    case TAG_NEXT: page(true); break;
    case TAG_PREVIOUS: page(false); break;
    default: break;
    }
}

// The scroll percent runs from 0 at the first card to 100 at the last, so n cards lie 100 / (n -
// 1) apart. With five cards the step is 25: from 60 the base is 50, so Next gives 75 and Previous
// gives 50, while from exactly 50 Previous gives 25. Next from 100 gives 125, which is past the
// end and yields nothing.
std::optional<float> KRHireMiner::pageTarget(float percent, std::size_t cards, bool next)
{
    // One card has nowhere to page to (and the step would divide by zero).
    if (cards < 2)
        return std::nullopt;
    const float step = kWholePercent / static_cast<float>(cards - 1);
    const float base = static_cast<float>(static_cast<int>(percent / step)) * step;
    const float rest = percent - base;
    // Previous goes back to the start of the card in view when the view rests a
    // whole percent or more past it, else to the card before.
    const float back = std::floor(rest) > 0 ? base : base - step;
    const float target = next ? base + step : back;
    // The cast drops the fraction, so a last-card target that rounding leaves slightly above 100,
    // as can happen with a step of 33.33, still counts as valid.
    if (static_cast<int>(target) > kWholePercent)
        return std::nullopt;
    return target;
}

void KRHireMiner::page(bool next)
{
    const std::optional<float> target =
        pageTarget(minersScroll->getScrolledPercentHorizontal(), minersVector.size(), next);
    if (target)
        minersScroll->scrollToPercentHorizontal(*target, kPageSeconds, true);
}

void KRHireMiner::priceButtonCallback(int index, BaseSprite*)
{
    // A card's tag is its place in the list; a card left from a longer list names no miner.
    MinerData* miner = index >= 0 ? minersVector.at(static_cast<std::size_t>(index)) : nullptr;
    if (!miner) {
        eng::log("The hire board has no miner at %d of %zu", index, minersVector.size());
        return;
    }
    // Kept for hired(), which has no other way to tell which card the reply belongs to.
    selectedMinerIndex = index;
    hireMiner(miner->serverId);
}

// The request's tag decides how the reply is read; a tag not listed only stops the indicator.
void KRHireMiner::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    KRActivityIndicator::stopAnimating(this);
    const JsonReply data(reply);
    switch (tag) {
    case REQ_HIRE_MINER: hired(reply); break;
    case REQ_GET_MINERS:
        MinersReply::readMiners(data, minersVector);
        // The hired marks go onto the records that readMiners has just filled in, and the cards
        // are rebuilt last because addCards reads those marks.
        MinersReply::markHired(data, minersVector);
        updateMinersScroll();
        break;
    default: break;
    }
}

// Each balance is changed only if the reply contains it, so a missing number leaves the current
// value alone. The delegate is told after the balances are set and can therefore read the new
// ones.
void KRHireMiner::hired(const picojson::object& reply)
{
    const JsonReply data(reply);
    if (const auto coins = data.getNumber("coins"))
        KRGameState::setCoins(static_cast<float>(*coins));
    if (const auto glinters = data.getNumber("glinters"))
        KRGameState::setGlinter(static_cast<float>(*glinters));
    if (hireMinerDelegate)
        hireMinerDelegate->hireMinerButtonCallback(POPUP_RESULT_UPDATED);
    auto* card = dynamic_cast<KRHireMinerCell*>(minersScroll->getChildByTag(selectedMinerIndex));
    // At -1 nothing has been selected and there is no record to look up. The stamp needs both the
    // card and its record, so it is skipped if either is missing.
    MinerData* miner = selectedMinerIndex >= 0 ? minersVector.at(static_cast<std::size_t>(selectedMinerIndex)) : nullptr;
    if (card && miner)
        card->playHiredMinerAnimation(miner);
}

void KRHireMiner::serverListenerResponseFaliure(int, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    FailurePopup::show(this, this, message);
}

void KRHireMiner::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

// The popup's type doubles as the tag of the child to remove, so closing it leaves the board
// itself open.
void KRHireMiner::okButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}

void KRHireMiner::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}

void KRHireMiner::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRHireMiner::onExit()
{
    BaseLayer::onExit();
    KRServerListener* listener = KRServerListener::getInstance();
    // The listener's delegate is cleared only while it is still this board, so one registered
    // later by another screen stays in place. Without the clearing, a late reply could call a
    // board that has been destroyed.
    if (listener->getKRServerDelegate() == this)
        listener->setKRServerDelegate(nullptr);
}
