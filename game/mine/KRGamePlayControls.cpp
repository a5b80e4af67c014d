/*
 * Builds the mine's on-screen buttons and turns their touches into walking, climbing, swinging and
 * zooming. setupControls makes the buttons from a table and wires each to a handler. A walk or
 * climb touch starts through beginMove, which also ends any swinging, and its release goes through
 * endMove; the hammer and zoom buttons act on touch-down alone. The handlers share dying, which
 * blocks them, controlsActive, which tells the playing view from the overview, and loopSoundId,
 * the looping step sound. Later code finds the buttons by name in uiLayer, so setupControls must
 * come first.
 */
#include "game/mine/KRGamePlay.h"

#include "game/mine/KRPlayer.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/SharedArt.h"
#include "game/core/SoundManager.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/ScrollView.h"

#include <array>

namespace {

constexpr uint8_t kActiveOpacity = 255;
constexpr uint8_t kInactiveOpacity = 100;
constexpr int kControlZ = 5001;
// The left arrow alone lies lower.
constexpr int kLeftArrowZ = 100;

// How a control is placed: relative to the window (W, H) or to an earlier control's
// centre (x, y) and shown size (w, h).
struct ControlSpec {
    const char* name;
    const char* image;
    float rotation;
    int z;
    // Which earlier control the offsets refer to (-1: the window).
    int base;
    // Window fractions when base is -1; otherwise multiples of the base's shown width and height.
    eng::Vec2 offset;
};

// Indexes both kControls and made[], so the table rows must keep this order. A control's base must
// also stand before it: setupControls reads made[base] in the same pass, and a later slot would
// still be null.
enum ControlSlot { DOWN, LEFT, RIGHT, UP, HAMMER, ZOOM_IN, ZOOM_OUT, CONTROL_COUNT };

// The arrows form a cross. In a 1000 x 1000 window with arrows shown at 100 x 100, down lands at
// (140, 100), left at (40, 200), right at (240, 200) and up at (140, 300).
constexpr std::array<ControlSpec, CONTROL_COUNT> kControls { {
    { "down", "navigation.png", 270, kControlZ, -1, { 0.14f, 0.10f } },
    { "left", "navigation.png", 0, kLeftArrowZ, DOWN, { -1, 1 } },
    { "right", "navigation.png", 180, kControlZ, LEFT, { 2, 0 } },
    { "up", "navigation.png", 90, kControlZ, LEFT, { 1, 1 } },
    { KRGamePlay::kHammerName, "hammer.png", 0, kControlZ, -1, { 0.9f, 0 } },
    { "zoomIn", "zoomIn.png", 0, kControlZ, -1, { 0.5f, 0 } },
    { "zoomOut", "zoomOut.png", 0, kControlZ, ZOOM_IN, { 2, 0 } },
} };

// The playing view's controls; the overview shows the opposite.
constexpr const char* kPlayingControls[] { "down", "left", "right", "up", KRGamePlay::kHammerName, "zoomOut" };
// Between them the two lists name each control once. One that is missing from both would keep its
// state when the view changes.
constexpr const char* kOverviewControls[] { "zoomIn" };


// The pick-count badge on the hammer.
constexpr const char* kBadgeImage = "Axe_Count_Cirle.png";
constexpr int kBadgeTag = 122;
constexpr int kBadgeLabelTag = 121;
constexpr const char* kBadgeLabelName = "HitCount";
constexpr eng::Color3B kBadgeTextColour = SharedArt::kDarkBrown;
constexpr int kBadgeFontSize = 27;

using TouchType = eng::Widget::TouchEventType;

bool isRelease(TouchType type)
{
    return type == TouchType::ENDED || type == TouchType::CANCELED;
}

// Rotation is not taken into account: an arrow turned by 90 degrees still reports its unrotated
// width and height.
eng::Size shownSize(const eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    return { size.width * node->getScaleX(), size.height * node->getScaleY() };
}

void setLive(eng::Node* parent, const char* name, bool live)
{
    auto* button = parent->getChildByName<eng::Button>(name);
    if (!button)
        return;
    button->setOpacity(live ? kActiveOpacity : kInactiveOpacity);
    button->setTouchEnabled(live);
}

} // namespace

// Places the buttons in table order, wires them, then moves those that depend on finished buttons.
// It adds new buttons on each call, so a second call would stack a second set on the first.
void KRGamePlay::setupControls()
{
    std::array<eng::Button*, CONTROL_COUNT> made {};
    const eng::Size window = screenSize;
    for (std::size_t slot = 0; slot < kControls.size(); ++slot) {
        const ControlSpec& spec = kControls[slot];
        eng::Button* button = eng::Button::create(spec.image);
        button->setScale(GameUtils::getScaleFactor());
        button->setRotation(spec.rotation);
        button->setName(spec.name);
        made[slot] = button;
        uiLayer->addChild(button, spec.z);
        if (spec.base < 0) {
            button->setPosition({ spec.offset.x * window.width, spec.offset.y * window.height });
            continue;
        }
        const eng::Button* base = made[static_cast<std::size_t>(spec.base)];
        const eng::Size size = shownSize(base);
        button->setPosition(
            { base->getPositionX() + spec.offset.x * size.width, base->getPositionY() + spec.offset.y * size.height });
    }
    made[LEFT]->addTouchEventListener([this](eng::Ref*, TouchType type) { walkTouched(DIRECTION_LEFT, type); });
    made[RIGHT]->addTouchEventListener([this](eng::Ref*, TouchType type) { walkTouched(DIRECTION_RIGHT, type); });
    made[UP]->addTouchEventListener([this](eng::Ref*, TouchType type) { climbTouched(DIRECTION_UP, type); });
    made[DOWN]->addTouchEventListener([this](eng::Ref*, TouchType type) { climbTouched(DIRECTION_DOWN, type); });
    // Lifting the finger does not end the swinging. The hammer counts as held until a move, a zoom
    // or a dug tile calls releaseHammer.
    made[HAMMER]->addTouchEventListener([this](eng::Ref*, TouchType type) {
        if (type == TouchType::BEGAN)
            hammerTouched();
    });
    made[ZOOM_IN]->addTouchEventListener([this](eng::Ref*, TouchType type) {
        if (type == TouchType::BEGAN)
            zoomTouched(true);
    });
    made[ZOOM_OUT]->addTouchEventListener([this](eng::Ref*, TouchType type) {
        if (type == TouchType::BEGAN)
            zoomTouched(false);
    });
    addHammerBadge(made[HAMMER]);
    // Rows that follow the arrows' and the zoom pair's geometry.
    made[HAMMER]->setPositionY(made[LEFT]->getPositionY());
    // Replaces the table positions. Both lines use zoomIn's width, so the pair is even about the
    // middle: with a window 1000 wide and a button 100 wide, the centres are at 400 and 600.
    made[ZOOM_IN]->setPosition({ 0.5f * window.width - shownSize(made[ZOOM_IN]).width, made[DOWN]->getPositionY() });
    made[ZOOM_OUT]->setPosition({ 0.5f * window.width + shownSize(made[ZOOM_IN]).width, made[ZOOM_IN]->getPositionY() });
}

void KRGamePlay::addHammerBadge(eng::Button* hammer)
{
    const eng::Size size = hammer->getContentSize();
    eng::Sprite* badge = eng::Sprite::create(kBadgeImage);
    badge->setTag(kBadgeTag);
    badge->setPosition({ 0.97f * size.width, 0.97f * size.height });
    // The badge is not scaled yet, so its bounding box gives the plain picture height. A hammer
    // 200 wide and a picture 60 high give 84 / 60 = 1.4, a badge 84 high in the hammer's own
    // units.
    badge->setScale(0.42f * size.width / badge->getBoundingBox().size.height);
    hammer->addChild(badge, 0);
    eng::Label* count = createTTFLabel("0", { 0.97f * size.width, 0.982f * size.height }, { 0.5f, 0.5f }, hammer,
                                       kBadgeTextColour, SharedArt::kFont, kBadgeFontSize, kBadgeLabelTag);
    // The name must be set before updateHammerStrength below, which finds the label by it.
    count->setName(kBadgeLabelName);
    const float labelHeight = count->getContentSize().height;
    // Guards the division; otherwise the text is fitted to 80% of the badge's height.
    if (labelHeight > 0)
        count->setScale(0.8f * badge->getScale() * badge->getContentSize().height / labelHeight);
    updateHammerStrength();
}

// Hits left in the pick now in use, not in the whole bag. If kHitsPerPick were 50, 120 hits would
// give "20", while 100 would give "50", because a remainder of zero means a full pick.
std::string KRGamePlay::hitsLeftText(int hits)
{
    if (hits <= 0)
        return "0";
    const int left = hits % kHitsPerPick;
    return std::to_string(left == 0 ? kHitsPerPick : left);
}

eng::Label* KRGamePlay::hammerBadgeLabel() const
{
    eng::Node* hammer = uiLayer ? uiLayer->getChildByName(kHammerName) : nullptr;
    return hammer ? hammer->getChildByName<eng::Label>(kBadgeLabelName) : nullptr;
}

void KRGamePlay::updateHammerStrength()
{
    if (eng::Label* label = hammerBadgeLabel())
        label->setString(hitsLeftText(KRGameState::getAxeCountInBag()));
}

// Counts down from the shown text, not from the bag, and stops at 0. It does not roll over to a
// full pick; updateHammerStrength does that from the bag's count.
void KRGamePlay::updateHammerStrengthLabel()
{
    eng::Label* label = hammerBadgeLabel();
    if (!label)
        return;
    const int shown = std::atoi(label->getString().c_str());
    if (shown > 0)
        label->setString(std::to_string(shown - 1));
}

void KRGamePlay::beginMove(Direction direction)
{
    removeYellowSelectionOnWalk();
    digging.releaseHammer();
    // Stops the player's actions and the loop sound, so it has to run before the caller starts the
    // new walk or climb animation and its sound.
    setHammerStateEnable(true);
    movement.begin(direction);
}

void KRGamePlay::endMove()
{
    SoundManager::stopSoundById(static_cast<unsigned>(loopSoundId));
    movement.end();
    player->stopAllActions();
    groundLayer->stopAllActions();
    unschedule(kMovementKey);
}

void KRGamePlay::walkTouched(Direction direction, eng::Widget::TouchEventType type)
{
    if (dying)
        return;
    if (type == TouchType::BEGAN) {
        beginMove(direction);
        loopSoundId = static_cast<int>(SoundManager::playSoundByTag(SOUND_FOOTSTEP_DIRT, kSoundVolume, true));
        if (direction == DIRECTION_LEFT)
            player->setFlippedX(true);
        else if (player->isFlippedX())
            player->setFlippedX(false);
        KRPlayer::walkAnimationWithTag(player, PLAYER_ANIM_WALK);
        scheduleMovement(kWalkStepSeconds);
    } else if (isRelease(type)) {
        player->setSpriteFrame(KRPlayer::kRestingFrame);
        endMove();
    }
}

// Sound, animation and centring on the ladder need a ladder tile; without one the movement timer
// still starts, and the movement step has to deal with the direction.
void KRGamePlay::climbTouched(Direction direction, eng::Widget::TouchEventType type)
{
    if (dying)
        return;
    if (type == TouchType::BEGAN) {
        beginMove(direction);
        if (GroundTile* ladder = movement.isOnLadder() ? getTileByIndex(movement.ladderTile()) : nullptr) {
            loopSoundId = static_cast<int>(SoundManager::playSoundByTag(SOUND_LADDER_WALK, kSoundVolume, true));
            player->setPositionX(ladder->getPositionX());
            KRPlayer::ladderUpAnimationWithTag(player, PLAYER_ANIM_HEAD_HIT);
        }
        scheduleMovement(kClimbStepSeconds);
    } else if (isRelease(type)) {
        movement.forgetLadderTile();
        endMove();
    }
}

void KRGamePlay::hammerTouched()
{
    if (dying || !controlsActive)
        return;
    digging.holdHammer();
    if (auto* hammer = uiLayer->getChildByName<eng::Button>(kHammerName)) {
        // Stays disabled until setHammerStateEnable(true), which a move, a zoom or a dug tile
        // brings about.
        hammer->setEnabled(false);
        hammer->setOpacity(kInactiveOpacity);
    }
    hammerPressedFunction();
}

void KRGamePlay::zoomTouched(bool in)
{
    // Every control is dead while the miner dies: the pass-out animation must run out.
    if (dying)
        return;
    digging.releaseHammer();
    setHammerStateEnable(true);
    // Already in the wanted view. The hammer has been released by now all the same, so a zoom
    // touch ends the swinging either way.
    if (in == controlsActive)
        return;
    controlsActive = in;
    setControlActive(in);
    scaleTile(in ? 1.0f : 0.5f);
}

// The scroll view works only in the overview.
void KRGamePlay::setControlActive(bool active)
{
    for (const char* name : kPlayingControls)
        setLive(uiLayer, name, active);
    for (const char* name : kOverviewControls)
        setLive(uiLayer, name, !active);
    scrollView->setScrollBarEnabled(!active);
    scrollView->setEnabled(!active);
}

// Enabling does more than light the button: it stops all of the player's actions, the swing cycle
// among them, and the loop sound. Disabling touches the button alone.
void KRGamePlay::setHammerStateEnable(bool enable)
{
    if (enable) {
        player->stopAllActions();
        SoundManager::stopSoundById(static_cast<unsigned>(loopSoundId));
    }
    auto* hammer = uiLayer->getChildByName<eng::Button>(kHammerName);
    if (!hammer)
        return;
    hammer->setEnabled(enable);
    hammer->setOpacity(enable ? kActiveOpacity : kInactiveOpacity);
}

void KRGamePlay::addTouchEventListener()
{
    eng::TouchListener* listener = eng::TouchListener::create();
    // Touches are passed on after this listener has seen them, so other listeners still get
    // theirs.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* touch) {
        onTouchesBegan(touch);
        return true;
    };
    addTouchListener(listener);
}
