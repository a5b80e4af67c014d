/*
 * Plays the miner's death and hands over to the hospital scene. runHospitalScene sets dying, which
 * the touch handlers and the exit code check, stops all movement and runs one timed sequence that
 * reports the death, empties the bars and ends in openHospital.
 */
#include "game/mine/KRGamePlay.h"


#include "game/mine/KRHospitalScene.h"
#include "game/mine/KRPlayer.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/SoundManager.h"

#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sequence.h"

namespace {

// He passes out, lies still, then the hospital takes over.
constexpr float kPassOutSeconds = 0.8f;
constexpr float kLieStillSeconds = 1.5f;

} // namespace

void KRGamePlay::runHospitalScene()
{
    // A second call, such as a reply reporting death while he is already dying, must not start the
    // sequence again.
    if (dying || way.isLeaving())
        return;
    dying = true;
    stopTimers();
    movement.halt();
    player->stopAllActions();
    // The shower stops and its pieces freeze where they are.
    if (KRGameState::getMiniGameStatus())
        freezeCollapse();
    // Runs on this node, not on the player, because the player->stopAllActions() halfway would
    // otherwise cut the sequence short. The hospital opens 0.8 + 1.5 = 2.3 seconds after the
    // start.
    runAction(eng::Sequence::create(
        { eng::CallFunc::create([this] {
              KRPlayer::walkAnimationWithTag(player, PLAYER_ANIM_DIE);
              SoundManager::stopSoundById(static_cast<unsigned>(loopSoundId));
              SoundManager::playSoundByTag(SOUND_DIE, kSoundVolume, false);
              updateUserDieBag();
          }),
          eng::DelayTime::create(kPassOutSeconds), eng::CallFunc::create([this] {
              player->stopAllActions();
              if (hudLayer) {
                  hudLayer->setHealthPercentage(0);
                  hudLayer->setWaterPercentage(0);
              }
              updateUserStats();
          }),
          eng::DelayTime::create(kLieStillSeconds), eng::CallFunc::create([this] { openHospital(); }) }));
}

void KRGamePlay::updateUserDieBag()
{
    // Before the miner has stood on any tile he is on the start tile.
    const int index = movement.current() >= 0 ? movement.current() : MineGrid::kStartIndex;
    sendRequest(REQ_DIE_USER, "{\"index\":" + std::to_string(index) + "}", eng::HttpMethod::Post, false);
}

void KRGamePlay::openHospital()
{
    if (way.isLeaving())
        return;
    eng::Scene* hospital = KRHospitalScene::createScene();
    // The scene is made before way.leave() is called, so a failed creation does not mark the mine
    // as left.
    if (!hospital || !way.leave())
        return;
    eng::Director::getInstance().replaceScene(hospital);
}
