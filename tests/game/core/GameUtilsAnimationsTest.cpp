#include "game/core/GameUtils.h"
#include "game/core/SoundManager.h"

#include "tests/support/AssetFolder.h"

#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> textureNames(const eng::Animation& animation)
{
    std::vector<std::string> names;
    for (eng::SpriteFrame* frame : animation.getFrames())
        names.push_back(frame->getTexture()->getFileName());
    return names;
}

class GameUtilsAnimationsTest : public ::testing::Test {
protected:
    ~GameUtilsAnimationsTest() override { eng::ReleasePool::instance().drain(); }

    // Caches a frame under `name` whose texture carries the same name.
    static void cacheFrame(const std::string& name)
    {
        eng::Texture* texture = eng::Texture::createPlaceholder(name, { 8, 8 });
        eng::SpriteFrameCache::getInstance().addSpriteFrame(eng::SpriteFrame::createWithTexture(texture), name);
    }

    test::AssetFolder folder;
};

TEST_F(GameUtilsAnimationsTest, ImageFileFramesAreNameUnderscoreNumberWithoutPadding)
{
    struct Case {
        int first;
        int last;
        std::vector<std::string> files;
    };
    const Case cases[] { { 1, 3, { "blast_1.png", "blast_2.png", "blast_3.png" } },
        { 9, 11, { "blast_9.png", "blast_10.png", "blast_11.png" } }, { 4, 4, { "blast_4.png" } }, { 3, 1, {} } };
    for (const Case& c : cases) {
        eng::Animation* animation = GameUtils::animationWithImageFiles("blast", c.first, c.last, 2, 0.05f);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(textureNames(*animation), c.files) << c.first << ".." << c.last;
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.05f);
        EXPECT_EQ(animation->getLoops(), 2u);
    }
}

TEST_F(GameUtilsAnimationsTest, CachedFramesArePrefixAndNumberInOrderAndMissingOnesAreLeftOut)
{
    for (const char* name : { "heli1.png", "heli2.png", "heli3.png", "heli10.png", "heli01.png" })
        cacheFrame(name);
    struct Case {
        int first;
        int last;
        std::vector<std::string> frames;
    };
    const Case cases[] { { 1, 3, { "heli1.png", "heli2.png", "heli3.png" } },
        { 2, 5, { "heli2.png", "heli3.png" } }, { 10, 10, { "heli10.png" } }, { 3, 1, {} } };
    for (const Case& c : cases) {
        eng::Animation* animation = GameUtils::animationWithCachedFrames("heli", c.first, c.last, 1, 0.1f);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(textureNames(*animation), c.frames) << c.first << ".." << c.last;
        for (eng::SpriteFrame* frame : animation->getFrames())
            EXPECT_EQ(eng::SpriteFrameCache::getInstance().findSpriteFrame(frame->getTexture()->getFileName()), frame);
    }
}

class PopUpAnimationTest : public ::testing::Test {
protected:
    PopUpAnimationTest()
    {
        eng::Services::setAudio(audio);
        director().reset();
        scene = eng::Scene::create();
        director().runWithScene(scene);
        director().step(0);
    }
    ~PopUpAnimationTest() override
    {
        director().reset();
        eng::Services::reset();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }

    std::shared_ptr<eng::RecordingAudioEngine> audio = std::make_shared<eng::RecordingAudioEngine>();
    eng::Scene* scene = nullptr;
};

TEST_F(PopUpAnimationTest, PlaysTheOpenSoundAndSquashesToFullSizeInFourSteps)
{
    eng::Node* popup = eng::Node::create();
    scene->addChild(popup);
    GameUtils::popUpAnimation(popup);

    ASSERT_EQ(audio->playedEffects().size(), 1u);
    EXPECT_EQ(audio->playedEffects()[0].file, SoundManager::getSoundName(SOUND_POPUP_OPEN));
    EXPECT_FALSE(audio->playedEffects()[0].loop);
    EXPECT_EQ(popup->getScaleX(), 0.4f);
    EXPECT_EQ(popup->getScaleY(), 0.6f);

    director().stepMicroseconds(0);
    struct Stage {
        int64_t microseconds;
        float scaleX, scaleY;
    };
    const Stage stages[] { { 99000, 1.1f, 1.15f }, { 46200, 1.15f, 1.0f }, { 46200, 1.15f, 1.06f }, { 66000, 1, 1 } };
    for (const Stage& stage : stages) {
        director().stepMicroseconds(stage.microseconds);
        EXPECT_FLOAT_EQ(popup->getScaleX(), stage.scaleX) << stage.microseconds;
        EXPECT_FLOAT_EQ(popup->getScaleY(), stage.scaleY) << stage.microseconds;
    }
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);

    GameUtils::popUpAnimation(nullptr);
    EXPECT_EQ(audio->playedEffects().size(), 1u);
}

} // namespace
