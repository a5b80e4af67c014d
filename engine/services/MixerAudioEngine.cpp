/*
 * Plays effects and music through SDL_mixer, loading each file on first use into a cache that owns
 * it until destruction. playEffect() hands out ids that are separate from mixer channels;
 * m_channelIds links a channel to the last id started on it, and stopEffect() searches there. The
 * constructor settles m_output once. Without output the channel vectors stay empty, so loops over
 * them do nothing.
 */
#include "engine/services/MixerAudioEngine.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace eng {

namespace {

const char* const kTag = "audio";
const int kFrequency = 44100;
const int kOutputChannels = 2;
const int kBufferSamples = 1024;
const int kMixingChannels = 32;
const int kFormats = MIX_INIT_MP3 | MIX_INIT_OGG;
const int kForever = -1;

// Scales 0..1 to the mixer's 0..128: 0.5 becomes 64.
int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

} // namespace

// Calling an empty std::function throws, so a missing resolver is replaced by one that returns the
// name unchanged.
MixerAudioEngine::MixerAudioEngine(Resolver resolver)
    : m_resolver(resolver ? std::move(resolver) : Resolver([](const std::string& file) { return file; }))
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platformLog(LogLevel::Warn, kTag, "no audio device (%s): sounds are silent", SDL_GetError());
        return;
    }
    Mix_Init(kFormats);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferSamples) != 0) {
        platformLog(LogLevel::Warn, kTag, "cannot open the audio device (%s): sounds are silent", Mix_GetError());
        // Undone here because the destructor does nothing when m_output is false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_output = true;
    // The vectors take the size the mixer reports, not the one requested, so they match its real
    // channels.
    const int channels = Mix_AllocateChannels(kMixingChannels);
    m_channelIds.assign(static_cast<std::size_t>(channels), kInvalidEffectId);
    m_channelGains.assign(static_cast<std::size_t>(channels), 1.0f);
}

MixerAudioEngine::~MixerAudioEngine()
{
    if (!m_output)
        return;
    // Order matters: playback stops before the sounds are freed, and they are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : m_chunks)
        Mix_FreeChunk(chunk);
    for (auto& [file, track] : m_music)
        Mix_FreeMusic(track);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioEngine::reportMissing(const std::string& file, const char* what, const char* why)
{
    // insert reports true only for a new name, which limits the log to one line per file, shared
    // by effects and music.
    if (m_missing.insert(file).second)
        platformLog(LogLevel::Warn, kTag, "cannot load the %s %s: %s", what, file.c_str(), why);
}

// Failures are not cached, so a file that could not be loaded is looked for again on the next
// request.
template <class Sound>
Sound* MixerAudioEngine::load(std::map<std::string, Sound*>& cache, const std::string& file,
                              Sound* (*loader)(const char*), const char* what)
{
    if (!m_output || file.empty())
        return nullptr;
    auto it = cache.find(file);
    if (it != cache.end())
        return it->second;
    // The search finds nothing for a file that is not there: the mixer never
    // sees an empty path.
    const std::string path = m_resolver(file);
    if (path.empty()) {
        reportMissing(file, what, "no such file");
        return nullptr;
    }
    Sound* loaded = loader(path.c_str());
    if (!loaded) {
        reportMissing(file, what, Mix_GetError());
        return nullptr;
    }
    cache.emplace(file, loaded);
    return loaded;
}

Mix_Chunk* MixerAudioEngine::chunk(const std::string& file)
{
    // Mix_LoadWAV can be a macro, which has no address to pass; the lambda provides one.
    return load<Mix_Chunk>(m_chunks, file, [](const char* path) { return Mix_LoadWAV(path); }, "effect");
}

Mix_Music* MixerAudioEngine::music(const std::string& file)
{
    return load<Mix_Music>(m_music, file, &Mix_LoadMUS, "music");
}

AudioEngine::EffectId MixerAudioEngine::playEffect(const std::string& file, bool loop, float, float pan, float gain)
{
    if (file.empty())
        return kInvalidEffectId;
    EffectId id = m_nextId++;
    // Skips the invalid id when the counter reaches it.
    if (m_nextId == kInvalidEffectId)
        m_nextId = 1;
    Mix_Chunk* sound = chunk(file);
    // The caller gets a fresh id even when nothing plays; channelOf() then returns -1 for it.
    if (!sound)
        return id;
    // Channel -1 asks for any free one. The last argument counts extra repeats, so 0 plays once,
    // whereas Mix_PlayMusic below takes 1 for a single play.
    const int channel = Mix_PlayChannel(-1, sound, loop ? kForever : 0);
    if (channel < 0 || channel >= static_cast<int>(m_channelIds.size()))
        return id;
    m_channelIds[static_cast<std::size_t>(channel)] = id;
    // Kept so that setEffectsVolume() can recompute the level later: effects volume 0.5 with gain
    // 0.5 gives 0.25, or 32 of 128.
    m_channelGains[static_cast<std::size_t>(channel)] = clampVolume(gain);
    applyChannelVolume(channel);
    // Pan -1 is all left, 1 all right; SDL_mixer takes the two sides' levels.
    const float right = (std::fmax(-1.0f, std::fmin(1.0f, pan)) + 1.0f) / 2.0f;
    // Pan 0 gives 127 on both sides; pan 1 gives 0 left and 254 right.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround((1.0f - right) * 254.0f)),
                   static_cast<Uint8>(std::lround(right * 254.0f)));
    return id;
}

int MixerAudioEngine::channelOf(EffectId id) const
{
    if (id == kInvalidEffectId)
        return -1;
    // An effect that ends by itself leaves its id in the vector, so the channel must also be
    // playing to count as a match.
    for (std::size_t channel = 0; channel < m_channelIds.size(); ++channel)
        if (m_channelIds[channel] == id && Mix_Playing(static_cast<int>(channel)))
            return static_cast<int>(channel);
    return -1;
}

void MixerAudioEngine::stopEffect(EffectId id)
{
    // A channel since reused by a later effect carries that effect's id, so an
    // old id can never stop someone else's sound.
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        m_channelIds[static_cast<std::size_t>(channel)] = kInvalidEffectId;
    }
}

void MixerAudioEngine::stopAllEffects()
{
    if (m_output)
        Mix_HaltChannel(-1);
    m_channelIds.assign(m_channelIds.size(), kInvalidEffectId);
}

void MixerAudioEngine::applyChannelVolume(int channel)
{
    Mix_Volume(channel, mixerVolume(m_effectsVolume * m_channelGains[static_cast<std::size_t>(channel)]));
}

void MixerAudioEngine::setEffectsVolume(float volume)
{
    // Applied to every channel, so effects already playing change at once and keep their own gain.
    m_effectsVolume = clampVolume(volume);
    for (std::size_t channel = 0; channel < m_channelIds.size(); ++channel)
        applyChannelVolume(static_cast<int>(channel));
}

void MixerAudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    if (file.empty())
        return;
    m_musicStarted = true;
    // A track that cannot be loaded still stops the previous one, so the old music does not play
    // on.
    if (Mix_Music* track = music(file))
        Mix_PlayMusic(track, loop ? kForever : 1);
    else if (m_output)
        Mix_HaltMusic();
}

void MixerAudioEngine::stopBackgroundMusic()
{
    m_musicStarted = false;
    if (m_output)
        Mix_HaltMusic();
}

void MixerAudioEngine::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = clampVolume(volume);
    if (m_output)
        Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

bool MixerAudioEngine::isBackgroundMusicPlaying() const
{
    // With output, a track that ran out reads as not playing. Without it, the flag stays true
    // until stopBackgroundMusic(), even for a track that does not loop.
    return m_output ? Mix_PlayingMusic() != 0 : m_musicStarted;
}

} // namespace eng
