#pragma once

#include <string>

namespace eng {

// The simple audio player: short effects by file, one background track.
class AudioEngine {
public:
    using EffectId = unsigned int;
    // Never handed out by a back-end; what the game gets back when its sound is
    // off. Stopping it, like any unknown id, does nothing.
    static constexpr EffectId kInvalidEffectId = ~0u;

    virtual ~AudioEngine() = default;

    virtual void preloadEffect(const std::string& file) = 0;
    virtual void preloadBackgroundMusic(const std::string& file) = 0;

    virtual EffectId playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                float gain = 1.0f)
        = 0;
    virtual void stopEffect(EffectId id) = 0;
    virtual void stopAllEffects() = 0;
    // 0..1; larger values play at full volume, smaller (and NaN) as silence.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;

    // Starts the track, replacing the one that plays.
    virtual void playBackgroundMusic(const std::string& file, bool loop = false) = 0;
    // Stops the track but keeps it loaded.
    virtual void stopBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    // The clamp every back-end applies to a volume it is given.
    static float clampVolume(float volume);
};

} // namespace eng
