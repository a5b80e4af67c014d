/*
 * These tests check the miner's animations frame by frame, and that a new resource bag starts
 * empty. The fixture fills the frame cache with placeholder frames under the names the animations
 * ask for, so no real artwork is needed for them. Each table row then names an operation, its tag,
 * its frames and its timing, and the test steps the clock to see the first frame, the last frame
 * and whether the action goes on.
 */
#include "game/mine/KRPlayer.h"
#include "game/mine/ResourceBag.h"

#include "game/core/BaseSprite.h"

#include "tests/support/AssetFolder.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Director.h"
#include "engine/ui/Animate.h"
#include "tests/support/SceneHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::director;

constexpr float kFrame = 1.0f / 60;

// A miner on the running scene, with every animation frame in the frame cache.
class KRPlayerTest : public ::testing::Test {
protected:
    KRPlayerTest()
    {
        director().reset();
        eng::Scene* scene = eng::Scene::create();
        director().runWithScene(scene);
        director().step(0);
        // Frame numbers start at 1, so a prefix "player_" with 17 frames gives "player_1.png" to
        // "player_17.png". This has to be done before a test starts an animation, which takes its
        // frames from the cache by name.
        for (const KRPlayer::AnimationSpec* spec : kAll)
            for (int frame = 1; frame <= spec->frames; ++frame)
                cache().addSpriteFrame(eng::SpriteFrame::createWithTexture(eng::Texture::createPlaceholder(
                                           "frame", { 10, 10 })),
                                       spec->prefix + std::to_string(frame) + ".png");
        player = KRPlayer::createWithFileName(KRPlayer::kMineImage);
        scene->addChild(player);
    }
    ~KRPlayerTest() override
    {
        // The cache and the director are shared by the whole process, so frames left here would be
        // visible to the next test.
        cache().removeSpriteFrames();
        director().reset();
    }

    static eng::SpriteFrameCache& cache() { return eng::SpriteFrameCache::getInstance(); }

    // An animation missing from this list would find no frames in the cache.
    static constexpr const KRPlayer::AnimationSpec* kAll[] { &KRPlayer::kWalk,        &KRPlayer::kHeadHit,
                                                             &KRPlayer::kDie,         &KRPlayer::kWalkNoLight,
                                                             &KRPlayer::kStoneBreak,  &KRPlayer::kLadderUp,
                                                             &KRPlayer::kBreakIronPick };

    // Members are constructed before the constructor's body runs, so the asset folder is in place
    // when the miner's image is loaded there.
    test::AssetFolder assets;
    BaseSprite* player { nullptr };
};

using Operation = eng::Action* (*)(BaseSprite*, int);

struct AnimationCase {
    const char* what;
    Operation run;
    int tag;
    const char* prefix;
    int frames;
    float delay;
    bool forever;
};

// The tag selects the animation only for walkAnimationWithTag. The ladder climb takes the head-hit
// tag and still plays its own frames.
const AnimationCase kCases[] {
    { "walk", &KRPlayer::walkAnimationWithTag, PLAYER_ANIM_WALK, "player_", 17, 0.03f, true },
    { "head hit", &KRPlayer::walkAnimationWithTag, PLAYER_ANIM_HEAD_HIT, "headHit", 14, 0.05f, true },
    { "pass out", &KRPlayer::walkAnimationWithTag, PLAYER_ANIM_DIE, "playerDie", 19, 0.05f, true },
    { "town walk", &KRPlayer::walkNoLightAnimationWithTag, 0, "noLightPlayer_", 17, 0.03f, true },
    { "pick swing", &KRPlayer::stoneBreakAnimationWithTag, PLAYER_ANIM_STONE_BREAK, "playerStoneBreak_", 16, 0.03f,
      false },
    { "ladder climb", &KRPlayer::ladderUpAnimationWithTag, PLAYER_ANIM_HEAD_HIT, "LadderClimb_", 11, 0.035f, true },
    { "pick break", &KRPlayer::breakIronPickAnimationWithTag, PLAYER_ANIM_STONE_BREAK, "playerPickBreak_", 30, 0.03f,
      false },
};

} // namespace

TEST_F(KRPlayerTest, EachOperationPlaysItsFramesOnceOrForever)
{
    for (const AnimationCase& c : kCases) {
        // Endless animations from the previous row would otherwise still be running and spoil the
        // count of one.
        player->stopAllActions();
        eng::Action* action = c.run(player, c.tag);
        ASSERT_NE(action, nullptr) << c.what;
        EXPECT_EQ(player->getNumberOfRunningActions(), 1u) << c.what;

        // The first frame shows at once, the second after one delay.
        director().step(0);
        EXPECT_TRUE(player->isFrameDisplayed(cache().getSpriteFrameByName(std::string(c.prefix) + "1.png")))
            << c.what;
        // The pick swing has 16 frames of 0.03 s, so one pass takes 0.48 s. The clock stops at
        // 0.465 s, in the middle of the last frame, and then goes on to about 0.528 s, where a
        // single play has ended and a repeating one still runs.
        const float pass = c.delay * static_cast<float>(c.frames);
        director().advance(pass - c.delay / 2, kFrame);
        EXPECT_TRUE(player->isFrameDisplayed(
            cache().getSpriteFrameByName(std::string(c.prefix) + std::to_string(c.frames) + ".png")))
            << c.what;
        director().advance(c.delay + 2 * kFrame, kFrame);
        EXPECT_EQ(player->getNumberOfRunningActions(), c.forever ? 1u : 0u) << c.what;
    }
}

TEST_F(KRPlayerTest, AnotherWalkTagLeavesTheRunningActionsAlone)
{
    eng::Action* walk = KRPlayer::walkAnimationWithTag(player, PLAYER_ANIM_WALK);
    // The braces turn the enum value into an int, so that the list has a single element type. None
    // of these tags belongs to a walk animation: the call returns null and must not stop the walk
    // already running.
    for (int tag : { int { PLAYER_ANIM_STONE_BREAK }, 2004, 0, -1 }) {
        EXPECT_EQ(KRPlayer::walkAnimationWithTag(player, tag), nullptr) << tag;
        EXPECT_EQ(player->getNumberOfRunningActions(), 1u) << tag;
    }
    player->stopAction(walk);
    // A null sprite gives null back and is not dereferenced.
    EXPECT_EQ(KRPlayer::walkAnimationWithTag(nullptr, PLAYER_ANIM_WALK), nullptr);
}

TEST_F(KRPlayerTest, ABagStartsEmptyAndIsFoundByItsName)
{
    ResourceBag* bag = ResourceBag::create(1, { 0, 0 });
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->getName(), "ResourceBag");
    EXPECT_EQ(bag->getResourceGold() + bag->getResourceSilver() + bag->getResourceCoal(), 0);
    bag->setResourceSilver(4);
    EXPECT_EQ(bag->getResourceSilver(), 4);
}
