/*
 * Checks that the audio engine records what it is asked to play and keeps the volume, id and music
 * rules that callers rely on. Each test, and each row of the volume table, builds its own engine,
 * so recorded lists and active ids start empty. State is then read back through the engine's
 * getters after a sequence of play and stop calls.
 */
#include "engine/services/RecordingAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::AudioEngine;
using eng::RecordingAudioEngine;

TEST(AudioRecorderTest, VolumesAreClampedToTheUnitRange)
{
    struct Case {
        float given;
        float kept;
    };
    // NaN compares false with every number, so a clamp made of comparisons alone could let it
    // through; the last row pins it to 0.
    const Case cases[] = { { 10.0f, 1.0f }, { 1.0f, 1.0f }, { 0.25f, 0.25f }, { 0.0f, 0.0f }, { -3.0f, 0.0f },
                           { NAN, 0.0f } };
    for (const Case& c : cases) {
        RecordingAudioEngine audio;
        audio.setEffectsVolume(c.given);
        audio.setBackgroundMusicVolume(c.given);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.kept) << c.given;
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.kept) << c.given;
    }
}

TEST(AudioRecorderTest, EffectIdsAreDistinctAndStopOnlyTheirOwnEffect)
{
    RecordingAudioEngine audio;
    audio.setEffectsVolume(10.0f);
    const auto steps = audio.playEffect("footstepDirt.mp3", true);
    const auto click = audio.playEffect("buttonClick.mp3", false, 1.0f, 0.0f, 1.0f);
    ASSERT_NE(steps, click);
    EXPECT_NE(steps, AudioEngine::kInvalidEffectId);
    ASSERT_EQ(audio.playedEffects().size(), 2u);
    EXPECT_TRUE(audio.playedEffects()[0].loop);
    EXPECT_FLOAT_EQ(audio.playedEffects()[0].volume, 1.0f);

    // Unknown ids, the sound-off id among them, change nothing.
    for (auto unknown : { AudioEngine::kInvalidEffectId, click + 100, 0u })
        audio.stopEffect(unknown);
    EXPECT_EQ(audio.activeEffects().size(), 2u);

    audio.stopEffect(steps);
    EXPECT_EQ(audio.activeEffects(), std::set<AudioEngine::EffectId> { click });
    audio.stopAllEffects();
    EXPECT_TRUE(audio.activeEffects().empty());
    // An empty file name starts nothing and gives back the same id that stopEffect ignores above.
    EXPECT_EQ(audio.playEffect(""), AudioEngine::kInvalidEffectId);
}

TEST(AudioRecorderTest, NewTrackReplacesTheCurrentOne)
{
    RecordingAudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("GamePlay.mp3", true);
    audio.playBackgroundMusic("MineScene.mp3", true);
    EXPECT_EQ(audio.getMusicFile(), "MineScene.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The history keeps the replaced track and survives the stop, while the empty name adds no
    // entry, so two names remain.
    EXPECT_EQ(audio.playedMusic(), (std::vector<std::string> { "GamePlay.mp3", "MineScene.mp3" }));
}

} // namespace
