#include "game/town/TownWalk.h"

#include "game/town/KRAuthenticationScene.h"

#include "game/core/SoundManager.h"

void TownWalk::reset()
{
    m_arrow = nullptr;
    m_direction = DIRECTION_IDLE;
    m_soundId = kNoSound;
}

void TownWalk::begin(eng::Button* arrow, Direction direction)
{
    if (m_arrow)
        SoundManager::stopSoundById(m_soundId);
    m_arrow = arrow;
    m_direction = direction;
    m_soundId = SoundManager::playSoundByTag(SOUND_FOOTSTEP_GRASS, KRAuthenticationScene::kSoundVolume, true);
}

void TownWalk::end()
{
    m_arrow = nullptr;
    SoundManager::stopSoundById(m_soundId);
    m_direction = DIRECTION_IDLE;
}
