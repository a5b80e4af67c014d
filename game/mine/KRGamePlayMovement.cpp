/*
 * Moves the miner through the grid and lets the camera and the light follow him. On each tick the
 * tiles round him are examined first, and the result, kept in movement, decides whether he falls,
 * lands or stays. Walking and climbing run on a separate timer that reads the same result and
 * takes small steps until something blocks him. Positions are in the ground layer's coordinates,
 * with y growing upwards and row 0 at the bottom.
 */
#include "game/mine/KRGamePlay.h"

#include "game/mine/GroundTile.h"
#include "game/mine/VignetteSprite.h"
#include "game/mine/KRPlayer.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/SoundManager.h"

#include "engine/scene/CallFunc.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Spawn.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/ScrollView.h"

#include <cmath>

namespace {

// How close to its left and bottom ends the camera still centres the miner, in tile edges.
constexpr float kLeftSlackTiles = 0.25f;
// Wider slack makes the camera settle at its end sooner.
constexpr float kBottomSlackTiles = 0.15f;
constexpr float kOverviewScale = 0.5f;
// A fall drops the miner this many points a tick.
constexpr float kFallPerTick = 5;
// A landing puts him this share of his tile's height below its centre; on the
// bottom row's ladder a hair above it.
constexpr float kLandingShare = 0.1f;
constexpr float kLadderRestShare = 0.01f;
// The floor of the bottom row, in tile edges from the grid's bottom.
constexpr float kFloorShare = 0.5f - kLandingShare;
// A fall's rows are counted with this slack; two rows hurt, more kill.
constexpr float kFallSlack = 10;
constexpr int kHurtingRows = 3;
constexpr float kFallDamage = 25;
// Walking: a 0.1 s move of a thirteenth of a tile each step; climbing: a sixteenth.
constexpr float kWalkMoveSeconds = 0.1f;
constexpr float kWalkDivisions = 13;
constexpr float kClimbMoveSeconds = 0.001f;
constexpr float kClimbDivisions = 16;
// At 60 frames a second the slow checks come round about every 1.7 seconds.
constexpr int kPeriodicTicks = 101;

} // namespace

// One tick of the mine, which stands still while an ad is running. The surroundings must be fresh
// before fallOrLand reads them, and the stats come last so that a fall's damage counts in the same
// tick.
void KRGamePlay::update(float dt)
{
    if (KRGameState::getAdRunningStatus())
        return;
    checkNavigation();
    // Taken before the debris moves, so that fallOrLand steps from the place whose surroundings
    // were just examined.
    const eng::Vec2 before = player->getPosition();
    if (KRGameState::getMiniGameStatus())
        fallDebris();
    fallOrLand(before);
    exitTest();
    // Once he is on his way out, neither thirst nor the hospital may catch him.
    if (way.isLeaving() || way.isExiting())
        return;
    healthAndWaterStep();
    if (tilesLoaded && light.lanternCount() == 0)
        addPlayerVisibility();
    drainWater(dt);
    if (tickCounter >= kPeriodicTicks) {
        tickCounter = 0;
        periodicChecks();
    }
    ++tickCounter;
}

// Finds the dug tile that holds the miner, then tests its four neighbours for ground and walls.
// Nothing here moves him; the findings go to movement for fallOrLand and action to use.
void KRGamePlay::checkNavigation()
{
    // Only a tile that carries a ladder holds the miner on it.
    movement.clearLadder();
    const eng::Vec2 miner = player->getPosition();
    // A shaken tile strays less than a cell: the dug tile that holds him is in his cell or next to it.
    const int minerColumn = MineGrid::lineOf(miner.x, tileEdge);
    const int minerRow = MineGrid::lineOf(miner.y, tileEdge);
    const int holding = dugTiles.firstDugIn(minerColumn - 1, minerColumn + 1, minerRow - 1, minerRow + 1, [&](int index) {
        GroundTile* tile = getTileByIndex(index);
        return tile && tile->getBoundingBox().containsPoint(miner);
    });
    const bool held = holding >= 0;
    if (held) {
        movement.standOn(holding, getTileByIndex(holding)->getChildByTag(kLadderTag) != nullptr);
        updateAroundTiles(holding);
    }
    // Inside no dug-out tile (a mine whose start is not dug out): the solid tiles
    // round the cell he is in still hold and stop him.
    if (const int cell = cellAt(miner); !held && MineGrid::isValidIndex(cell))
        updateAroundTiles(cell);

    const eng::Size size { player->getContentSize().width * player->getScaleX(),
                           player->getContentSize().height * player->getScaleX() };
    const eng::Rect box = minerBox();
    // A narrow upright strip, from 35 to 60 percent of his width, feels for ground. Being narrow,
    // it doesn't take a wall he brushes against for a floor.
    const eng::Rect column { { box.origin.x + 0.35f * size.width, box.origin.y + 0.05f * size.height },
                             { 0.25f * size.width, 0.9f * size.height } };
    // A flat strip low on his body, from 20 to 80 percent of his width, feels for walls on either
    // side.
    const eng::Rect side { { box.origin.x + 0.2f * size.width, box.origin.y + 0.2f * size.height },
                           { 0.6f * size.width, 0.1f * size.height } };
    // Starts empty on each tick, so a blocker that has been dug away is forgotten without further
    // work.
    MineMovement::Surroundings found;
    for (int index : { movement.left(), movement.right(), movement.lower(), movement.upper() }) {
        GroundTile* tile = getTileByIndex(index);
        if (!tile || !tile->isSolid())
            continue;
        const eng::Rect bounds = tile->getBoundingBox();
        const float reach = 0.75f * tile->getContentSize().height;
        const eng::Vec2 at = tile->getPosition();
        // Without this test a tile above or below, touched at its corner, could pass for a wall.
        const bool level = miner.y > at.y - reach && miner.y < at.y + reach;
        if (column.intersectsRect(bounds) && at.y < miner.y)
            found.ground = index;
        if (side.intersectsRect(bounds) && level && at.x < miner.x)
            found.leftBlocker = index;
        if (side.intersectsRect(bounds) && level && at.x > miner.x)
            found.rightBlocker = index;
    }
    movement.settle(found);
}

// Gives the index of the cell under a point, or -1 outside the grid. With an edge of 100, the
// point (250, 130) is column 2, row 1, so the index is kColumns + 2.
int KRGamePlay::cellAt(eng::Vec2 point) const
{
    // Negative values are turned away first, because the cast rounds towards zero and would put
    // -0.5 in cell 0.
    if (point.x < 0 || point.y < 0 || tileEdge <= 0)
        return -1;
    const int column = static_cast<int>(point.x / tileEdge);
    const int row = static_cast<int>(point.y / tileEdge);
    return column < MineGrid::kColumns && row < MineGrid::kRows ? row * MineGrid::kColumns + column : -1;
}

void KRGamePlay::updateAroundTiles(int i)
{
    movement.lookAround(i);
}

void KRGamePlay::setMinerY(float x, float y)
{
    player->setPosition({ x, y });
    moveScreen();
}

// Lets an unsupported miner drop one step, or ends a fall. Ground, a ladder or the bottom row
// supports him.
void KRGamePlay::fallOrLand(eng::Vec2 before)
{
    GroundTile* current = getTileByIndex(movement.current());
    // The floor of the bottom row: where a fall ends when no dug-out tile holds the miner.
    const float floor = kFloorShare * tileEdge;
    const bool held = movement.surroundings().ground >= 0 || movement.isOnLadder() || movement.isOnBottomRow();
    // Tests the place he would drop to, so he never passes the floor. With an edge of 100 the
    // floor is at 40: from 47 he drops to 42, and the next step, to 37, becomes a landing at 40.
    if (!held && before.y - kFallPerTick > floor) {
        movement.halt();
        movement.fallFrom(before);
        setMinerY(before.x, before.y - kFallPerTick);
        return;
    }
    if (movement.isFalling()) {
        if (!held)
            setMinerY(before.x, floor);
        else if (current)
            setMinerY(before.x, current->getPositionY() - kLandingShare * current->getContentSize().height * current->getScaleY());
        // Comes after he has been set down, so the fall is measured to his resting place and not
        // to the last step.
        movement.landAt(player->getPosition());
        updateHealth(movement.fallStart(), movement.fallEnd(), 1);
    }
    if (movement.isOnBottomRow() && current)
        holdOnBottomRow();
}

// Needs a current tile; fallOrLand checks that before calling. Off the ladder he is put at landing
// height on each tick. On it he may climb freely and is lifted only when his centre is within half
// his height of the grid's bottom.
void KRGamePlay::holdOnBottomRow()
{
    GroundTile* current = getTileByIndex(movement.current());
    const float tileHeight = current->getContentSize().height * current->getScaleY();
    const eng::Vec2 miner = player->getPosition();
    if (!movement.isOnLadder()) {
        setMinerY(miner.x, current->getPositionY() - kLandingShare * tileHeight);
        return;
    }
    if (miner.y <= 0.5f * player->getContentSize().height * player->getScaleY())
        setMinerY(miner.x, current->getPositionY() + kLadderRestShare * tileHeight);
}

// Takes up walking again after an interruption, and for kind 1 also charges the fall. Nothing
// happens if he hasn't moved yet.
void KRGamePlay::updateHealth(eng::Vec2 start, eng::Vec2 end, int kind)
{
    if (!movement.hasMoved())
        return;
    movement.resume();
    if (movement.state() == DIRECTION_IDLE)
        stopWalking(true);
    else
        scheduleMovement(kWalkStepSeconds);
    if (kind != 1)
        return;
    SoundManager::playSoundByTag(SOUND_FALL, kSoundVolume, false);
    // With an edge of 100, one row gives 110 / 100, rounded up to 2, and does no harm. Two rows
    // give 2.1, so 3, and cost 25 health; three rows give 4 and empty the bar.
    const int rows = static_cast<int>(std::ceil((start.y + kFallSlack - end.y) / tileEdge));
    if (rows < kHurtingRows || !hudLayer)
        return;
    hudLayer->setHealthPercentage(rows == kHurtingRows ? hudLayer->getHealthPercentage() - kFallDamage : 0);
    // Reported at once instead of waiting for the next sync.
    updateUserStats();
}

// Ends the walking timer and shows the resting picture. With stopActions false, moves already
// under way run to their end.
void KRGamePlay::stopWalking(bool stopActions)
{
    movement.halt();
    if (stopActions)
        player->stopAllActions();
    player->setSpriteFrame(KRPlayer::kRestingFrame);
    unschedule(kMovementKey);
}

void KRGamePlay::scheduleMovement(float interval)
{
    // The key lets stopWalking and action cancel this timer by name.
    schedule([this](float dt) { action(dt); }, interval, kMovementKey);
}

// One step of the walking timer, also called directly with 0. It reads the direction held in
// movement and does nothing while the controls are off.
void KRGamePlay::action(float)
{
    if (KRGameState::getAdRunningStatus() || !controlsActive)
        return;
    const eng::Vec2 miner = player->getPosition();
    const float width = groundLayer->getContentSize().width;
    switch (movement.state()) {
    case DIRECTION_LEFT:
    case DIRECTION_RIGHT: {
        const bool left = movement.state() == DIRECTION_LEFT;
        // He stops half a tile short of the grid's sides, or at a solid tile found by
        // checkNavigation.
        const bool blocked = left ? miner.x < tileEdge / 2 || movement.surroundings().leftBlocker >= 0
                                  : miner.x > width - tileEdge / 2 || movement.surroundings().rightBlocker >= 0;
        if (blocked) {
            stopWalking(true);
            break;
        }
        // An edge of 130 gives steps of 10 points.
        const float step = (left ? -1.0f : 1.0f) * tileEdge / kWalkDivisions;
        player->runAction(eng::Spawn::create({ eng::MoveTo::create(kWalkMoveSeconds, { miner.x + step, miner.y }),
                                               eng::CallFunc::create([this] { moveScreen(); }) }));
        break;
    }
    case DIRECTION_UP:
        if (!movement.isOnLadder()) {
            movement.halt();
            player->setSpriteFrame(KRPlayer::kRestingFrame);
            // Only the timer is cancelled here, so the last climbing move can still finish at the
            // top of the ladder.
            unschedule(kMovementKey);
            break;
        }
        climb(miner, 1);
        break;
    case DIRECTION_DOWN:
        if (!movement.isOnLadder()) {
            stopWalking(true);
            break;
        }
        if (GroundTile* ground = getTileByIndex(movement.surroundings().ground);
            ground && ground->getBoundingBox().intersectsRect(minerBox())) {
            // His feet have met solid ground, so he leaves the ladder without taking a further
            // step into it.
            movement.stepOffLadder();
            return;
        }
        climb(miner, -1);
        break;
    default:
        break;
    }
    moveScreen();
}

// Direction is 1 for up and -1 for down. An edge of 160 gives steps of 10 points.
void KRGamePlay::climb(eng::Vec2 miner, float direction)
{
    // Keeps climbing moves from piling up when the timer outruns them.
    if (player->getNumberOfRunningActionsByTag(kClimbMoveTag) > 1)
        return;
    eng::Action* move = eng::MoveTo::create(kClimbMoveSeconds, { miner.x, miner.y + direction * tileEdge / kClimbDivisions });
    move->setTag(kClimbMoveTag);
    player->runAction(move);
}

// Centres the view on the miner, except near the grid's ends, where the camera rests. It works
// from the camera's present position, so a case that matches no branch leaves that axis where it
// was.
void KRGamePlay::moveScreen()
{
    const eng::Size view = getContentSize();
    const eng::Vec2 miner = player->getPosition();
    const eng::Size grid { groundLayer->getContentSize().width * groundLayer->getScaleX(),
                           groundLayer->getContentSize().height * groundLayer->getScaleY() };
    const eng::Size inner = scrollView->getInnerContainerSize();
    eng::Vec2 camera = scrollView->getInnerContainerPosition();
    const float edge = view.width / MineGrid::kTilesAcrossView;

    const float halfWidth = view.width / 2;
    // With a view of 1000 and both grid and container 3000 wide, a miner at 1200 gives -700, which
    // shows him at 500, the middle.
    const float centredX = (grid.width - miner.x) - halfWidth + (view.width - inner.width);
    if (miner.x > halfWidth && miner.x < grid.width - halfWidth)
        camera.x = centredX;
    else if (miner.x < halfWidth && camera.x + kLeftSlackTiles * edge < 0)
        camera.x = centredX;
    else if (miner.x > grid.width - halfWidth)
        camera.x = view.width - inner.width;

    // Near the top no branch applies and the camera keeps its height.
    const float halfHeight = view.height / 2;
    const float centredY = (grid.height - miner.y) - halfHeight + (view.height - inner.height);
    if (miner.y > halfHeight && miner.y < grid.height - halfHeight)
        camera.y = centredY;
    else if (miner.y < halfHeight)
        camera.y = camera.y + kBottomSlackTiles * edge < 0 ? centredY : grid.height - inner.height;

    scrollView->setInnerContainerPosition(camera);
    keepLightOnMiner();
}

// The circle and the vignette use the same coordinates as the miner, so his position can be copied
// as it is. Either may be missing.
void KRGamePlay::keepLightOnMiner()
{
    const eng::Vec2 miner = player->getPosition();
    if (light.lightStencil())
        if (eng::Node* circle = light.lightStencil()->getChildByName(kPlayerLightName))
            circle->setPosition(miner);
    if (light.vignette())
        light.vignette()->setPosition(miner);
}

// Zooms the ground and brings along what doesn't follow by itself: gridSize, the lantern clipper
// and the scroll range.
void KRGamePlay::scaleTile(float scale)
{
    groundLayer->setScale(scale);
    const eng::Size size = groundLayer->getContentSize();
    gridSize = { size.width * scale, size.height * scale };
    if (light.lanternClipper())
        light.lanternClipper()->setScale(scale);
    scrollView->setInnerContainerSize(gridSize);
    if (scale == kOverviewScale) {
        // At half scale a layer 2000 points wide is shifted by -500.
        groundLayer->setPosition({ -0.5f * size.width * scale, -0.5f * size.height * scale });
        const eng::Vec2 miner = player->getPosition();
        // Across, the percentage runs from the left, but upwards it is counted from the top. In a
        // ground of 2000 by 4000, a miner at (500, 3000) gives 25 and 25.
        scrollView->jumpToPercentBothDirection({ 100 - (size.width - miner.x) / size.width * 100,
                                                 (size.height - miner.y) / size.height * 100 });
        return;
    }
    groundLayer->setPosition({ 0, 0 });
    moveScreen();
    // Near the left and bottom ends the result depends on where the camera was, so this call works
    // on from the position the first one set.
    moveScreen();
}
