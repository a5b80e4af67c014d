/*
 * Checks the helpers that build frame animations and the one that pops up a window. The frame
 * tests hand a builder a first and last number and compare the frames of the resulting action with
 * the expected names or cached frames, covering numbers that do not exist and reversed ranges.
 * Sheets are plist texts written to a temporary asset folder, so no real art is needed. The pop-up
 * test drives the director by exact microseconds and reads the node's scale after each stage, with
 * a recording audio engine in place of sound output.
 */
#include "game/core/GameUtils.h"
#include "game/core/SoundManager.h"
#include "game/core/SupportingFunctions.h"

#include "tests/support/AssetFolder.h"

#include "engine/assets/Animation.h"
#include "engine/ui/Animate.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/Services.h"
#include "tests/support/SceneHelpers.h"

#include <gtest/gtest.h>

namespace {

using test::director;

// Keeps the order of the frames, so comparing the result also checks the playing order. It tells
// frames apart only where each has a texture of its own, as cacheFrame arranges.
std::vector<std::string> textureNames(const eng::Animate* action)
{
    std::vector<std::string> names;
    for (eng::SpriteFrame* frame : action->getAnimation()->getFrames())
        names.push_back(frame->getTexture()->getFileName());
    return names;
}

// Writes a minimal sprite sheet in plist format 2, with each name as an unrotated 8 by 8 frame at
// the origin. The frames overlap on purpose of simplicity: the tests look at names and identity,
// not at pixels.
std::string sheetWithFrames(std::initializer_list<std::string> names)
{
    std::string frames;
    for (const std::string& name : names)
        frames += "<key>" + name + "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceColorRect</key><string>{{0,0},{8,8}}</string>"
                  "<key>sourceSize</key><string>{8,8}</string></dict>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" + frames
        + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
}

// Both ends are inclusive, and frames lists what the builder should find, which can be fewer than
// last - first + 1.
struct Range {
    int first;
    int last;
    std::vector<std::string> frames;
};

class FrameAnimationTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so pooled objects are released while the asset folder
    // still exists.
    ~FrameAnimationTest() override { eng::ReleasePool::instance().drain(); }

    // Caches a frame under `name` whose texture carries the same name.
    static void cacheFrame(const std::string& name)
    {
        eng::Texture* texture = eng::Texture::createPlaceholder(name, { 8, 8 });
        eng::SpriteFrameCache::getInstance().addSpriteFrame(eng::SpriteFrame::createWithTexture(texture), name);
    }

    static eng::SpriteFrameCache& cache() { return eng::SpriteFrameCache::getInstance(); }

    test::AssetFolder folder;
};

TEST_F(FrameAnimationTest, ImageFileFramesAreNameUnderscoreNumberWithoutPadding)
{
    const std::pair<const char*, eng::Animate* (*)(const std::string&, int, int, int, float)> builders[] {
        { "sprites", &GameUtils::PlayAnimationWithSprites },
        { "dynamite", &GameUtils::playDynamiteBlastAnimation },
    };
    // 9..11 crosses from one digit to two, which would show any zero padding. 3..1 runs backwards
    // and must give an action without frames, not a null pointer.
    const Range ranges[] { { 1, 3, { "blast_1.png", "blast_2.png", "blast_3.png" } },
        { 9, 11, { "blast_9.png", "blast_10.png", "blast_11.png" } }, { 4, 4, { "blast_4.png" } }, { 3, 1, {} } };
    for (const auto& [what, build] : builders)
        for (const Range& range : ranges) {
            eng::Animate* action = build("blast", range.first, range.last, 2, 0.05f);
            ASSERT_NE(action, nullptr) << what;
            EXPECT_EQ(textureNames(action), range.frames) << what << " " << range.first << ".." << range.last;
            EXPECT_FLOAT_EQ(action->getAnimation()->getDelayPerUnit(), 0.05f) << what;
            EXPECT_EQ(action->getAnimation()->getLoops(), 2u) << what;
        }
}

TEST_F(FrameAnimationTest, SheetFramesArePrefixAndNumberAfterTheSheetIsLoaded)
{
    folder.writeText("heli.plist", sheetWithFrames({ "heli1.png", "heli2.png", "heli3.png", "heli10.png" }));
    const std::pair<const char*, eng::Animate* (*)(const std::string&, const std::string&, int, int, int, float)>
        builders[] { { "blast", &GameUtils::playBlastAnimation }, { "helicopter", &GameUtils::playHelicopterScene } };
    // The sheet has no heli4.png or heli5.png, so 2..5 must yield just frames 2 and 3 instead of
    // failing or holding null entries.
    const Range ranges[] { { 1, 3, { "heli1.png", "heli2.png", "heli3.png" } }, { 10, 10, { "heli10.png" } },
        { 2, 5, { "heli2.png", "heli3.png" } }, { 3, 1, {} } };
    for (const auto& [what, build] : builders) {
        // Without an empty cache the second builder could pass on frames the first one had loaded.
        cache().removeSpriteFrames();
        for (const Range& range : ranges) {
            eng::Animate* action = build("heli.plist", "heli", range.first, range.last, 3, 0.1f);
            ASSERT_NE(action, nullptr) << what;
            EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded("heli.plist")) << what;
            // Collects the cache's own frame objects. The comparison below is by pointer, so an
            // equal copy of a frame would fail it.
            std::vector<eng::SpriteFrame*> cached;
            for (const std::string& name : range.frames)
                cached.push_back(cache().findSpriteFrame(name));
            const auto& frames = action->getAnimation()->getFrames();
            EXPECT_EQ(std::vector<eng::SpriteFrame*>(frames.begin(), frames.end()), cached)
                << what << " " << range.first << ".." << range.last;
            EXPECT_EQ(action->getAnimation()->getLoops(), 3u) << what;
        }
    }
}

TEST_F(FrameAnimationTest, SpriteAnimationPlaysCachedFramesOnceWithoutLoadingTheSheet)
{
    // The sheet offers walk4.png but the cache does not. If the helper loaded the sheet, the range
    // 1..4 would give four frames; with cached frames alone it gives three.
    folder.writeText("miner.plist", sheetWithFrames({ "walk1.png", "walk2.png", "walk3.png", "walk4.png" }));
    for (const char* name : { "walk1.png", "walk2.png", "walk3.png" })
        cacheFrame(name);

    eng::Animate* action = SupportingFunctions::createAnimationForSprite("miner.plist", "walk", 1, 4, 0.08f);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded("miner.plist"));
    EXPECT_EQ(textureNames(action), (std::vector<std::string> { "walk1.png", "walk2.png", "walk3.png" }));
    EXPECT_EQ(action->getAnimation()->getLoops(), 1u);
    EXPECT_FLOAT_EQ(action->getAnimation()->getDelayPerUnit(), 0.08f);
}

class PopUpAnimationTest : public ::testing::Test {
protected:
    PopUpAnimationTest()
    {
        eng::Services::setAudio(audio);
        director().reset();
        scene = eng::Scene::create();
        director().runWithScene(scene);
        // A step of zero time lets the director take up the new scene without advancing any
        // action.
        director().step(0);
    }
    ~PopUpAnimationTest() override
    {
        // The scene goes first, while the recording audio engine is still installed.
        director().reset();
        eng::Services::reset();
    }


    // Initialized before the constructor body runs, which is why setAudio already receives a live
    // engine there.
    std::shared_ptr<eng::RecordingAudioEngine> audio = std::make_shared<eng::RecordingAudioEngine>();
    eng::Scene* scene = nullptr;
};

TEST_F(PopUpAnimationTest, PlaysTheOpenSoundAndSquashesToFullSizeInFourSteps)
{
    eng::Node* popup = eng::Node::create();
    scene->addChild(popup);
    GameUtils::popUpAnimation(popup);

    // No step has run since the call, so the sound and the starting scale must come from
    // popUpAnimation itself and not from the action's first tick.
    ASSERT_EQ(audio->playedEffects().size(), 1u);
    EXPECT_EQ(audio->playedEffects()[0].file, SoundManager::getSoundName(SOUND_POPUP_OPEN));
    EXPECT_FALSE(audio->playedEffects()[0].loop);
    EXPECT_EQ(popup->getScaleX(), 0.4f);
    EXPECT_EQ(popup->getScaleY(), 0.6f);

    // Starts the action with no time passed, so the stage times below count from its beginning.
    director().stepMicroseconds(0);
    struct Stage {
        int64_t microseconds;
        float scaleX, scaleY;
    };
    // Times are lengths of the stages, not points on a clock: the whole animation lasts 257400
    // microseconds. Each scale is the one reached at the end of its stage, overshooting 1 before
    // it settles there.
    const Stage stages[] { { 99000, 1.1f, 1.15f }, { 46200, 1.15f, 1.0f }, { 46200, 1.15f, 1.06f }, { 66000, 1, 1 } };
    for (const Stage& stage : stages) {
        director().stepMicroseconds(stage.microseconds);
        EXPECT_FLOAT_EQ(popup->getScaleX(), stage.scaleX) << stage.microseconds;
        EXPECT_FLOAT_EQ(popup->getScaleY(), stage.scaleY) << stage.microseconds;
    }
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);

    // A null node must be ignored before the sound is played, so the count stays at 1.
    GameUtils::popUpAnimation(nullptr);
    EXPECT_EQ(audio->playedEffects().size(), 1u);
}

} // namespace
