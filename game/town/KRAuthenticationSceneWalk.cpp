#include "game/town/KRAuthenticationScene.h"

#include "game/mine/KRGamePlay.h"
#include "game/mine/KRPlayer.h"

#include "game/core/MineDataManager.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Spawn.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"

#include <cmath>
#include <span>

namespace {

constexpr const char* kIdleFrame = "noLightPlayer_5.png";
// A step is a thirteenth of a tenth of the window, in whole points.
constexpr float kStepDivisor = 10.0f * 13.0f;
// The miner turns back within a twentieth of the window of either end of the street.
constexpr float kStreetMarginShare = 1.0f / 20;
// The camera keeps the miner in the middle of the window.
constexpr float kCameraCentreShare = 0.5f;

// The tick looks the buildings up by name at every frame: the names are made once,
// so a steady frame builds no string.
const std::string kMineFront = KRAuthenticationScene::kMineFrontName;
const std::string kShop = KRAuthenticationScene::kShopName;
const std::string kCaravan = KRAuthenticationScene::kCaravanName;
const std::string kJobBoard = KRAuthenticationScene::kJobBoardName;

} // namespace

void KRAuthenticationScene::arrowTouched(eng::Button* arrow, Direction direction, eng::Widget::TouchEventType type)
{
    using Type = eng::Widget::TouchEventType;
    switch (type) {
    case Type::BEGAN:
        // A popup holds the street; the arrows wake again when it clears the flag.
        if (!PopUpFlag::isRaised())
            startWalking(arrow, direction);
        break;
    case Type::ENDED:
    case Type::CANCELED:
        // Only the arrow that started the walk ends it, popup or not: a walk left
        // running under a popup would carry the miner on into the mine.
        if (!walk.isWalkedBy(arrow))
            break;
        walk.end();
        stopWalking();
        break;
    case Type::MOVED: break;
    }
}

void KRAuthenticationScene::startWalking(eng::Button* arrow, Direction direction)
{
    if (!player)
        return;
    // A second arrow takes over the walk.
    if (walk.isWalking())
        player->stopAllActions();
    walk.begin(arrow, direction);
    player->setFlippedX(direction == DIRECTION_LEFT);
    KRPlayer::walkNoLightAnimationWithTag(player, PLAYER_ANIM_WALK);
    schedule([this](float dt) { action(dt); }, kWalkStepSeconds, kWalkKey);
}

void KRAuthenticationScene::stopWalking()
{
    walk.halt();
    if (player) {
        player->stopAllActions();
        player->setSpriteFrame(kIdleFrame);
    }
    unschedule(kWalkKey);
}

bool KRAuthenticationScene::isWalkStepScheduled() const
{
    return isScheduled(kWalkKey);
}

void KRAuthenticationScene::action(float)
{
    if (!player)
        return;
    const eng::Vec2 at = player->getPosition();
    const float window = getContentSize().width;
    const float step = std::trunc(window / kStepDivisor);
    const float margin = kStreetMarginShare * window;
    const float streetEnd = worldLayer->getContentSize().width - margin;
    const auto walkTo = [this](eng::Vec2 target) {
        player->runAction(eng::Spawn::create({ eng::MoveTo::create(kStepMoveSeconds, target),
                                               eng::CallFunc::create([this] { moveScreenPosition(); }) }));
    };
    switch (walk.direction()) {
    case DIRECTION_LEFT:
        if (at.x >= margin)
            walkTo({ at.x - step, at.y });
        else
            stopWalking();
        break;
    case DIRECTION_RIGHT:
        if (at.x <= streetEnd)
            walkTo({ at.x + step, at.y });
        else
            stopWalking();
        break;
    default: break;
    }
    moveScreenPosition();
}

// Scrolls worldLayer so the miner sits mid-window, but only while half a window of street lies on
// both sides. With a window of 1000 and a street of 3000, x 1200 gives -700; at 500 or less, or
// 2500 or more, the layer keeps its last place and no space beyond the street shows. A street no
// wider than the window never scrolls.
void KRAuthenticationScene::moveScreenPosition()
{
    if (!player || !worldLayer)
        return;
    const float p = player->getPositionX();
    const float half = kCameraCentreShare * getContentSize().width;
    float x = worldLayer->getPositionX();
    if (half < p && p < worldLayer->getContentSize().width - half)
        x = -(p - half);
    worldLayer->setPosition({ x, worldLayer->getPositionY() });
}

void KRAuthenticationScene::update(float)
{
    // Entering the mine does not cut this tick short; the checks below still run once more.
    enterMineWhenAtTheEntrance();
    if (MineDataManager::getInstance()->getShowTutorial())
        messageFromShopKeeper();
    showBuildingButtons();
    isNearJobBoard = checkIfNearBoard();
}

eng::Rect KRAuthenticationScene::mineEntryRect() const
{
    const eng::Node* entrance = worldLayer ? worldLayer->getChildByName(kMineFront) : nullptr;
    if (!entrance)
        return {};
    const eng::Size drawn { entrance->getContentSize().width * entrance->getScaleX(),
                            entrance->getContentSize().height * entrance->getScaleY() };
    const float width = kMineEntryShare * drawn.width;
    return { entrance->getPositionX() - width, entrance->getPositionY(), width, drawn.height };
}

void KRAuthenticationScene::enterMineWhenAtTheEntrance()
{
    const eng::Rect entry = mineEntryRect();
    if (!player || entry.size.isEmpty() || !entry.containsPoint(player->getPosition()))
        return;
    // One way in: the tick ends here, whether the mine could be made or not.
    unschedule(kTickKey);
    eng::Scene* mine = KRGamePlay::createScene();
    if (!mine) {
        eng::log("The town stays: the mine scene could not be made");
        return;
    }
    // Silenced only once the mine exists, so a failure leaves the town's sounds playing.
    SoundManager::stopSounds();
    eng::Director::getInstance().replaceScene(eng::TransitionFade::create(kMineFadeSeconds, mine));
}

bool KRAuthenticationScene::touchesBuilding(const std::string& name) const
{
    const eng::Node* building = worldLayer ? worldLayer->getChildByName(name) : nullptr;
    return player && building && player->getBoundingBox().intersectsRect(building->getBoundingBox());
}

bool KRAuthenticationScene::checkIfEnterShop() const
{
    return touchesBuilding(kShop);
}

bool KRAuthenticationScene::checkIfEnterCaravan() const
{
    return touchesBuilding(kCaravan);
}

bool KRAuthenticationScene::checkIfNearBoard() const
{
    return touchesBuilding(kJobBoard);
}

void KRAuthenticationScene::showBuildingButtons()
{
    static constexpr int kShopTags[] { TAG_ENTER_SHOP, TAG_DRILL_MINE };
    static constexpr int kCaravanTags[] { TAG_SMALL_BAG, TAG_MEDIUM_BAG, TAG_CHOOSE_BAG };
    struct Building {
        const std::string& name;
        std::span<const int> tags;
        bool near;
    };
    const Building buildings[] {
        { kShop, kShopTags, checkIfEnterShop() },
        { kCaravan, kCaravanTags, checkIfEnterCaravan() },
    };
    for (const Building& building : buildings) {
        eng::Node* node = worldLayer->getChildByName(building.name);
        if (!node)
            continue;
        bool complete = true;
        for (int tag : building.tags)
            complete = complete && node->getChildByTag(tag);
        if (!complete)
            continue;
        for (int tag : building.tags)
            node->getChildByTag(tag)->setVisible(building.near);
    }
}
