/*
 * Checks what a sprite reports and what it sends to the renderer, whether its picture comes from
 * an image file, a bare texture, a cropped region or a sprite frame. The tests write small images
 * into the fixture's asset folder, or leave one out on purpose, then compare content size, draw
 * rectangle or vertices with figures worked out by hand. Vertex checks go through drawn(), which
 * visits the sprite with a capturing renderer. Corners 0 and 3 of the quad are opposite, so
 * checking those two is enough to fix a rectangle.
 */
#include "UiFixture.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/ImageSizeRegistry.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/ui/Sprite.h"

#include <limits>

using namespace eng;

namespace {

class SpriteTest : public uitest::UiFixture {
protected:
    // Draws the sprite alone and returns its one quad.
    std::vector<Vertex> drawn(Sprite* sprite)
    {
        uitest::CapturingRenderer renderer;
        renderer.beginFrame({});
        sprite->visit(renderer);
        // EXPECT is used because ASSERT cannot return from a function that has a result. With no
        // batch the vector comes back empty, and the caller's size check of 4 stops the test
        // before it indexes a corner.
        EXPECT_EQ(renderer.batches.size(), 1u);
        return renderer.batches.empty() ? std::vector<Vertex>() : renderer.batches[0].vertices;
    }
};

TEST_F(SpriteTest, ContentSizeFollowsTheImageShown)
{
    assets.writePng("Rock.png", 40, 30);
    assets.writePng("Gold.png", 16, 12);
    ImageSizeRegistry::getInstance().registerSize("Panel.png", { 300, 200 });

    struct Case {
        const char* file;
        Size size;
        bool placeholder;
    };
    const Case cases[] = {
        { "Rock.png", { 40, 30 }, false },
        { "Panel.png", { 300, 200 }, true }, // missing, registered
        { "Nowhere.png", ImageSizeRegistry::kDefaultSize, true },
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::create(c.file);
        ASSERT_NE(sprite, nullptr) << c.file;
        EXPECT_EQ(sprite->getContentSize(), c.size) << c.file;
        EXPECT_EQ(sprite->getTexture()->isPlaceholder(), c.placeholder) << c.file;
        EXPECT_EQ(sprite->getFileName(), c.file);
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }

    Sprite* sprite = Sprite::create("Rock.png");
    sprite->setContentSize({ 80, 90 }); // stretched
    EXPECT_EQ(sprite->getDrawRect(), Rect(0, 0, 80, 90));
    // A new texture discards the stretch: the 80 x 90 set by hand gives way to the 16 x 12 of the
    // new image.
    sprite->setTexture("Gold.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 12));
    EXPECT_EQ(sprite->getDrawRect(), Rect(0, 0, 16, 12));

    // An empty name differs from a missing file: there is no placeholder, so getTexture() is null
    // and the size is zero.
    Sprite* empty = Sprite::create("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
}

TEST_F(SpriteTest, TextureRectCropsAndFlipsMirrorTheTextureCoordinates)
{
    assets.writePng("Intro.png", 100, 80);
    Sprite* sprite = Sprite::create("Intro.png");
    sprite->setTextureRect({ 0, 0, 50, 20 });
    EXPECT_EQ(sprite->getContentSize(), Size(50, 20));

    // Lower-left, lower-right, upper-left, upper-right; texture rows run from the top.
    std::vector<Vertex> quad = drawn(sprite);
    ASSERT_EQ(quad.size(), 4u);
    // The crop is 50 of 100 columns and the top 20 of 80 rows, so u ends at 50/100 = 0.5 and the
    // lower edge has v = 20/80 = 0.25.
    EXPECT_EQ(quad[0].texCoord, Vec2(0, 0.25f));
    EXPECT_EQ(quad[3].texCoord, Vec2(0.5f, 0));
    EXPECT_EQ(quad[3].position, Vec2(25, 10)); // anchored at its centre

    sprite->setFlippedX(true);
    quad = drawn(sprite);
    // Flipping in x swaps the u values of the left and right corners; v stays as it was.
    EXPECT_EQ(quad[0].texCoord, Vec2(0.5f, 0.25f));
    EXPECT_EQ(quad[3].texCoord, Vec2(0, 0));
}

TEST_F(SpriteTest, SpriteFramesGiveTheirUntrimmedSizeAndDrawTrimmedInside)
{
    Texture* sheet = TextureCache::getInstance().addImage("sheet.png"); // placeholder 64 x 64
    SpriteFrame* frame = SpriteFrame::create(sheet, { 10, 10, 20, 30 }, false, { 2, -3 }, { 40, 50 });
    SpriteFrameCache::getInstance().addSpriteFrame(frame, "miner_1.png");

    Sprite* sprite = Sprite::createWithSpriteFrameName("miner_1.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 50));
    // The trimmed part is centred in the untrimmed size, then moved by the offset: x = (40 - 20) /
    // 2 + 2 = 12 and y = (50 - 30) / 2 - 3 = 7.
    EXPECT_EQ(sprite->getDrawRect(), Rect(12, 7, 20, 30));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));

    // A rotated region is read turned back upright.
    SpriteFrame* turned = SpriteFrame::create(sheet, { 0, 0, 32, 16 }, true, {}, { 32, 16 });
    sprite->setSpriteFrame(turned);
    const std::vector<Vertex> quad = drawn(sprite);
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_EQ(quad[0].texCoord, Vec2(0, 0)); // lower-left of the frame: top-left of the region
    // The 32 x 16 frame lies turned in the sheet as 16 x 32, which gives 16/64 = 0.25 and 32/64 =
    // 0.5.
    EXPECT_EQ(quad[3].texCoord, Vec2(0.25f, 0.5f));

    // A frame name nothing knows still gives a sprite of the image of that name.
    assets.writePng("Lone.png", 8, 6);
    sprite->setSpriteFrame("Lone.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 6));
}

TEST_F(SpriteTest, ColourAndOpacityReachTheVertices)
{
    assets.writePng("Rock.png", 4, 4);
    Sprite* sprite = Sprite::create("Rock.png");
    sprite->setColor({ 10, 20, 30 });
    sprite->setOpacity(128);
    const std::vector<Vertex> quad = drawn(sprite);
    ASSERT_EQ(quad.size(), 4u);
    // Opacity only fills the alpha channel; the colour is not multiplied by it, so red stays 10
    // and does not drop to about 5.
    EXPECT_EQ(quad[0].color, Color4B(10, 20, 30, 128));
}

} // namespace

namespace {

TEST_F(SpriteTest, AFrameRectangleOfAnyNumbersReadsAPixelOfTheImage)
{
    const std::vector<std::uint8_t> opaque(4 * 4 * 4, 255);
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithRGBA(4, 4, opaque, "opaque"));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison and 1e10 lies far outside the image, so a lookup must end
    // on one of the 16 pixels whatever the rectangle. All of them are opaque, hence 1 each time;
    // the last rectangle is the ordinary case.
    for (const Rect& rect : { Rect(nan, nan, 4, 4), Rect(1e10f, -1e10f, 4, 4), Rect(0, 0, 4, 4) }) {
        sprite->setTextureRect(rect, false, Size(4, 4));
        EXPECT_EQ(sprite->getAlphaAt({ 2, 2 }), 1.0f) << rect.origin.x;
    }
}

} // namespace
