/*
 * Calls SoundManager's static functions and reads the results from a recording audio engine and
 * the settings store. Tags are first checked against their file names, then followed through
 * preloading, effects and music. Saved switches gate playback, so the tests that need sound on
 * rely on the defaults of a store with nothing saved.
 */
#include "game/core/SoundManager.h"

#include "RecordingStore.h"

#include "engine/services/RecordingAudioEngine.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The id that stands for no effect: playSoundByTag returns it when nothing starts, and
// stopSoundById must ignore it.
constexpr unsigned int kAllOnes = ~0u;

class SoundManagerTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the engine exists when it is installed; the test
    // keeps its own shared pointer to read the recording.
    SoundManagerTest() { eng::Services::setAudio(audio); }

    StoreScope scope;
    std::shared_ptr<eng::RecordingAudioEngine> audio = std::make_shared<eng::RecordingAudioEngine>();
};

TEST_F(SoundManagerTest, TagsNameTheirFilesAndOutOfRangeNamesNothing)
{
    const std::vector<std::string> sounds { "breakTile.mp3", "buttonClick.mp3", "die.mp3", "explosion.mp3",
        "fall.mp3", "helicopter.mp3", "helicopterGateOpen.mp3", "itemCollection.mp3", "popAlert.mp3",
        "popupOpen.mp3", "popupSwipe.mp3", "stretcherMove.mp3", "tntBurning.mp3", "footstepDirt.mp3",
        "footstepGrass.mp3", "doorOpen.mp3", "currencyTransaction.mp3", "Walk.mp3", "Bread.mp3", "PickBreak.mp3",
        "rockAttack.mp3", "emergencyAlarm.mp3", "ladderWalk.mp3", "DrinkingWater.mp3", "glinterFlash.mp3" };
    // The tag doubles as the index into the list, so 13 must give footstepDirt.mp3; reordering the
    // enum or the names breaks this.
    for (int tag = 0; tag < static_cast<int>(sounds.size()); ++tag)
        EXPECT_EQ(SoundManager::getSoundName(static_cast<SOUNDENUM>(tag)), sounds[tag]) << tag;
    EXPECT_EQ(SOUND_GLINTER_FLASH, 24);

    const std::vector<std::string> music { "GamePlay.mp3", "MineScene.mp3", "MineColapse.mp3" };
    for (int tag = 0; tag < static_cast<int>(music.size()); ++tag)
        EXPECT_EQ(SoundManager::getMusicName(static_cast<MUSICENUM>(tag)), music[tag]) << tag;

    // Out-of-range tags are only well formed with a fixed underlying type.
    static_assert(std::is_same_v<std::underlying_type_t<SOUNDENUM>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<MUSICENUM>, int>);
    // 25 is the first value past the last tag, 24.
    for (int tag : { -1, 25, 1000 })
        EXPECT_EQ(SoundManager::getSoundName(static_cast<SOUNDENUM>(tag)), "") << tag;
    for (int tag : { -1, 3 })
        EXPECT_EQ(SoundManager::getMusicName(static_cast<MUSICENUM>(tag)), "") << tag;
}

TEST_F(SoundManagerTest, PreloadsTwentyTwoEffectsInOrderAndTheTwoMainTracks)
{
    SoundManager::preloadEffects();
    SoundManager::preloadBGMusic();

    // Tags 21 to 23, emergencyAlarm, ladderWalk and DrinkingWater, are left out, which takes the
    // 25 effects down to 22. MineColapse.mp3 is likewise not preloaded.
    const std::vector<std::string> effects { "breakTile.mp3", "buttonClick.mp3", "die.mp3", "explosion.mp3",
        "fall.mp3", "helicopter.mp3", "helicopterGateOpen.mp3", "itemCollection.mp3", "popAlert.mp3",
        "popupOpen.mp3", "popupSwipe.mp3", "stretcherMove.mp3", "tntBurning.mp3", "footstepDirt.mp3",
        "footstepGrass.mp3", "doorOpen.mp3", "currencyTransaction.mp3", "Walk.mp3", "Bread.mp3", "PickBreak.mp3",
        "rockAttack.mp3", "glinterFlash.mp3" };
    EXPECT_EQ(audio->preloadedEffects(), effects);
    EXPECT_EQ(audio->preloadedMusic(), (std::vector<std::string> { "GamePlay.mp3", "MineScene.mp3" }));
}

TEST_F(SoundManagerTest, SettingsDefaultOnAndAtFullMusicAndAreStoredUnderTheirKeys)
{
    EXPECT_TRUE(SoundManager::getSoundStatus());
    EXPECT_TRUE(SoundManager::getMusicStatus());
    EXPECT_FLOAT_EQ(SoundManager::getMusicSoundValue(), 100.0f);

    SoundManager::setSoundStatus(false);
    SoundManager::setMusicStatus(false);
    SoundManager::setMusicSoundValue(35.0f);
    // Each read passes a fallback that differs from the stored value, so a missing key fails the
    // check. The qualified call runs the MemoryKeyValueStore version itself, past any override.
    // Renaming a key would cut players off from their saved settings.
    EXPECT_FALSE(scope.store->MemoryKeyValueStore::getBool("sound_Status", true));
    EXPECT_FALSE(scope.store->MemoryKeyValueStore::getBool("background_Music_Status", true));
    EXPECT_FLOAT_EQ(scope.store->MemoryKeyValueStore::getFloat("MusicValue", 0.0f), 35.0f);
    EXPECT_FALSE(SoundManager::getSoundStatus());
    EXPECT_FALSE(SoundManager::getMusicStatus());
    EXPECT_FLOAT_EQ(SoundManager::getMusicSoundValue(), 35.0f);
}

TEST_F(SoundManagerTest, EffectPlaysAtFullVolumeWithPlainParametersAndItsIdStopsIt)
{
    // The 10.0f handed in leaves no trace: gain and volume are both recorded as 1.
    const unsigned int id = SoundManager::playSoundByTag(SOUND_FOOTSTEP_DIRT, 10.0f, true);
    ASSERT_NE(id, kAllOnes);
    ASSERT_EQ(audio->playedEffects().size(), 1u);
    const auto& played = audio->playedEffects().front();
    EXPECT_EQ(played.file, "footstepDirt.mp3");
    EXPECT_TRUE(played.loop);
    EXPECT_FLOAT_EQ(played.pitch, 1.0f);
    EXPECT_FLOAT_EQ(played.pan, 0.0f);
    EXPECT_FLOAT_EQ(played.gain, 1.0f);
    EXPECT_FLOAT_EQ(played.volume, 1.0f);

    // The all-ones id must leave the running effect alone; only the real id ends the loop.
    SoundManager::stopSoundById(kAllOnes);
    EXPECT_EQ(audio->activeEffects().count(id), 1u);
    SoundManager::stopSoundById(id);
    EXPECT_TRUE(audio->activeEffects().empty());
}

TEST_F(SoundManagerTest, SoundOffOrATagOutOfRangeGivesAllOnesAndPlaysNothing)
{
    // Sound is still on here, so the refusal comes from the tag alone. Once the switch is off,
    // valid tags such as 0 and 24 are refused too.
    for (int tag : { -1, 25 })
        EXPECT_EQ(SoundManager::playSoundByTag(static_cast<SOUNDENUM>(tag), 10.0f, false), kAllOnes) << tag;

    SoundManager::setSoundStatus(false);
    for (int tag : { 0, 1, 24, 25 })
        EXPECT_EQ(SoundManager::playSoundByTag(static_cast<SOUNDENUM>(tag), 10.0f, true), kAllOnes) << tag;
    EXPECT_TRUE(audio->playedEffects().empty());
}

TEST_F(SoundManagerTest, MusicSetsBothVolumesAndPlaysOnlyWhenSwitchedOn)
{
    struct Case {
        bool musicOn;
        float musicValue;
        MUSICENUM tag;
        std::string played;
        float musicVolume;
    };
    // The music volume is the saved value over 100, so 50 gives 0.5, and it is set even when no
    // track starts. A value of 0 still plays the track, at volume 0; the switch or an unknown tag
    // is what prevents playing.
    const Case cases[] {
        { true, 100.0f, MUSIC_MINE_SCENE, "MineScene.mp3", 1.0f },
        { true, 0.0f, MUSIC_GAME_PLAY, "GamePlay.mp3", 0.0f },
        { false, 50.0f, MUSIC_GAME_PLAY, "", 0.5f },
        { true, 100.0f, static_cast<MUSICENUM>(3), "", 1.0f },
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps an earlier track from being taken for this one's.
        auto fresh = std::make_shared<eng::RecordingAudioEngine>();
        eng::Services::setAudio(fresh);
        // These starting volumes match no expected result, so both are seen to be written.
        fresh->setEffectsVolume(0.2f);
        fresh->setBackgroundMusicVolume(0.7f);
        SoundManager::setMusicStatus(c.musicOn);
        SoundManager::setMusicSoundValue(c.musicValue);

        SoundManager::playMusicByTag(c.tag, 10.0f, true);

        EXPECT_FLOAT_EQ(fresh->getEffectsVolume(), 1.0f) << c.musicValue;
        EXPECT_FLOAT_EQ(fresh->getBackgroundMusicVolume(), c.musicVolume) << c.musicValue;
        EXPECT_EQ(fresh->getMusicFile(), c.played) << c.musicValue;
        EXPECT_EQ(fresh->isBackgroundMusicPlaying(), !c.played.empty()) << c.musicValue;
        if (!c.played.empty()) {
            EXPECT_TRUE(fresh->isMusicLooping());
        }
    }
}

} // namespace
