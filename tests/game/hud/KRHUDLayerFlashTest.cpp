/*
 * Steps the HUD through the token flash frame by frame and checks which sprites exist at chosen
 * times. The clock starts with the flash, so no frame may run between playGXFlashAnimation and the
 * first call of until. Each change is bracketed by a check just before and just after it.
 */
#include "HudFixture.h"

#include "game/core/BaseSprite.h"
#include "game/core/KRGameState.h"

#include "engine/ui/Sprite.h"

namespace {

using hudtest::HudFixture;

class KRHUDLayerFlashTest : public HudFixture {
protected:
    // By the image it was made from, whatever frame it shows now.
    BaseSprite* child(const std::string& image) const
    {
        for (eng::Node* node : hud->getChildren())
            if (auto* sprite = dynamic_cast<BaseSprite*>(node); sprite && sprite->getFileName() == image)
                return sprite;
        return nullptr;
    }
    std::string tokens() const { return labelText(hud->getChildByTag(KRHUDLayer::TAG_TOKEN_BOX)->getChildByTag(114)); }
    // Runs frames until the clock reaches the time since the flash began.
    void until(double seconds)
    {
        // Half a frame of slack stops at the frame nearest to the time despite rounding in the
        // sum. For 0.68 that is 41 frames (0.683 s), for 0.72 it is 43 (0.717 s), on either side
        // of 0.7.
        while (elapsed + kFrame / 2 < seconds) {
            frames(1);
            elapsed += hudtest::kFrame;
        }
    }

    double elapsed = 0;
    static constexpr double kFrame = 1.0 / 60;
};

TEST_F(KRHUDLayerFlashTest, WhiteShowsFromPointSevenToPointNineAndTheCounterRefreshesAtTheEnd)
{
    makeHud(SCENE_MINE);
    hud->playGXFlashAnimation();
    EXPECT_EQ(plays(SOUND_GLINTER_FLASH), 1);
    // Set after the flash has begun: the counter must keep 0.00 until the flash ends.
    KRGameState::setGlinter(12.25f);
    BaseSprite* flash = child("gxFlash00001.png");
    BaseSprite* white = child("whiteFlash.png");
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getContentSize(), (eng::Size { 1136, 640 }));
    EXPECT_FLOAT_EQ(flash->getBoundingBox().size.height, 640);
    const eng::Node* tokenBox = hud->getChildByTag(KRHUDLayer::TAG_TOKEN_BOX);
    EXPECT_FLOAT_EQ(flash->getPosition().x, tokenBox->getBoundingBox().getMaxX());
    EXPECT_FLOAT_EQ(flash->getPosition().y, tokenBox->getBoundingBox().getMidY());

    until(0.68);
    EXPECT_FALSE(white->isVisible());
    until(0.72);
    EXPECT_TRUE(white->isVisible());
    until(0.88);
    EXPECT_EQ(child("whiteFlash.png"), white);
    until(0.92);
    // Looked up again by image, since the old pointer must not be followed once the sprite is
    // removed.
    EXPECT_EQ(child("whiteFlash.png"), nullptr);

    until(3.88);
    EXPECT_EQ(tokens(), "0.00");
    EXPECT_NE(child("gxFlash00001.png"), nullptr);
    until(3.92);
    EXPECT_EQ(tokens(), "12.25");
    EXPECT_EQ(child("gxFlash00001.png"), nullptr);
}

} // namespace
