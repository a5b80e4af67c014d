/*
 * Checks that a label's size, lines and pixels follow its settings, both when they are set at once
 * and when they change step by step. Sizes are read straight after each change, with no frame in
 * between, so the layout must be up to date whenever it is asked for. Cases that look at drawing
 * visit the label with a capturing renderer and inspect the single quad it yields. No font file is
 * written here, so the named fonts are served by a fallback font.
 */
#include "UiFixture.h"

#include "engine/assets/FontCache.h"
#include "engine/ui/Label.h"

using namespace eng;

namespace {

class LabelTest : public uitest::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // A skip in SetUp also keeps the test body from running, so no case goes on without a font
        // to measure with.
        if (FontCache::fallbackFontPath(false).empty())
            GTEST_SKIP() << "no fallback font installed";
    }
};

const std::string kSentence = "Dig deeper to find gold, silver and the rare gems of the mine";

TEST_F(LabelTest, ContentSizeIsTheLaidOutSizeAfterEveryChange)
{
    Label* label = Label::createWithTTF(kSentence, "Evogria.ttf", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getFont()->isFallback());
    EXPECT_EQ(label->getStringNumLines(), 1);
    const Size oneLine = label->getContentSize();
    EXPECT_GT(oneLine.width, 200);

    // The sentence is over 200 wide on one line, so a limit of 150 must wrap it, and the height
    // grows by one line height for each line.
    label->setMaxLineWidth(150);
    EXPECT_GT(label->getStringNumLines(), 2);
    EXPECT_LE(label->getContentSize().width, 150);
    EXPECT_FLOAT_EQ(label->getContentSize().height, label->getLineHeight() * label->getStringNumLines());

    // 0 lifts the limit, leaving only the breaks in the text. The empty line between "Silver" and
    // "Coal" counts too, which makes four.
    label->setMaxLineWidth(0);
    label->setString("Gold\nSilver\n\nCoal");
    EXPECT_EQ(label->getStringNumLines(), 4);

    // Fixed dimensions replace the measured size, whatever the text needs; setting both to 0 below
    // returns to measuring.
    label->setDimensions(300, 100);
    EXPECT_EQ(label->getContentSize(), Size(300, 100));

    label->setDimensions(0, 0);
    label->setString("Mine");
    const float small = label->getContentSize().width;
    label->setFontSize(48);
    // Twice the font size should nearly double the width; the factor of 1.8 leaves room for glyph
    // widths that do not scale exactly.
    EXPECT_GT(label->getContentSize().width, small * 1.8f);

    // The tutorial's typographic apostrophe and dash measure like any character.
    label->setString("Don\xE2\x80\x99t dig \xE2\x80\x93 yet");
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_GT(label->getContentSize().width, 0);
}

// Labels skip the layouts their changes cannot alter (alignment only moves lines;
// a font, box or alignment set to what it is changes nothing): a label changed
// step by step lays out and draws as one made with its last settings.
TEST_F(LabelTest, ALabelChangedStepByStepMatchesOneMadeWithItsLastSettings)
{
    const auto sameLabel = [](Label& changed, Label& made, const char* what) {
        // Comes first because the loop takes its count from one label and indexes the lines of
        // both. A failed ASSERT leaves only this lambda, not the test that calls it.
        ASSERT_EQ(changed.getStringNumLines(), made.getStringNumLines()) << what;
        EXPECT_EQ(changed.getContentSize(), made.getContentSize()) << what;
        for (int i = 0; i < made.getStringNumLines(); ++i) {
            const TextLayout::Line& a = changed.getLayout().lines[static_cast<std::size_t>(i)];
            const TextLayout::Line& b = made.getLayout().lines[static_cast<std::size_t>(i)];
            EXPECT_EQ(a.text, b.text) << what;
            EXPECT_FLOAT_EQ(a.x, b.x) << what << " line " << i;
            EXPECT_FLOAT_EQ(a.y, b.y) << what << " line " << i;
        }
        Texture* a = changed.getRaster().texture;
        Texture* b = made.getRaster().texture;
        ASSERT_TRUE(a && b) << what;
        // Equal pixels also catch a stale raster, which matching line positions alone would miss.
        EXPECT_EQ(a->getPixels(), b->getPixels()) << what;
    };

    Label* changed = Label::createWithBMFont("arial.fnt", "", TextHAlignment::Left);
    changed->setBMFontSize(40);
    changed->setString(kSentence);
    changed->setWidth(400);
    // Right is only a stop on the way: the label ends up centred, at the bottom, in a 400 x 300
    // box at size 40, the same settings the other label gets directly.
    changed->setAlignment(TextHAlignment::Right, TextVAlignment::Bottom);
    changed->setHeight(300);
    changed->setHorizontalAlignment(TextHAlignment::Center);
    Label* made = Label::createWithBMFont("arial.fnt", kSentence, TextHAlignment::Center);
    made->setBMFontSize(40);
    made->setDimensions(400, 300);
    made->setVerticalAlignment(TextVAlignment::Bottom);
    sameLabel(*changed, *made, "bitmap font, boxed and aligned");

    // The system font at its own size, named again and at the same size: the text still lays out.
    Label* plain = Label::createWithTTF("Gold and silver", "", 12);
    // Both calls repeat what is already set. They may skip work, but the first layout must still
    // take place.
    plain->setFontSize(12);
    plain->setTTFFont("", 12);
    Label* fresh = Label::create();
    fresh->setString("Gold and silver");
    sameLabel(*plain, *fresh, "the system font");
    EXPECT_GT(plain->getContentSize().width, 0);
}

TEST_F(LabelTest, EffectsAreKeptAndGrowOnlyThePixels)
{
    Label* label = Label::createWithTTF("Coins", "Evogria.ttf", 30);
    // Taken before the effects, to show further down that outline and shadow leave the size that
    // layouts read alone.
    const Size size = label->getContentSize();
    label->setTextColor({ 70, 9, 0, 255 });
    label->enableOutline(Color4B::WHITE, 3);
    label->enableShadow({ 0, 0, 0, 200 }, { 2, -2 }, 1);

    EXPECT_TRUE(label->isOutlineEnabled());
    EXPECT_EQ(label->getOutlineSize(), 3);
    EXPECT_EQ(label->getOutlineColor(), Color4B::WHITE);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), Vec2(2, -2));
    EXPECT_EQ(label->getShadowBlurRadius(), 1);
    EXPECT_EQ(label->getTextColor(), Color4B(70, 9, 0, 255));
    EXPECT_EQ(label->getContentSize(), size);

    const TextRaster& raster = label->getRaster();
    ASSERT_NE(raster.texture, nullptr);
    EXPECT_EQ(raster.padLeft, 3);
    // Outline 3, blur 1 and a shadow offset of 2 to the right make 6. On the left the shadow
    // reaches only 3 + 1 - 2 = 2, so the outline's 3 decides.
    EXPECT_EQ(raster.padRight, 3 + 1 + 2);
    EXPECT_GT(raster.texture->getPixelsWide(), static_cast<int>(size.width));

    // The text colour is in the pixels; the node colour tints the quad.
    label->setColor({ 255, 0, 0 });
    uitest::CapturingRenderer renderer;
    label->visit(renderer);
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].vertices[0].color, Color4B(255, 0, 0, 255));
    // The box lies over the content rectangle; the padding reaches outside it.
    const Vec2 lowerLeft = renderer.batches[0].vertices[0].position + label->getAnchorPointInPoints();
    EXPECT_FLOAT_EQ(lowerLeft.x, -3);

    label->enableBold();
    EXPECT_TRUE(label->getFont()->isBold());
    // One call clears all the effects, including bold, which belongs to the font and not to the
    // raster's padding.
    label->disableEffect();
    EXPECT_FALSE(label->isOutlineEnabled());
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_FALSE(label->getFont()->isBold());
}

TEST_F(LabelTest, IsRasterisedAtTheSizeItIsShownOverItsNominalRectangle)
{
    // The fixture's frame is twice its design size.
    Label* label = Label::createWithTTF("THE FIRST", "Evogria.ttf", 40);
    label->enableOutline(Color4B::BLACK, 2);
    const Size nominal = label->getContentSize();
    const int nominalPixels = label->getRaster().texture->getPixelsHigh();
    struct Case {
        float nodeScale;
        // The frame's factor of 2 times the node's scale: 0.25 gives half a pixel for each label
        // unit, and 1 gives two.
        float shown; // frame pixels per label unit
    };
    for (const Case c : { Case { 0.25f, 0.5f }, Case { 0.5f, 1 }, Case { 1, 2 } }) {
        SCOPED_TRACE(c.nodeScale);
        label->setScale(c.nodeScale);
        // A new renderer for each scale, because visiting the label directly begins no frame and
        // so would not clear the batches of the round before.
        uitest::CapturingRenderer renderer;
        label->visit(renderer);
        ASSERT_EQ(renderer.batches.size(), 1u);
        const uitest::CapturingRenderer::Batch& drawn = renderer.batches[0];
        EXPECT_NEAR(drawn.texture->getPixelsHigh(), nominalPixels * c.shown, 0.15 * nominalPixels * c.shown)
            << "the texture has the pixels it is shown with";
        // Over the same rectangle whatever the raster's size: the box's width, scaled by the node.
        const float width = (drawn.vertices[1].position.x - drawn.vertices[0].position.x) / c.nodeScale;
        // Dividing by the node's scale brings the quad back to label units, where it should match
        // the nominal raster, which has one pixel per unit. The margins allow for rounding to
        // whole pixels.
        EXPECT_NEAR(width, static_cast<float>(label->getRaster().texture->getPixelsWide()), 0.08f * width);
        EXPECT_EQ(label->getContentSize(), nominal) << "layouts read the nominal size";
    }
}

TEST_F(LabelTest, MissingBitmapFontIsServedAtTheAskedSize)
{
    Label* label = Label::createWithBMFont("arial.fnt", "SELECT TIMEZONE");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getKind(), Label::Kind::Bitmap);
    EXPECT_TRUE(label->getFont()->isFallback());
    // The height before any size is asked for; 48 must then make the text clearly taller, not just
    // change the stored number.
    const float native = label->getContentSize().height;
    label->setBMFontSize(48);
    EXPECT_GT(label->getContentSize().height, native * 1.5f);
    EXPECT_EQ(label->getBMFontSize(), 48);

    Label* empty = Label::createWithTTF("", "arial.ttf", 20);
    EXPECT_EQ(empty->getContentSize(), Size());
    // An empty text has no texture at all, so code that reads the raster must allow for null.
    EXPECT_EQ(empty->getRaster().texture, nullptr);
}

} // namespace
