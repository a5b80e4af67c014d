#pragma once

#include <string>
#include <vector>

// The sound-effect tags; each names one file of the sound table.
enum SOUNDENUM : int {
    SOUND_BREAK_TILE = 0,
    SOUND_BUTTON_CLICK = 1,
    SOUND_DIE = 2,
    SOUND_EXPLOSION = 3,
    SOUND_FALL = 4,
    SOUND_HELICOPTER = 5,
    SOUND_HELICOPTER_GATE_OPEN = 6,
    SOUND_ITEM_COLLECTION = 7,
    SOUND_POP_ALERT = 8,
    SOUND_POPUP_OPEN = 9,
    SOUND_POPUP_SWIPE = 10,
    SOUND_STRETCHER_MOVE = 11,
    SOUND_TNT_BURNING = 12,
    SOUND_FOOTSTEP_DIRT = 13,
    SOUND_FOOTSTEP_GRASS = 14,
    SOUND_DOOR_OPEN = 15,
    SOUND_CURRENCY_TRANSACTION = 16,
    SOUND_WALK = 17,
    SOUND_BREAD = 18,
    SOUND_PICK_BREAK = 19,
    SOUND_ROCK_ATTACK = 20,
    SOUND_EMERGENCY_ALARM = 21,
    SOUND_LADDER_WALK = 22,
    SOUND_DRINKING_WATER = 23,
    SOUND_GLINTER_FLASH = 24,
};

// The background tracks, all played looped.
enum MUSICENUM : int {
    MUSIC_GAME_PLAY = 0,
    MUSIC_MINE_SCENE = 1,
    MUSIC_MINE_COLLAPSE = 2,
};

// The game's one front end to the audio player. Screens never name sound files:
// they play by tag. The switches and the music slider live in the settings store
// and are read at every play, so a change takes effect at the next one.
class SoundManager {
public:
    SoundManager() = delete;

    static void preloadEffects();
    static void preloadBGMusic();

    // Returns the player's effect id, or all bits set when sound is off or the tag
    // names no file.
    static unsigned int playSoundByTag(SOUNDENUM tag, float volume, bool loop);
    static void playMusicByTag(MUSICENUM tag, float volume, bool loop);

    static void stopSoundById(unsigned int id);
    static void stopSounds();
    // Keeps the track loaded.
    static void stopMusic();
    static bool isMusicPlaying();
    // 0..1, applied at once.
    static void setMusicVolume(float volume);

    static bool getMusicStatus();
    static void setMusicStatus(bool on);
    static bool getSoundStatus();
    static void setSoundStatus(bool on);
    // The music slider's position, 0..100.
    static float getMusicSoundValue();
    static void setMusicSoundValue(float value);

    // "" for a tag outside the table, either side.
    static std::string getSoundName(SOUNDENUM tag);
    static std::string getMusicName(MUSICENUM tag);

    static const std::vector<std::string>& effectsPreloadList();
    static const std::vector<std::string>& musicPreloadList();
};
