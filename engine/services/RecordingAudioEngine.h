#pragma once

#include "engine/services/AudioEngine.h"

#include <set>
#include <string>
#include <vector>

namespace eng {

// The headless audio player: plays nothing, remembers everything, so tests can
// read what the game asked for.
class RecordingAudioEngine : public AudioEngine {
public:
    struct PlayedEffect {
        EffectId id { kInvalidEffectId };
        std::string file;
        bool loop { false };
        float pitch { 1.0f };
        float pan { 0.0f };
        float gain { 1.0f };
        // The effects volume when it started.
        float volume { 1.0f };
    };

    void preloadEffect(const std::string& file) override { m_preloadedEffects.push_back(file); }
    void preloadBackgroundMusic(const std::string& file) override { m_preloadedMusic.push_back(file); }

    EffectId playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override { m_effectsVolume = clampVolume(volume); }
    float getEffectsVolume() const override { return m_effectsVolume; }

    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic() override { m_musicPlaying = false; }
    void setBackgroundMusicVolume(float volume) override { m_musicVolume = clampVolume(volume); }
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    bool isBackgroundMusicPlaying() const override { return m_musicPlaying; }

    const std::vector<std::string>& preloadedEffects() const { return m_preloadedEffects; }
    const std::vector<std::string>& preloadedMusic() const { return m_preloadedMusic; }
    const std::vector<PlayedEffect>& playedEffects() const { return m_playedEffects; }
    // Ids of effects started and not stopped (a recorder never ends one itself).
    const std::set<EffectId>& activeEffects() const { return m_activeEffects; }
    // Every track started, in order; the last one is the current track.
    const std::vector<std::string>& playedMusic() const { return m_playedMusic; }
    const std::string& getMusicFile() const { return m_musicFile; }
    bool isMusicLooping() const { return m_musicLoop; }

private:
    std::vector<std::string> m_preloadedEffects;
    std::vector<std::string> m_preloadedMusic;
    std::vector<PlayedEffect> m_playedEffects;
    std::set<EffectId> m_activeEffects;
    std::vector<std::string> m_playedMusic;
    std::string m_musicFile;
    bool m_musicLoop { false };
    bool m_musicPlaying { false };
    float m_effectsVolume { 1.0f };
    float m_musicVolume { 1.0f };
    EffectId m_nextId { 1 };
};

} // namespace eng
