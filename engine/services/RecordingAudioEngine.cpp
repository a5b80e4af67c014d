/*
 * Records play requests instead of making sound. The history of effects and music only grows,
 * while stopping touches just the set of active ids, so a stopped effect can still be read back.
 */
#include "engine/services/RecordingAudioEngine.h"

namespace eng {

AudioEngine::EffectId RecordingAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                                       float gain)
{
    if (file.empty())
        return kInvalidEffectId;
    const EffectId id = m_nextId++;
    // The effects volume is stored by value, so a later setEffectsVolume leaves this record
    // unchanged.
    m_playedEffects.push_back({ id, file, loop, pitch, pan, gain, m_effectsVolume });
    m_activeEffects.insert(id);
    return id;
}

void RecordingAudioEngine::stopEffect(EffectId id)
{
    m_activeEffects.erase(id);
}

void RecordingAudioEngine::stopAllEffects()
{
    m_activeEffects.clear();
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    if (file.empty())
        return;
    m_playedMusic.push_back(file);
    m_musicFile = file;
    m_musicLoop = loop;
    m_musicPlaying = true;
}

} // namespace eng
