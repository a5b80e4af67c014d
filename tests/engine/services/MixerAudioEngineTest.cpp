/*
 * Drives the mixer-based audio engine with generated silent WAV files and SDL's "dummy" driver, so
 * no sound device is needed. The engine turns file names into paths through a resolver given at
 * construction; effects are followed by the id from playEffect, and channelOf tells whether an id
 * still plays. The tests cover stopping by id, missing files, music replacement and running with
 * no output at all.
 */
#include "engine/base/Log.h"
#include "engine/services/MixerAudioEngine.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

using eng::AudioEngine;
using eng::MixerAudioEngine;

// A silent 16-bit mono WAV of `samples` samples.
std::string silentWav(std::uint32_t samples)
{
    // Writes the low byte first, as RIFF files need: le(22050, 4) gives the bytes 22 56 00 00 in
    // hex.
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xff);
        return out;
    };
    // Two bytes a sample. The RIFF size leaves out its own first 8 bytes, so it is 36 header bytes
    // plus the data: 2205 samples give 4410 and 4446.
    const std::uint32_t dataBytes = samples * 2;
    return "RIFF" + le(36 + dataBytes, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(22050, 4)
        + le(44100, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) + std::string(dataBytes, '\0');
}

class MixerAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 22050 samples a second the short file lasts 0.1 s and the long one 30 s, so a long
        // effect does not end by itself in the middle of a test.
        test::writeFileBytes(folder.file("short.wav"), silentWav(2205));
        test::writeFileBytes(folder.file("long.wav"), silentWav(22050 * 30));
    }
    MixerAudioEngine::Resolver resolver()
    {
        // Joins the name to the folder without looking for the file, so a missing file still
        // yields a path. The lambda holds the fixture's address and must not outlive it.
        return [this](const std::string& file) { return folder.file(file); };
    }

    // A fixture member, so the driver name is in the environment before a test body builds its
    // engine.
    test::EnvironmentScope driver { "SDL_AUDIODRIVER", "dummy" };
    test::TemporaryFolder folder;
};

TEST_F(MixerAudioEngineTest, EffectsPlayAndStopByTheirOwnIdOnly)
{
    MixerAudioEngine audio(resolver());
    ASSERT_TRUE(audio.hasOutput());
    audio.setEffectsVolume(10.0f);
    // Volumes are clamped to the range 0 to 1, so 10 is kept as 1.
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    const auto loop = audio.playEffect("long.wav", true);
    const auto other = audio.playEffect("long.wav", false, 1.0f, -1.0f, 0.5f);
    ASSERT_NE(loop, other);
    EXPECT_GE(audio.channelOf(loop), 0);
    EXPECT_GE(audio.channelOf(other), 0);

    // Neither the invalid id nor one well past the latest may touch a playing effect.
    for (auto unknown : { AudioEngine::kInvalidEffectId, other + 50 })
        audio.stopEffect(unknown);
    EXPECT_GE(audio.channelOf(loop), 0);
    audio.stopEffect(loop);
    EXPECT_EQ(audio.channelOf(loop), -1);
    EXPECT_GE(audio.channelOf(other), 0);
    // Its channel may be reused now; the old id still stops nothing.
    const auto next = audio.playEffect("long.wav");
    audio.stopEffect(loop);
    EXPECT_GE(audio.channelOf(next), 0);
    audio.stopAllEffects();
    EXPECT_EQ(audio.channelOf(next), -1);
    EXPECT_EQ(audio.channelOf(other), -1);
}

TEST_F(MixerAudioEngineTest, MissingFilesAreLoggedOncePerFileAndPlayNothing)
{
    eng::LogCapture log;
    MixerAudioEngine audio(resolver());
    audio.preloadEffect("breakTile.mp3");
    const auto id = audio.playEffect("breakTile.mp3");
    // A file that cannot be loaded still gets a valid id, with channel -1, so the caller can stop
    // it like any other. Only an empty name gives the invalid id.
    EXPECT_NE(id, AudioEngine::kInvalidEffectId);
    EXPECT_EQ(audio.channelOf(id), -1);
    audio.stopEffect(id);
    audio.playBackgroundMusic("GamePlay.mp3", true);
    audio.playBackgroundMusic("GamePlay.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The preload and the play both fail on this file but share one log line; the same holds for
    // the two music calls.
    EXPECT_EQ(log.count("breakTile.mp3"), 1u);
    EXPECT_EQ(log.count("GamePlay.mp3"), 1u);
    EXPECT_EQ(audio.playEffect(""), AudioEngine::kInvalidEffectId);
}

TEST_F(MixerAudioEngineTest, AFileTheSearchDoesNotFindNeverReachesTheMixer)
{
    eng::LogCapture log;
    // What the asset search gives for a file that is not there: no path.
    MixerAudioEngine audio([](const std::string&) { return std::string(); });
    audio.preloadEffect("breakTile.mp3");
    audio.playBackgroundMusic("GamePlay.mp3", true);
    EXPECT_TRUE(log.contains("cannot load the effect breakTile.mp3: no such file"));
    EXPECT_TRUE(log.contains("cannot load the music GamePlay.mp3: no such file"));
    // A pair of empty quotes would mean that the empty path had got into a message.
    EXPECT_FALSE(log.contains("''"));
}

TEST_F(MixerAudioEngineTest, MusicReplacesAndStops)
{
    MixerAudioEngine audio(resolver());
    audio.setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    audio.setBackgroundMusicVolume(0.4f);
    audio.playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("short.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(MixerAudioEngineTest, WithoutADeviceItKeepsItsStateSilently)
{
    // Overrides the fixture's "dummy" and stands before the engine, so the unknown driver is in
    // place when audio is opened.
    test::EnvironmentScope none("SDL_AUDIODRIVER", "no-such-driver");
    eng::LogCapture log;
    MixerAudioEngine audio(resolver());
    EXPECT_FALSE(audio.hasOutput());
    EXPECT_EQ(log.count("silent"), 1u);
    const auto first = audio.playEffect("short.wav", true);
    const auto second = audio.playEffect("short.wav");
    EXPECT_NE(first, second);
    audio.stopEffect(first);
    audio.stopAllEffects();
    audio.setEffectsVolume(2.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    audio.playBackgroundMusic("long.wav", true);
    // With no output the engine still remembers that music was started, so callers see the same
    // answers as with a device.
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The one line is the notice about being silent; the effect and music calls add nothing to it.
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
}

} // namespace
