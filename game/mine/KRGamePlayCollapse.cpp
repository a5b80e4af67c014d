/*
 * Runs the collapse of the mine as a mini-game on top of the dive. Starting it fills a pool of
 * debris; after the banner, a keyed schedule drops one piece per step and tests the falling pieces
 * against the miner and the ladders. Pieces that land or strike go back to the top instead of
 * being deleted. A hit freezes the schedule, cuts health and resumes after a pause if the miner
 * lives. The pool, the falling list and the tile shake all sit in the shared member collapse,
 * while delayed callbacks test dying and way again before acting.
 */
#include "game/mine/KRGamePlay.h"

#include "game/mine/Debris.h"
#include "game/mine/KRPlayer.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/BaseSprite.h"
#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/SoundManager.h"
#include "game/core/TileProp.h"
#include "game/core/TilePropOperation.h"

#include "engine/base/Random.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Hide.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/RotateTo.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Show.h"
#include "engine/scene/Spawn.h"
#include "engine/scene/TargetedAction.h"
#include "engine/ui/Animate.h"
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <string>

namespace {

// One piece leaves the pool per step, so 100 pieces at 0.3 s a step take about 30 s of unfrozen
// time to come into play.
constexpr int kDebrisCount = 100;
constexpr float kStepSeconds = 0.3f;
// Equals the three scale steps of the banner in miniGameStartAnimation, 0.3 + 1.2 + 0.2 s, so the
// collapse begins as the banner vanishes. Change them together.
constexpr float kStartSeconds = 1.7f;
constexpr float kHitPauseSeconds = 0.5f;
// In points of the health percentage: from 100 the first hit leaves 50 and the second 0, which
// takes the hospital branch.
constexpr float kHitCost = 50;
// A large piece is this many tile edges high; the hit picture three.
constexpr float kLargePieceTiles = 1.5f;
constexpr float kHitPictureTiles = 3.0f;
constexpr int kDebrisZ = 4998;
// Above kDebrisZ in the same parent, so the flash darkens the falling pieces too.
constexpr int kFlashZ = 5001;
constexpr uint8_t kFlashOpacity = 150;
// The middle share of a bounding box that counts for a hit.
constexpr float kHitBoxMargin = 0.2f;
// Twice the margin plus this share must make 1, or the hit box is no longer centred.
constexpr float kHitBoxShare = 0.6f;

constexpr const char* kBannerName = "Animation";
constexpr float kBannerGlobalZ = 100;
constexpr float kBannerGrowth = 1.3f;

constexpr const char* kHitImage = "debrisAttack0.png";
constexpr const char* kHitSheet = "debrisAttack.plist";
constexpr const char* kHitFrames = "debrisAttack";
constexpr int kHitFirstFrame = 3;
constexpr int kHitLastFrame = 6;
constexpr float kHitFrameSeconds = 0.12f;

// A broken ladder falls apart in these pictures and goes.
constexpr const char* kLadderBreakFrames = "break_ladder";
constexpr int kLadderBreakLast = 17;
constexpr float kLadderBreakDelay = 0.15f;

// Shrinks a box about its centre so that grazing corners do not count. A box at (100, 200) of 50 x
// 40 becomes one at (110, 208) of 30 x 24.
eng::Rect hitBox(const eng::Rect& box)
{
    return { { box.origin.x + kHitBoxMargin * box.size.width, box.origin.y + kHitBoxMargin * box.size.height },
             { kHitBoxShare * box.size.width, kHitBoxShare * box.size.height } };
}

// Unscaled height of the large picture, measured on a sprite made for that purpose. Gives 0 when
// the sprite cannot be created, so callers must test it before dividing.
float largePieceHeight()
{
    eng::Sprite* large = eng::Sprite::create(Debris::kLargeImage);
    return large ? large->getContentSize().height : 0;
}

eng::Action* backAndForth(eng::ActionInterval* there, eng::ActionInterval* back)
{
    return eng::RepeatForever::create(eng::Sequence::create({ there, back }));
}

} // namespace

// Prepares the pieces and the banner, then leaves the real start to a delayed callback.
// collapse.begin() stands last in the condition, so a call turned away by the earlier tests never
// reaches it.
void KRGamePlay::startMineCollapse()
{
    // Once a dive: a second collapse tile, in the same reply or during a hit pause,
    // would start a second shower over the first.
    if (dying || way.isLeaving() || KRGameState::getMiniGameStatus() || !collapse.begin())
        return;
    SoundManager::playMusicByTag(MUSIC_MINE_COLLAPSE, kSoundVolume, true);
    const float height = largePieceHeight();
    // One factor, taken from the large picture, serves all types, so they keep their relative
    // sizes. With a tile edge of 100 and a height of 300 it is 1.5 * 100 / 300 = 0.5.
    const float scale = height > 0 ? kLargePieceTiles * tileEdge / height : 1.0f;
    for (int i = 1; i <= kDebrisCount; ++i) {
        const auto type = static_cast<DebrisType>(eng::Random::uniformInt(DEBRIS_SMALL, DEBRIS_LARGE));
        // A piece that cannot be created is skipped, so the pool may hold fewer than kDebrisCount.
        // Later code therefore asks whether the pool is empty and does not count steps.
        Debris* piece = Debris::create(1, type, player->getPosition());
        if (!piece)
            continue;
        piece->setScale(scale);
        piece->setName("Debris_" + std::to_string(i));
        collapse.keepInPool(piece);
    }
    miniGameStartAnimation();
    runAction(eng::Sequence::create({ eng::DelayTime::create(kStartSeconds), eng::CallFunc::create([this] {
                                          // The miner may have died or begun to leave during the
                                          // delay, so the state is tested anew.
                                          if (dying || way.isLeaving())
                                              return;
                                          SoundManager::stopSounds();
                                          resumeCollapse();
                                          // Started here and not in resumeCollapse, which runs
                                          // again after a hit and would pile up further endless
                                          // shakes and flash layers.
                                          mineShakeAnimation();
                                      }) }));
}

// Used for the first start and after each hit pause. The pieces must be set rotating again because
// freezeCollapse stopped their actions.
void KRGamePlay::resumeCollapse()
{
    schedule([this](float dt) { collapseMine(dt); }, kStepSeconds, kCollapseKey);
    KRGameState::setMiniGameStatus(true);
    for (Debris* piece : collapse.falling())
        piece->rotate();
}

// Counterpart of resumeCollapse: both must use the same key, or the step would go on running
// through the pause.
void KRGamePlay::freezeCollapse()
{
    KRGameState::setMiniGameStatus(false);
    unschedule(kCollapseKey);
    for (Debris* piece : collapse.falling())
        piece->stopAllActions();
}

// One step of the shower, skipped whole while an ad runs. Hits are tested before landed pieces are
// moved, so a piece at or below y = 0 still counts where it came down.
void KRGamePlay::collapseMine(float)
{
    if (KRGameState::getAdRunningStatus())
        return;
    if (!collapse.pool().empty())
        addDebrisToScene();
    checkIfDebrisAttack();
    const eng::RefVector<Debris> falling = collapse.falling();
    for (Debris* piece : falling)
        if (piece->getPositionY() <= 0)
            changeDebrisPosition(piece);
}

// Moves the pieces, apart from the step that tests them. It looks at no state itself, so whether
// pieces move during a freeze is up to its caller.
void KRGamePlay::fallDebris()
{
    for (Debris* piece : collapse.falling())
        piece->fall(gridSize);
}

// Picks x between 1 and 99 percent of the ground's width and sets the piece's centre half its
// scaled height above the top edge. For a ground 2000 high and a piece of 100 at scale 0.5, y is
// 2025, so it enters from just out of sight.
void KRGamePlay::placeAboveTheTop(Debris* piece) const
{
    const eng::Size ground = groundLayer->getContentSize();
    const float x = ground.width * static_cast<float>(eng::Random::uniformInt(1, 99)) * 0.01f;
    piece->setPosition({ x, ground.height + 0.5f * piece->getContentSize().height * piece->getScaleY() });
}

void KRGamePlay::addDebrisToScene()
{
    if (collapse.pool().empty())
        return;
    // The upper bound is inclusive: five pieces left give an index from 0 to 4. An empty pool
    // would ask for 0 to -1, hence the return above.
    const auto at = static_cast<std::size_t>(eng::Random::uniformInt(0, static_cast<int>(collapse.pool().size()) - 1));
    Debris* piece = collapse.dropFromPool(at);
    // Pieces are created at the player's position, so this must come before the piece is shown and
    // tested, or it would strike the miner at once.
    placeAboveTheTop(piece);
    piece->rotate();
    groundLayer->addChild(piece, kDebrisZ);
}

// Only the position changes; the piece stays in the falling list and keeps its parent and scale,
// ready to fall again.
void KRGamePlay::changeDebrisPosition(Debris* piece)
{
    placeAboveTheTop(piece);
}

void KRGamePlay::checkIfDebrisAttack()
{
    const eng::Rect miner = hitBox(minerBox());
    // A hit puts the piece back at the top, so the pieces are walked on a copy.
    const eng::RefVector<Debris> falling = collapse.falling();
    for (Debris* piece : falling) {
        // Taken before debrisHit moves the piece, so a large piece that strikes the miner is still
        // tested against ladders at the place of impact.
        const eng::Rect box = hitBox(piece->getBoundingBox());
        if (box.intersectsRect(miner))
            debrisHit(piece);
        if (piece->getDebrisType() == DEBRIS_LARGE)
            breakLadderUnder(piece, box);
    }
}

// The order matters: health is stored before debrisAttackAnimation reads it to tell whether the
// miner lives, and the piece's position is read before the piece goes back to the top.
void KRGamePlay::debrisHit(Debris* piece)
{
    freezeCollapse();
    // Silences the footstep or ladder loop; resumeMinerAfterHit starts a new one and stores its
    // id.
    SoundManager::stopSoundById(static_cast<unsigned>(loopSoundId));
    SoundManager::playSoundByTag(SOUND_ROCK_ATTACK, kSoundVolume, false);
    // May fall below 0: 30 becomes -20, is stored as 0 and counts as death. Without a HUD the
    // value is 0, so the death branch is taken as well.
    const float health = hudLayer ? hudLayer->getHealthPercentage() - kHitCost : 0;
    if (hudLayer)
        hudLayer->setHealthPercentage(health > 0 ? health : 0);
    if (health <= 0)
        runHospitalScene();
    debrisAttackAnimation(piece->getPosition());
    changeDebrisPosition(piece);
    updateUserStats();
    runAction(eng::Sequence::create({ eng::DelayTime::create(kHitPauseSeconds), eng::CallFunc::create([this] {
                                          // With health gone the collapse stays frozen.
                                          if (dying || way.isLeaving() || !hudLayer || hudLayer->getHealthPercentage() <= 0)
                                              return;
                                          resumeCollapse();
                                      }) }));
}

// Middle of the tile's upper edge, in ground coordinates: a tile centred at y = 500 and 100 high
// at scale 1 gives y = 550.
eng::Vec2 KRGamePlay::ladderTopOf(const GroundTile* tile)
{
    return { tile->getPositionX(), tile->getPositionY() + 0.5f * tile->getContentSize().height * tile->getScaleY() };
}

// Breaks at most one ladder per call, the first whose top lies inside the piece's hit box.
void KRGamePlay::breakLadderUnder(Debris* piece, const eng::Rect& box)
{
    // A tile's top lies on its row's upper edge, its middle within a cell of its column
    // however it is shaken: only the cells under the box and one round them can be hit.
    const auto cell = [this](float at) { return MineGrid::lineOf(at, tileEdge); };
    const int hit = dugTiles.firstDugIn(
        cell(box.getMinX()) - 1, cell(box.getMaxX()) + 1, cell(box.getMinY()) - 1, cell(box.getMaxY()) + 1,
        [&](int index) {
            GroundTile* tile = getTileByIndex(index);
            return tile && tile->getChildByTag(kLadderTag) && box.containsPoint(ladderTopOf(tile));
        });
    // The start tile's ladder is the way out: it never breaks.
    if (hit < 0 || hit == MineGrid::kStartIndex)
        return;
    // Neither pointer needs a test: the search accepted this index only after finding both the
    // tile and its ladder child.
    auto* ladder = getTileByIndex(hit)->getChildByTag<eng::Sprite>(kLadderTag);
    updateTileProp(hit, PROP_LADDER, PROP_OP_BROKEN);
    // A running action means the ladder is already breaking: the animation is not restarted and
    // the piece falls on.
    if (ladder->getNumberOfRunningActions() == 0) {
        ladder->runAction(breakLadderAction());
        changeDebrisPosition(piece);
    }
}

// Removing the ladder at the end also takes its tag off the tile, so breakLadderUnder no longer
// finds it.
eng::Action* KRGamePlay::breakLadderAction()
{
    return eng::Sequence::create(
        { GameUtils::PlayAnimationWithSprites(kLadderBreakFrames, 1, kLadderBreakLast, 1, kLadderBreakDelay),
          eng::RemoveSelf::create() });
}

void KRGamePlay::miniGameStartAnimation()
{
    eng::Sprite* glow = eng::Sprite::create("Light.png");
    if (!glow)
        return;
    glow->setName(kBannerName);
    glow->setPosition({ screenSize.width / 2, screenSize.height / 2 });
    glow->setOpacity(0);
    glow->setGlobalZOrder(kBannerGlobalZ);
    // Makes the glow half as wide as the window: 0.5 * 1000 / 250 = 2. It then grows to 2.6,
    // settles at 2 and shrinks to 0.
    const float scale = glow->getContentSize().width > 0 ? 0.5f * screenSize.width / glow->getContentSize().width : 1;
    glow->setScale(scale);
    addChild(glow);
    if (eng::Sprite* banner = eng::Sprite::create("ohNo.png")) {
        const eng::Size around = glow->getContentSize();
        banner->setPosition({ around.width / 2, around.height / 2 });
        banner->setGlobalZOrder(kBannerGlobalZ + 1);
        // Fitted to the glow's unscaled width; as its child, the banner follows the glow's scaling
        // without an action of its own.
        if (banner->getContentSize().width > 0)
            banner->setScale(around.width / banner->getContentSize().width);
        glow->addChild(banner);
    }
    glow->runAction(eng::Sequence::create({ eng::ScaleTo::create(0.3f, kBannerGrowth * scale),
                                             eng::ScaleTo::create(1.2f, scale), eng::ScaleTo::create(0.2f, 0),
                                             eng::CallFunc::create([this] { removeChildByName(kBannerName); }) }));
    SoundManager::playSoundByTag(SOUND_EMERGENCY_ALARM, kSoundVolume, false);
}

void KRGamePlay::mineShakeAnimation()
{
    const eng::Size ground = groundLayer->getContentSize();
    flashLayer = eng::LayerColor::create({ 0, 0, 0, kFlashOpacity }, ground.width * groundLayer->getScaleX(),
                                         ground.height * groundLayer->getScaleY());
    flashLayer->setVisible(false);
    groundLayer->addChild(flashLayer, kFlashZ);
    // Builds a new sequence at each call, so the three flashes of a cycle share no action object.
    // A cycle lasts 3 * 0.2 + 0.3 + 0.3 + 0.7 = 1.9 s.
    const auto flash = [this] {
        return eng::Sequence::create({ eng::TargetedAction::create(flashLayer, eng::Show::create()),
                                       eng::DelayTime::create(0.2f),
                                       eng::TargetedAction::create(flashLayer, eng::Hide::create()) });
    };
    scrollView->runAction(eng::RepeatForever::create(
        eng::Sequence::create({ flash(), eng::DelayTime::create(0.3f), flash(), eng::DelayTime::create(0.3f), flash(),
                                eng::DelayTime::create(0.7f) })));
    // Zoom, slide and tilt change different properties and so can run side by side. The slide uses
    // absolute positions, so the view swings between x = -30 and 0.
    scrollView->runAction(backAndForth(eng::ScaleTo::create(0.1f, 1.05f), eng::ScaleTo::create(0.1f, 1.0f)));
    scrollView->runAction(backAndForth(eng::MoveTo::create(0.05f, { -30, 0 }), eng::MoveTo::create(0.05f, { 0, 0 })));
    scrollView->runAction(backAndForth(eng::RotateTo::create(0.1f, -0.5f), eng::RotateTo::create(0.1f, 0.5f)));
    for (int index = 0; index < MineGrid::kTileCount; ++index) {
        GroundTile* tile = getTileByIndex(index);
        if (!tile || !tile->isSolid())
            continue;
        const auto distance = static_cast<float>(eng::Random::uniformInt(0, 10));
        const auto angle = static_cast<float>(eng::Random::uniformInt(5, 10));
        const auto leg = static_cast<float>(eng::Random::uniformReal(0.1, 1.0));
        // The present position is stored with the tile, and the random distance, angle and leg
        // keep neighbours from moving in step.
        collapse.shake().add({ tile, tile->getPosition(), distance, angle, leg });
    }
    schedule([this](float dt) { collapse.shake().step(dt); }, kShakeKey);
}

void KRGamePlay::debrisAttackAnimation(eng::Vec2 position)
{
    eng::Sprite* hit = eng::Sprite::create(kHitImage);
    if (!hit)
        return;
    hit->setTag(kDebrisHitTag);
    hit->setPosition(position);
    const float height = largePieceHeight();
    if (height > 0)
        hit->setScale(kHitPictureTiles * tileEdge / height);
    groundLayer->addChild(hit, kDebrisZ);
    const bool alive = hudLayer && hudLayer->getHealthPercentage() > 0;
    eng::Action* frames = eng::TargetedAction::create(
        hit, GameUtils::playBlastAnimation(kHitSheet, kHitFrames, kHitFirstFrame, kHitLastFrame, 1, kHitFrameSeconds));
    // Skipped on a fatal hit, so the head-hit animation does not replace the one for passing out.
    if (alive)
        KRPlayer::walkAnimationWithTag(player, PLAYER_ANIM_HEAD_HIT);
    // Frames and pause run one after the other, so the miner moves on later than the shower, which
    // waits for the pause alone.
    scrollView->runAction(eng::Sequence::create(
        { frames, eng::DelayTime::create(kHitPauseSeconds), eng::CallFunc::create([this, alive] {
             groundLayer->removeChildByTag(kDebrisHitTag);
             // A death since the hit keeps its pass-out animation.
             if (alive && !dying && !way.isLeaving())
                 resumeMinerAfterHit();
         }) }));
}

// Restores picture and sound from the movement state held now, not the one at the hit, so a change
// of direction during the pause is respected. Any other state gets the resting frame and no loop
// sound.
void KRGamePlay::resumeMinerAfterHit()
{
    player->stopAllActions();
    SoundManager::stopSounds();
    switch (movement.state()) {
    case DIRECTION_LEFT:
    case DIRECTION_RIGHT:
        player->setFlippedX(movement.state() == DIRECTION_LEFT);
        KRPlayer::walkAnimationWithTag(player, PLAYER_ANIM_WALK);
        loopSoundId = static_cast<int>(SoundManager::playSoundByTag(SOUND_FOOTSTEP_DIRT, kSoundVolume, true));
        break;
    case DIRECTION_UP:
    case DIRECTION_DOWN:
        KRPlayer::ladderUpAnimationWithTag(player, PLAYER_ANIM_HEAD_HIT);
        loopSoundId = static_cast<int>(SoundManager::playSoundByTag(SOUND_LADDER_WALK, kSoundVolume, true));
        break;
    default:
        player->setSpriteFrame(KRPlayer::kRestingFrame);
        break;
    }
}
