/*
 * Lays out the streak panel at once and completes it when the game data arrives. init sends the
 * request and builds the blocker, panel, heading, buttons and walking miner. A usable reply stores
 * the day in KRGameState, and addDayBoxes reads it back from there to build the boxes; until then,
 * or if the request fails, the panel stands without them. A repeating timer moves the miner
 * between two turning points. Releasing the close button lowers the popup flag and removes the
 * popup, and leaving the scene withdraws it as server delegate.
 */
#include "game/hud/KRStreak.h"

#include "game/hud/KRStreakDelegate.h"
#include "game/hud/HudLayout.h"
#include "game/hud/PopupMessage.h"

#include "game/server/JsonReply.h"
#include "game/server/KRServerListener.h"
#include "game/server/SignedInRequest.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPopUp.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SharedArt.h"

#include "engine/base/Log.h"
#include "engine/scene/Factory.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <array>
#include <string>

namespace {

const char* const kFont = SharedArt::kFont;
// Shared by pieces that are not looked up by tag; buttonCallback ignores it, so releasing the
// badge does nothing.
constexpr int TAG_PLAIN = 8;
constexpr int TAG_TEXT = 987;
constexpr int kDayFontSize = 45;

const char* const kPanelImage = "streakPopUp.png";
const char* const kHeadingImage = "streakHeading.png";
const char* const kCloseImage = SharedArt::kCrossImage;
const char* const kBadgeImage = "streakFull.png";
const char* const kMinerImage = "player.png";
const char* const kBoxImage = "Box.png";
const char* const kBoxOffImage = "Box2.png";
const char* const kTickImage = "Right.png";

// The blocker's centre, of the window.
constexpr eng::Vec2 kBlockerAt { 0.5f, 0.455f };
// Of the window.
constexpr eng::Vec2 kPanelAt { 0.5f, 0.35f };
constexpr float kPanelHeight = 0.6f;

// Of the panel.
constexpr eng::Vec2 kMinerAt { 0.1f, 0.15f };
constexpr float kMinerHeight = 0.18f;
// A y above 1 puts this point over the panel's top edge.
constexpr eng::Vec2 kHeadingAt { 0.5f, 1.12f };
constexpr float kHeadingHeight = 0.22f;
constexpr eng::Vec2 kCloseAt { 0.97f, 0.92f };
constexpr float kCloseWidth = 0.1f;
constexpr eng::Vec2 kBadgeAt { 0.8f, 0.35f };
constexpr float kBadgeWidth = 0.16f;
// The columns of kDayAt are 0.2 of the panel apart, so a box of 0.12 leaves a gap of 0.08 between
// neighbours.
constexpr float kBoxWidth = 0.12f;
// The miner turns round beyond these shares of the panel's width.
constexpr float kWalkRightEnd = 0.9f;
// Equal to the x of kMinerAt, so the miner starts exactly on the limit and the first step does not
// count as a turn.
constexpr float kWalkLeftEnd = 0.1f;

// Of a day box.
constexpr float kTickHeight = 0.45f;

// The walk cycle of the sheet loaded at launch.
const char* const kWalkFramePrefix = "player_";
constexpr int kWalkFrames = 17;
constexpr float kWalkFrameDelay = 0.03f;
// A pass of 17 frames at 0.03 s takes 0.51 s, so 1000 passes last about eight and a half minutes.
constexpr int kWalkLoops = 1000;
const char* const kWalkKey = "streakWalk";

// The day boxes fill a grid of four by two; the badge takes the eighth place.
constexpr std::array<eng::Vec2, KRStreak::kDays> kDayAt { {
    { 0.2f, 0.65f }, { 0.4f, 0.65f }, { 0.6f, 0.65f }, { 0.8f, 0.65f },
    { 0.2f, 0.35f }, { 0.4f, 0.35f }, { 0.6f, 0.35f },
} };

} // namespace

KRStreak* KRStreak::create()
{
    auto* popup = new KRStreak();
    return eng::autoreleaseIfInitialized(popup, popup->init());
}

bool KRStreak::init()
{
    if (!BaseLayer::init())
        return false;
    SignedInRequest::get(this, this, kGameDataQuery, REQ_GET_GAME_DATA);
    buildLayout();
    return true;
}

// Children are placed and sized in the panel's own units, from its content size. The panel itself
// is fitted to the window last, which carries all of them along.
void KRStreak::buildLayout()
{
    eng::Button* blocker = addTouchBlocker(TAG_BLOCKER, true);
    blocker->setPosition(kBlockerAt.x * winSize.width, kBlockerAt.y * winSize.height);
    dimBehind(blocker);

    // Made without a parent; it joins the popup only at the end, when its pieces are in place.
    panel = createSprite(kPanelImage, 0, { kPanelAt.x * winSize.width, kPanelAt.y * winSize.height }, nullptr, 0);
    const eng::Size panelSize = panel->getContentSize();
    addWalkingMiner();

    BaseSprite* heading = createSprite(kHeadingImage, TAG_PLAIN, HudLayout::fractionOf(panel, kHeadingAt),
                                       panel, 0);
    HudLayout::fitHeight(heading, kHeadingHeight * panelSize.height, kHeadingImage);
    createTTFLabelWithoutBoundry("MINING STREAK", HudLayout::fractionOf(heading, { 0.5f, 0.5f }), { 0.5f, 0.5f }, heading,
                                 eng::Color3B::WHITE, kFont, 45, TAG_TEXT);

    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    eng::Button* close = createButton(kCloseImage, TAG_POPUP_OK, HudLayout::fractionOf(panel, kCloseAt),
                                      panel, callback, 1.0f);
    HudLayout::fitWidth(close, kCloseWidth * panelSize.width, kCloseImage);
    eng::Button* badge = createButton(kBadgeImage, TAG_PLAIN, HudLayout::fractionOf(panel, kBadgeAt),
                                      panel, callback, 1.0f);
    HudLayout::fitWidth(badge, kBadgeWidth * panelSize.width, kBadgeImage);

    HudLayout::fitHeight(panel, kPanelHeight * winSize.height, kPanelImage);
    addChild(panel);
}

// Two independent mechanisms: the animation moves the legs on the spot, while the timer shifts the
// sprite through walk.
void KRStreak::addWalkingMiner()
{
    walkingRight = true;
    miner = createSprite(kMinerImage, TAG_PLAIN, HudLayout::fractionOf(panel, kMinerAt), panel, 0);
    HudLayout::fitHeight(miner, kMinerHeight * panel->getContentSize().height, kMinerImage);
    eng::Animation* cycle =
        GameUtils::animationWithCachedFrames(kWalkFramePrefix, 1, kWalkFrames, kWalkLoops, kWalkFrameDelay);
    miner->runAction(eng::Animate::create(cycle));
    schedule([this](float) { walk(); }, kWalkInterval, kWalkKey);
}

// The turn is decided before the step, so the miner overshoots a limit by less than one step. With
// a panel 1000 wide he walks from 100 to 910, is found beyond 900, flips and steps back to 900.
// There neither test holds, so walkingRight keeps him going left until he is below 100.
void KRStreak::walk()
{
    const float width = panel->getContentSize().width;
    const float x = miner->getPositionX();
    if (x > kWalkRightEnd * width) {
        miner->setFlippedX(true);
        walkingRight = false;
    } else if (x < kWalkLeftEnd * width) {
        miner->setFlippedX(false);
        walkingRight = true;
    }
    miner->setPositionX(x + (walkingRight ? kWalkStep : -kWalkStep));
}

// Adds boxes without removing earlier ones, so it relies on running once for a popup; init sends
// the only request here. It needs the panel that buildLayout sets.
void KRStreak::addDayBoxes()
{
    shownStreakDay = KRGameState::getStreakDay();
    const float panelWidth = panel->getContentSize().width;
    for (int day = 1; day <= kDays; ++day) {
        const eng::Vec2 share = kDayAt[static_cast<std::size_t>(day - 1)];
        // With a streak day of 3, boxes 1 to 3 are enabled and ticked and 4 to 7 are not. A day
        // above 7 ticks all seven; zero ticks none.
        const bool reached = shownStreakDay >= day;
        eng::Button* box = eng::Button::create(kBoxImage, kBoxImage, kBoxOffImage);
        box->setName(kDayBoxPrefix + std::to_string(day));
        box->setPosition(HudLayout::fractionOf(panel, share));
        // The boxes have no callback; being enabled only chooses between the normal picture and
        // the greyed one.
        box->setEnabled(reached);
        createTTFLabelWithoutBoundry(std::to_string(day), HudLayout::fractionOf(box, { 0.5f, 0.5f }), { 0.5f, 0.5f }, box,
                                     eng::Color3B::BLACK, kFont, kDayFontSize, TAG_TEXT);
        BaseSprite* tick = createSprite(kTickImage, TAG_PLAIN, HudLayout::fractionOf(box, { 0.5f, 0 }), box, 0);
        HudLayout::fitHeight(tick, kTickHeight * box->getContentSize().height, kTickImage);
        tick->setVisible(reached);
        // Comes after the label and the tick, which are measured in the box's unfitted size and
        // scale with it.
        HudLayout::fitWidth(box, kBoxWidth * panelWidth, kBoxImage);
        panel->addChild(box);
    }
}

void KRStreak::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    // Stopped before the tag is looked at, so that no reply leaves the indicator running.
    KRActivityIndicator::stopAnimating(this);
    if (tag != REQ_GET_GAME_DATA)
        return;
    const std::optional<JsonReply> data = JsonReply(reply).getObject("data");
    // A missing data object and a missing count both end as an empty day. The stored streak day
    // then stays as it was and no boxes appear.
    const std::optional<int> day = data ? data->getCount("streakDay") : std::nullopt;
    if (!day) {
        eng::log("The game data carries no streak day");
        return;
    }
    KRGameState::setStreakDay(*day);
    eng::log("STREAK DAY %d", *day);
    addDayBoxes();
}

void KRStreak::serverListenerResponseFaliure(int, std::string message)
{
    PopupMessage::showFailure(this, this, message);
}

void KRStreak::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

// The popup type doubles as the tag of the message's node, so the type alone is enough to find and
// remove it.
void KRStreak::okButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}

void KRStreak::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}

void KRStreak::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRStreak::onExit()
{
    BaseLayer::onExit();
    // A reply that comes after the popup has left the scene must not be delivered to it.
    KRServerListener::getInstance()->clearKRServerDelegate(this);
}

void KRStreak::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    if (releasedButtonTag(sender, type) != TAG_POPUP_OK)
        return;
    // Lowered before the removal, which may release the last reference to this popup; nothing may
    // touch members after it.
    PopUpFlag::lower();
    removeFromParent();
}
