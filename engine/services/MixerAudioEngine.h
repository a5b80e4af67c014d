#pragma once

#include "engine/services/AudioEngine.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// The desktop audio player on SDL2_mixer. Files are found through the resolver
// the program gives (the engine's file search); a file that cannot be loaded is
// logged once and plays nothing. When no audio device opens (a machine without
// sound) that is logged once and the player keeps its state (ids, volumes, the
// current track) without output. Main thread only.
class MixerAudioEngine : public AudioEngine {
public:
    using Resolver = std::function<std::string(const std::string& file)>;

    explicit MixerAudioEngine(Resolver resolver = {});
    MixerAudioEngine(const MixerAudioEngine&) = delete;
    MixerAudioEngine& operator=(const MixerAudioEngine&) = delete;
    ~MixerAudioEngine() override;

    void preloadEffect(const std::string& file) override { chunk(file); }
    void preloadBackgroundMusic(const std::string& file) override { music(file); }

    EffectId playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }

    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    bool isBackgroundMusicPlaying() const override;

    bool hasOutput() const { return m_output; }
    // The channel an effect plays on, -1 when it plays nowhere (ended, stopped,
    // no output, no free channel).
    int channelOf(EffectId id) const;

private:
    // A sound from the cache, loaded on first use; null when it cannot be.
    template <class Sound>
    Sound* load(std::map<std::string, Sound*>& cache, const std::string& file, Sound* (*loader)(const char*),
                const char* what);
    Mix_Chunk* chunk(const std::string& file);
    Mix_Music* music(const std::string& file);
    void reportMissing(const std::string& file, const char* what, const char* why);
    void applyChannelVolume(int channel);

    Resolver m_resolver;
    bool m_output { false };
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<std::string, Mix_Music*> m_music;
    std::set<std::string> m_missing;
    // Per channel: the id of the effect last started there and its gain.
    std::vector<EffectId> m_channelIds;
    std::vector<float> m_channelGains;
    EffectId m_nextId { 1 };
    float m_effectsVolume { 1.0f };
    float m_musicVolume { 1.0f };
    // Without output: whether a track would be playing.
    bool m_musicStarted { false };
};

} // namespace eng
