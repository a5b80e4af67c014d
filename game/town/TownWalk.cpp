/*
 * Ties one looping footsteps sound to each walk, keeping its id from begin to end so that the
 * right loop is stopped.
 */
#include "game/town/TownWalk.h"

#include "game/town/KRAuthenticationScene.h"

#include "game/core/SoundManager.h"

void TownWalk::reset()
{
    walkArrow = nullptr;
    way = DIRECTION_IDLE;
    footsteps = kNoSound;
}

void TownWalk::begin(eng::Button* arrow, Direction direction)
{
    // Must come before the old id is overwritten below.
    if (walkArrow)
        SoundManager::stopSoundById(footsteps);
    walkArrow = arrow;
    way = direction;
    footsteps = SoundManager::playSoundByTag(SOUND_FOOTSTEP_GRASS, KRAuthenticationScene::kSoundVolume, true);
}

void TownWalk::end()
{
    walkArrow = nullptr;
    SoundManager::stopSoundById(footsteps);
    way = DIRECTION_IDLE;
}
