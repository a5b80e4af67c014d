#include "UiFixture.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Sprite.h"

#include <string>

using namespace eng;

namespace {

// A sheet of three 10 x 10 frames side by side: walk_0.png .. walk_2.png.
std::string walkSheet()
{
    std::string frames;
    for (int i = 0; i < 3; ++i)
        frames += "<key>walk_" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{"
            + std::to_string(i * 10) + ",0},{10,10}}</string><key>offset</key><string>{0,0}</string>"
              "<key>rotated</key><false/><key>sourceSize</key><string>{10,10}</string></dict>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" + frames
        + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
          "<key>textureFileName</key><string>walk.png</string></dict></dict></plist>";
}

class AnimateTest : public uitest::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        assets.writePng("walk.png", 30, 10);
        assets.writeText("walk.plist", walkSheet());
        ASSERT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile("walk.plist"), 3);
        for (int i = 0; i < 3; ++i)
            frames.push_back(SpriteFrameCache::getInstance().getSpriteFrameByName("walk_" + std::to_string(i) + ".png"));
        assets.writePng("idle.png", 10, 10);
        sprite = Sprite::create("idle.png");
        scene->addChild(sprite);
    }
    // The cached frame the sprite shows, by index; -1 for any other image.
    int shown() const
    {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i]))
                return static_cast<int>(i);
        return -1;
    }
    // What the sprite shows after each of `count` frames of `seconds`.
    std::vector<int> play(int count, float seconds)
    {
        std::vector<int> seen;
        for (int i = 0; i < count; ++i) {
            director().step(seconds);
            seen.push_back(shown());
        }
        return seen;
    }

    std::vector<SpriteFrame*> frames;
    Sprite* sprite { nullptr };
};

TEST_F(AnimateTest, CachedFramesPlayInOrderAndTheLastOneStays)
{
    Animation* walk = Animation::create(frames, 0.1f);
    sprite->runAction(Animate::create(walk));
    EXPECT_EQ(shown(), 0); // the first frame shows at once
    // The frame after the run begins is its start; then a new frame every 0.1 s.
    EXPECT_EQ(play(5, 0.05f), (std::vector<int> { 0, 0, 1, 1, 2 }));
    EXPECT_EQ(play(2, 0.1f), (std::vector<int> { 2, 2 }));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsRepeatAndRestoreBringsBackTheOriginalImage)
{
    const RefPtr<Animation> walk = Animation::create(frames, 0.1f, 2); // used again after frames drain the pool
    walk->setRestoreOriginalFrame(true);
    auto* animate = Animate::create(walk);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    EXPECT_EQ(play(7, 0.1f), (std::vector<int> { 0, 1, 2, 0, 1, 2, -1 }));
    EXPECT_EQ(sprite->getFileName(), "idle.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));

    // Stopped early, it restores too.
    sprite->runAction(Animate::create(walk));
    play(2, 0.1f);
    EXPECT_NE(shown(), -1);
    sprite->stopAllActions();
    EXPECT_EQ(shown(), -1);
}

} // namespace
