/*
 * Maps sound and music tags to file names and forwards playback to the audio service, with the
 * on/off switches and the slider value held in the key-value store. A play call resolves the tag
 * to a file, reads the switch and starts nothing if the switch is off or the name is empty. No
 * state is cached here beyond the two preload lists, so changes made through the setters are seen
 * by the next play call.
 */
#include "game/core/SoundManager.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Services.h"

#include <array>

namespace {

// Indexed by SOUNDENUM, so the order must match the enum's values; inserting a name in the middle
// would shift each later sound.
constexpr std::array<const char*, 25> kSoundFiles {
    "breakTile.mp3", "buttonClick.mp3", "die.mp3", "explosion.mp3", "fall.mp3", "helicopter.mp3",
    "helicopterGateOpen.mp3", "itemCollection.mp3", "popAlert.mp3", "popupOpen.mp3", "popupSwipe.mp3",
    "stretcherMove.mp3", "tntBurning.mp3", "footstepDirt.mp3", "footstepGrass.mp3", "doorOpen.mp3",
    "currencyTransaction.mp3", "Walk.mp3", "Bread.mp3", "PickBreak.mp3", "rockAttack.mp3", "emergencyAlarm.mp3",
    "ladderWalk.mp3", "DrinkingWater.mp3", "glinterFlash.mp3",
};

constexpr std::array<const char*, 3> kMusicFiles { "GamePlay.mp3", "MineScene.mp3", "MineColapse.mp3" };

// The effects that play often enough to be worth loading at launch; the alarm,
// the ladder and the drinking sound load when first played.
constexpr SOUNDENUM kLastPreloadedInOrder = SOUND_ROCK_ATTACK;
constexpr SOUNDENUM kPreloadedAfterThem = SOUND_GLINTER_FLASH;
constexpr std::array kPreloadedMusic { MUSIC_GAME_PLAY, MUSIC_MINE_SCENE };

constexpr const char* kSoundStatusKey = "sound_Status";
constexpr const char* kMusicStatusKey = "background_Music_Status";
constexpr const char* kMusicValueKey = "MusicValue";
constexpr float kMusicValueFull = 100.0f;

// An out-of-range tag yields an empty string, which the play functions take as nothing to play.
template <std::size_t N>
std::string fileAt(const std::array<const char*, N>& files, int tag)
{
    if (tag < 0 || static_cast<std::size_t>(tag) >= N)
        return {};
    return files[static_cast<std::size_t>(tag)];
}

eng::AudioEngine& audio() { return eng::Services::audio(); }
eng::KeyValueStore& store() { return eng::Services::store(); }

} // namespace

const std::vector<std::string>& SoundManager::effectsPreloadList()
{
    static const std::vector<std::string> list = [] {
        // The end iterator is exclusive, hence the + 1: tags 0 to 20 give 21 names, and the
        // glinter sound added below makes 22.
        std::vector<std::string> names(kSoundFiles.begin(), kSoundFiles.begin() + kLastPreloadedInOrder + 1);
        names.push_back(kSoundFiles[kPreloadedAfterThem]);
        return names;
    }();
    return list;
}

const std::vector<std::string>& SoundManager::musicPreloadList()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> names;
        for (MUSICENUM tag : kPreloadedMusic)
            names.push_back(kMusicFiles[tag]);
        return names;
    }();
    return list;
}

void SoundManager::preloadEffects()
{
    for (const std::string& name : effectsPreloadList())
        audio().preloadEffect(name);
}

void SoundManager::preloadBGMusic()
{
    for (const std::string& name : musicPreloadList())
        audio().preloadBackgroundMusic(name);
}

unsigned int SoundManager::playSoundByTag(SOUNDENUM tag, float volume, bool loop)
{
    // Callers pass 10.0; the player clamps it to full volume.
    audio().setEffectsVolume(volume);
    const std::string file = getSoundName(tag);
    // The effects volume has already been set by now, so a muted call still changes it.
    if (!getSoundStatus() || file.empty())
        return eng::AudioEngine::kInvalidEffectId;
    return audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void SoundManager::playMusicByTag(MUSICENUM tag, float volume, bool loop)
{
    audio().setEffectsVolume(volume);
    // The stored 0 to 100 position becomes the player's 0 to 1 range, so 50 gives 0.5; it is
    // applied even when music is switched off.
    setMusicVolume(getMusicSoundValue() / kMusicValueFull);
    const std::string file = getMusicName(tag);
    if (getMusicStatus() && !file.empty())
        audio().playBackgroundMusic(file, loop);
}

void SoundManager::stopSoundById(unsigned int id)
{
    // A play call that started nothing returns this id, so its result can be passed here untested.
    if (id != eng::AudioEngine::kInvalidEffectId)
        audio().stopEffect(id);
}

void SoundManager::stopSounds() { audio().stopAllEffects(); }

void SoundManager::stopMusic() { audio().stopBackgroundMusic(); }

bool SoundManager::isMusicPlaying() { return audio().isBackgroundMusicPlaying(); }

void SoundManager::setMusicVolume(float volume) { audio().setBackgroundMusicVolume(volume); }

bool SoundManager::getMusicStatus() { return store().getBool(kMusicStatusKey, true); }

// Only stores the switch: a track already playing is not stopped here.
void SoundManager::setMusicStatus(bool on) { store().setBool(kMusicStatusKey, on); }

bool SoundManager::getSoundStatus() { return store().getBool(kSoundStatusKey, true); }

void SoundManager::setSoundStatus(bool on) { store().setBool(kSoundStatusKey, on); }

float SoundManager::getMusicSoundValue() { return store().getFloat(kMusicValueKey, kMusicValueFull); }

// Takes effect at the next playMusicByTag; call setMusicVolume as well for the change to be heard
// at once.
void SoundManager::setMusicSoundValue(float value) { store().setFloat(kMusicValueKey, value); }

std::string SoundManager::getSoundName(SOUNDENUM tag) { return fileAt(kSoundFiles, tag); }

std::string SoundManager::getMusicName(MUSICENUM tag) { return fileAt(kMusicFiles, tag); }
