/*
 * Draws quads straight through the SDL renderer into a 100 x 50 memory surface and checks the
 * pixels that come back: placement, blending, texture upload, placeholder captions, clip groups
 * and screenshots. The fixture opens a frame before each test, so a test can draw at once, and the
 * first pixel read closes that frame and caches its image. The parameterised clip tests run the
 * same shapes as one quad and as two pieces, so both ways of clipping answer to the same
 * expectations. A few tests cover the caption and mask helpers without a renderer.
 */
#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/ClipMask.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/SdlRenderer.h"
#include "tests/support/TemporaryFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <tuple>
#include <vector>

namespace {

using eng::Color4B;
using eng::Rect;

// A 100 x 50 frame over a 200 x 100 design area: one design unit is half a pixel,
// and design y = 0 is the bottom pixel row.
constexpr int kFrameWidth = 100;
constexpr int kFrameHeight = 50;
constexpr eng::Size kDesign { 200, 100 };
constexpr Color4B kBlack { 0, 0, 0, 255 };
constexpr Color4B kWhite { 255, 255, 255, 255 };
constexpr Color4B kRed { 255, 0, 0, 255 };
const Rect kWholeDesign { 0, 0, 200, 100 };

void drawQuad(eng::Renderer& renderer, Rect rect, Color4B color, const eng::Texture* texture = nullptr)
{
    // Corners are ordered lower left, lower right, upper left, upper right, so the two triangles
    // share the edge from corner 1 to corner 2. Texture v is 1 at the bottom edge, because images
    // store their top row first while design y grows upwards.
    static constexpr int kIndices[6] = { 0, 1, 2, 2, 1, 3 };
    const eng::Vertex quad[4] = {
        { { rect.getMinX(), rect.getMinY() }, color, { 0, 1 } },
        { { rect.getMaxX(), rect.getMinY() }, color, { 1, 1 } },
        { { rect.getMinX(), rect.getMaxY() }, color, { 0, 0 } },
        { { rect.getMaxX(), rect.getMaxY() }, color, { 1, 0 } },
    };
    renderer.drawTriangles(texture, quad, 4, kIndices, 6);
}

// The software renderer on a plain surface: no video driver, no window.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        renderer = eng::SdlRenderer::create(sdl, kFrameWidth, kFrameHeight);
        ASSERT_NE(renderer, nullptr);
        renderer->beginFrame(kDesign);
    }
    void TearDown() override
    {
        // The renderer is destroyed while the SDL renderer under it still exists, and the pool is
        // drained so that textures a test created do not carry over into the next one.
        renderer.reset();
        eng::ReleasePool::instance().drain();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }

    // Ends the frame and reads it back.
    Color4B pixel(int x, int y)
    {
        // An empty image has width 0, which marks the frame as not yet read. After the first read,
        // later drawing goes unnoticed until the test calls beginFrame and empties this image;
        // without that reset the old pixels would be returned.
        if (!frame.getWidth()) {
            renderer->endFrame();
            frame = renderer->captureFrame();
        }
        const std::size_t at = (static_cast<std::size_t>(y) * kFrameWidth + x) * eng::Image::kBytesPerPixel;
        const auto& p = frame.getPixels();
        return { p[at], p[at + 1], p[at + 2], p[at + 3] };
    }

    SDL_Surface* surface { nullptr };
    SDL_Renderer* sdl { nullptr };
    std::unique_ptr<eng::SdlRenderer> renderer;
    eng::Image frame;
};

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 2)
{
    // Channels widen to int before the subtraction, so a difference can be negative and is checked
    // on both sides. With the default tolerance, 126 passes for 128 and 125 fails.
    const int d[4] = { actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a };
    for (int v : d)
        if (v > tolerance || v < -tolerance)
            return ::testing::AssertionFailure() << "got (" << +actual.r << "," << +actual.g << "," << +actual.b << ","
                                                 << +actual.a << ") expected (" << +expected.r << "," << +expected.g
                                                 << "," << +expected.b << "," << +expected.a << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(SdlRendererTest, DesignAreaIsStretchedOverTheFrameWithYUp)
{
    // The lower-left design quarter is the lower-left pixel quarter.
    drawQuad(*renderer, { 0, 0, 100, 50 }, kRed);
    // The quad covers pixels 0 to 50 across and rows 25 to 50, so (45, 27) sits just inside its
    // inner corner, while (5, 5) lies above it and (55, 45) to its right.
    EXPECT_TRUE(near(pixel(5, 45), kRed));
    EXPECT_TRUE(near(pixel(45, 27), kRed));
    EXPECT_TRUE(near(pixel(5, 5), kBlack));
    EXPECT_TRUE(near(pixel(55, 45), kBlack));
}

TEST_F(SdlRendererTest, ColourAlphaBlendsOverWhatIsBelow)
{
    drawQuad(*renderer, kWholeDesign, { 0, 0, 255, 255 });
    drawQuad(*renderer, kWholeDesign, { 255, 0, 0, 128 });
    // Red gives 255 * 128 / 255 = 128 and the blue below keeps 255 * 127 / 255 = 127, while the
    // frame itself stays opaque.
    EXPECT_TRUE(near(pixel(50, 25), { 128, 0, 127, 255 }));
}

TEST_F(SdlRendererTest, TexturesUploadOnceAreTintedAndAreFreedWithTheTextureOrTheRenderer)
{
    // Top row red, green; bottom row blue, white.
    std::vector<std::uint8_t> rgba { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 };
    eng::RefPtr<eng::Texture> texture = eng::Texture::createWithRGBA(2, 2, rgba, "quads");
    drawQuad(*renderer, kWholeDesign, kWhite, texture.get());
    drawQuad(*renderer, { 0, 0, 200, 100 }, kWhite, texture.get());
    EXPECT_EQ(renderer->getUploadedTextureCount(), 1u);
    EXPECT_TRUE(near(pixel(10, 10), kRed, 40));
    EXPECT_TRUE(near(pixel(90, 10), { 0, 255, 0, 255 }, 40));
    EXPECT_TRUE(near(pixel(10, 40), { 0, 0, 255, 255 }, 40));
    EXPECT_TRUE(near(pixel(90, 40), kWhite, 40));

    eng::RefPtr<eng::Texture> white = eng::Texture::createWithRGBA(1, 1, { 255, 255, 255, 255 });
    renderer->beginFrame(kDesign);
    frame = {};
    drawQuad(*renderer, kWholeDesign, { 255, 0, 0, 255 }, white.get());
    EXPECT_TRUE(near(pixel(50, 25), kRed));
    EXPECT_EQ(renderer->getUploadedTextureCount(), 2u);

    // Dropping the RefPtr is not enough, as the release pool can still hold the texture. Draining
    // it frees the texture, and the renderer's count must fall with it.
    white = nullptr;
    eng::ReleasePool::instance().drain();
    EXPECT_EQ(renderer->getUploadedTextureCount(), 1u);
    // Here the order is reversed: the renderer shuts down while `texture` is alive, so it has to
    // clear the handle that texture keeps, or the handle would point at a destroyed SDL texture.
    renderer->shutdown();
    EXPECT_EQ(texture->getRendererHandle(), nullptr);
    EXPECT_EQ(renderer->getUploadedTextureCount(), 0u);
}

// Pixels in [x0, x1) x [y0, y1) of the frame that are not the box's colour.
int captionPixelsIn(const std::function<Color4B(int, int)>& pixel, Color4B box, int x0, int y0, int x1, int y1)
{
    // The end coordinates are exclusive. The tolerance of 30 passes over slight differences in
    // shade and counts only clear caption marks.
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += near(pixel(x, y), box, 30) ? 0 : 1;
    return count;
}

TEST_F(SdlRendererTest, APlaceholdersCaptionIsInItsBottomRightCornerAndLeavesTheMiddleToTheGamesTexts)
{
    const auto pixelAt = [&](int x, int y) { return pixel(x, y); };
    eng::RefPtr<eng::Texture> missing = eng::Texture::createPlaceholder("common/Play_Btn.png", { 64, 64 });
    drawQuad(*renderer, kWholeDesign, kWhite, missing.get());
    const Color4B box(eng::PlaceholderArt::colorForName("common/Play_Btn.png"));
    EXPECT_TRUE(near(pixel(1, 1), box));
    EXPECT_TRUE(near(pixel(98, 48), box)) << "a margin around the caption";
    // Looks at columns 50 to 99 and rows 33 to 49 for the text; the check after it wants rows 0 to
    // 29 free of it over the full width.
    EXPECT_GT(captionPixelsIn(pixelAt, box, kFrameWidth / 2, kFrameHeight * 2 / 3, kFrameWidth, kFrameHeight), 4);
    EXPECT_EQ(captionPixelsIn(pixelAt, box, 0, 0, kFrameWidth, kFrameHeight / 2 + 5), 0)
        << "where the game centres its labels, the box is its own colour";

    // A box shorter than three captions, whose text would fill it, is left without one.
    renderer->beginFrame(kDesign);
    frame = {};
    drawQuad(*renderer, { 0, 0, 200, 50 }, kWhite, missing.get());
    // The box now covers rows 25 to 49, exactly the area counted, so no caption pixel may be left
    // anywhere in it.
    EXPECT_EQ(captionPixelsIn(pixelAt, box, 0, kFrameHeight / 2, kFrameWidth, kFrameHeight), 0);
}

TEST_F(SdlRendererTest, NeighbourRectanglesThatMeetBetweenPixelsLeaveNoSeam)
{
    // The pieces of a nine-slice meet wherever its stretch puts them.
    for (const float edge : { 100.7f, 101.0f, 101.2f, 99.5f }) {
        // Halved into pixels, the edges fall at 50.35, 50.5, 50.6 and 49.75. Both quads are red,
        // so a column that neither fills shows the black background.
        renderer->beginFrame(kDesign);
        frame = {};
        drawQuad(*renderer, { 0, 0, edge, 100 }, kRed);
        drawQuad(*renderer, { edge, 0, 200 - edge, 100 }, kRed);
        for (int x = 0; x < kFrameWidth; ++x)
            ASSERT_TRUE(near(pixel(x, kFrameHeight / 2), kRed)) << "a seam at " << x << " for an edge at " << edge;
    }
}

TEST_F(SdlRendererTest, PiecesOfOnePlaceholderShareOneCaptionAndCopiesGetTheirOwn)
{
    static constexpr int kIndices[6] = { 0, 1, 2, 2, 1, 3 };
    // Works like drawQuad but with a chosen span of u, so a quad can show part of the image; 0 to
    // 0.5 is its left half.
    const auto piece = [&](const eng::Texture* texture, Rect rect, float u0, float u1) {
        const eng::Vertex quad[4] = {
            { { rect.getMinX(), rect.getMinY() }, kWhite, { u0, 1 } },
            { { rect.getMaxX(), rect.getMinY() }, kWhite, { u1, 1 } },
            { { rect.getMinX(), rect.getMaxY() }, kWhite, { u0, 0 } },
            { { rect.getMaxX(), rect.getMaxY() }, kWhite, { u1, 0 } },
        };
        renderer->drawTriangles(texture, quad, 4, kIndices, 6);
    };
    const auto pixelAt = [&](int x, int y) { return pixel(x, y); };
    eng::RefPtr<eng::Texture> missing = eng::Texture::createPlaceholder("ab.png", { 64, 64 });
    const Color4B box(eng::PlaceholderArt::colorForName("ab.png"));
    // leftCorner watches columns 25 to 49 and rightCorner columns 75 to 99, both in rows 25 to 49:
    // where a caption would sit if each half of the frame were a box of its own.
    const auto leftCorner = [&] { return captionPixelsIn(pixelAt, box, kFrameWidth / 4, kFrameHeight / 2, kFrameWidth / 2, kFrameHeight); };
    const auto rightCorner = [&] { return captionPixelsIn(pixelAt, box, 3 * kFrameWidth / 4, kFrameHeight / 2, kFrameWidth, kFrameHeight); };
    // Two halves of one image: one caption, in the corner of the whole.
    piece(missing.get(), { 0, 0, 100, 100 }, 0, 0.5f);
    piece(missing.get(), { 100, 0, 100, 100 }, 0.5f, 1);
    EXPECT_EQ(leftCorner(), 0);
    EXPECT_GT(rightCorner(), 0);

    // Two whole copies side by side: a caption in each one's corner.
    renderer->beginFrame(kDesign);
    frame = {};
    piece(missing.get(), { 0, 0, 100, 100 }, 0, 1);
    piece(missing.get(), { 100, 0, 100, 100 }, 0, 1);
    EXPECT_GT(leftCorner(), 0);
    EXPECT_GT(rightCorner(), 0);
}

TEST(PlaceholderArtTest, ColourDependsOnlyOnTheNameAndTheCaptionDropsTheFolder)
{
    EXPECT_EQ(eng::PlaceholderArt::colorForName("a.png"), eng::PlaceholderArt::colorForName("a.png"));
    EXPECT_NE(eng::PlaceholderArt::colorForName("a.png"), eng::PlaceholderArt::colorForName("b.png"));
    EXPECT_EQ(eng::PlaceholderArt::captionForName("common/Shop/Buy.png"), "Buy.png");
    EXPECT_EQ(eng::PlaceholderArt::captionForName("Buy.png"), "Buy.png");
}

// The renderer picks a caption's size from its measure and draws only the one that
// fits: the measure must be the drawn caption's size, at every size and for any name.
TEST(PlaceholderArtTest, ACaptionsMeasureIsTheSizeItIsDrawnAt)
{
    for (const char* name : { "Play_Button.png", "common/Shop/Buy.png", "W", "" })
        for (float pixels : { 5.0f, 10.0f, 17.0f, 33.0f }) {
            const eng::RefPtr<eng::Texture> drawn = eng::PlaceholderArt::createCaption(name, pixels);
            const eng::Size measured = eng::PlaceholderArt::captionSize(name, pixels);
            // Where no caption texture comes back, the measure has to be an empty size; otherwise
            // the two sizes must match exactly.
            if (!drawn) {
                EXPECT_EQ(measured, eng::Size()) << name << " at " << pixels;
                continue;
            }
            EXPECT_EQ(measured, drawn->getContentSize()) << name << " at " << pixels;
        }
    eng::ReleasePool::instance().drain();
}

// A rectangle as one quad clips by the renderer's clip rectangle; the same
// rectangle in two pieces goes through off-screen targets. Both must agree.
enum class StencilShape { OneQuad, TwoPieces };

void drawStencilRect(eng::Renderer& renderer, Rect rect, Color4B color, StencilShape shape)
{
    if (shape == StencilShape::OneQuad) {
        drawQuad(renderer, rect, color);
        return;
    }
    // The halves meet without overlapping: { 50, 25, 100, 50 } becomes two strips 25 high, from y
    // 25 and y 50. An overlap would blend a faint colour twice, and alpha 100 (0.39) would rise to
    // about 0.63 there, past a threshold of 0.5.
    const float half = rect.size.height / 2;
    drawQuad(renderer, { rect.getMinX(), rect.getMinY(), rect.size.width, half }, color);
    drawQuad(renderer, { rect.getMinX(), rect.getMinY() + half, rect.size.width, half }, color);
}

struct ClipCase {
    const char* name;
    bool inverted;
    // 1 stands for no threshold, where the drawn shape counts whatever its alpha. Below that the
    // stencil's alpha must be high enough: 100 of 255 is 0.39 and misses 0.5.
    float threshold;
    Color4B stencilColour;
    Color4B centre; // inside the stencil square
    Color4B corner; // outside it
};

constexpr Color4B kBlue { 0, 0, 255, 255 };
// The content is white over a blue background, so white marks shown content and blue marks clipped
// content. A stencil that counts nowhere leaves both samples blue, or both white when inverted.
const ClipCase kClipCases[] = {
    { "plain", false, 1, kRed, kWhite, kBlue },
    { "inverted", true, 1, kRed, kBlue, kWhite },
    { "faintStencilBelowThreshold", false, 0.5f, { 255, 0, 0, 100 }, kBlue, kBlue },
    { "faintStencilNoThreshold", false, 1, { 255, 0, 0, 100 }, kWhite, kBlue },
    { "invertedFaintBelowThreshold", true, 0.5f, { 255, 0, 0, 100 }, kWhite, kWhite },
    // Without a threshold the shape counts even where it is fully transparent.
    { "transparentStencilNoThreshold", false, 1, { 255, 0, 0, 0 }, kWhite, kBlue },
    { "transparentStencilWithThreshold", false, 0.01f, { 255, 0, 0, 0 }, kBlue, kBlue },
};

class ClipGroupTest : public SdlRendererTest,
                      public ::testing::WithParamInterface<std::tuple<ClipCase, StencilShape>> { };

TEST_P(ClipGroupTest, ContentShowsOnlyWhereTheStencilCounts)
{
    const auto& [c, shape] = GetParam();
    drawQuad(*renderer, kWholeDesign, kBlue);
    renderer->beginClipStencil();
    // The square covers pixels 25 to 75 across and 12.5 to 37.5 down, so (50, 25) is its middle
    // and (3, 3) lies well outside.
    drawStencilRect(*renderer, { 50, 25, 100, 50 }, c.stencilColour, shape);
    renderer->beginClipContent(c.inverted, c.threshold);
    drawQuad(*renderer, kWholeDesign, kWhite);
    renderer->endClip();
    drawQuad(*renderer, { 190, 0, 10, 10 }, kRed); // after the group, unclipped
    EXPECT_TRUE(near(pixel(50, 25), c.centre));
    EXPECT_TRUE(near(pixel(3, 3), c.corner));
    // In the plain case this pixel is clipped away while the group is open, so red here shows that
    // endClip lifted the clip.
    EXPECT_TRUE(near(pixel(97, 47), kRed));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipGroupTest,
    ::testing::Combine(::testing::ValuesIn(kClipCases), ::testing::Values(StencilShape::OneQuad, StencilShape::TwoPieces)),
    [](const auto& info) {
        // Builds names such as plainOneQuad; test names have to be unique and may hold only
        // letters, digits and underscores.
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) == StencilShape::OneQuad ? "OneQuad" : "TwoPieces");
    });

class NestedClipTest : public SdlRendererTest,
                       public ::testing::WithParamInterface<std::tuple<StencilShape, StencilShape>> { };

TEST_P(NestedClipTest, GroupsNestAndKeepHalfTransparentContentColours)
{
    const auto& [outer, inner] = GetParam();
    renderer->beginClipStencil();
    drawStencilRect(*renderer, { 0, 0, 100, 100 }, kWhite, outer); // left half
    renderer->beginClipContent(false, 1);
    renderer->beginClipStencil();
    drawStencilRect(*renderer, { 0, 0, 200, 50 }, kWhite, inner); // bottom half
    renderer->beginClipContent(false, 1);
    // Only the lower left quarter lies in both stencils. There the red must blend over black once,
    // giving 128; multiplying by its alpha again on the way out of an off-screen target would
    // darken it to about 64.
    drawQuad(*renderer, kWholeDesign, { 255, 0, 0, 128 });
    renderer->endClip();
    // Drawn with the inner group closed and the outer one still open, so it checks that endClip
    // goes back to the outer clip rather than removing clipping altogether.
    drawQuad(*renderer, { 150, 0, 50, 100 }, kWhite); // right quarter: outside the outer group
    renderer->endClip();
    EXPECT_TRUE(near(pixel(20, 40), { 128, 0, 0, 255 }));
    EXPECT_TRUE(near(pixel(20, 10), kBlack));
    EXPECT_TRUE(near(pixel(80, 40), kBlack));
    EXPECT_TRUE(near(pixel(90, 25), kBlack));
}

INSTANTIATE_TEST_SUITE_P(Shapes, NestedClipTest,
    ::testing::Combine(::testing::Values(StencilShape::OneQuad, StencilShape::TwoPieces),
        ::testing::Values(StencilShape::OneQuad, StencilShape::TwoPieces)),
    [](const auto& info) {
        const auto name = [](StencilShape shape) { return shape == StencilShape::OneQuad ? "oneQuad" : "twoPieces"; };
        return std::string("outer_") + name(std::get<0>(info.param)) + "_inner_" + name(std::get<1>(info.param));
    });

TEST_F(SdlRendererTest, AClipGroupInsideAStencilLimitsThatStencil)
{
    renderer->beginClipStencil();
    // This group is drawn while the outer stencil is still being recorded, so its clipped result
    // becomes that stencil: the left half and the top half leave the upper left quarter. Only the
    // second beginClipContent moves the outer group on to its content.
    renderer->beginClipStencil();
    drawQuad(*renderer, { 0, 0, 100, 100 }, kWhite); // left half
    renderer->beginClipContent(false, 1);
    drawQuad(*renderer, { 0, 50, 200, 50 }, kWhite); // top half
    renderer->endClip();
    renderer->beginClipContent(false, 0.5f);
    drawQuad(*renderer, kWholeDesign, kRed);
    renderer->endClip();
    EXPECT_TRUE(near(pixel(20, 10), kRed));
    EXPECT_TRUE(near(pixel(20, 40), kBlack));
    EXPECT_TRUE(near(pixel(80, 10), kBlack));
}

TEST(ClipMaskTest, UndoesPremultipliedColourAndClearsMaskedPixels)
{
    // Three RGBA pixels. The first is kept and divided by its alpha: 64 * 255 / 128 = 127.5
    // becomes 128, and 32 becomes 64. The second is cleared because its stencil alpha is 0. The
    // third has no alpha to divide by and comes out all zero.
    std::vector<std::uint8_t> content { 64, 32, 0, 128, 200, 200, 200, 255, 10, 10, 10, 0 };
    const std::vector<std::uint8_t> stencil { 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255 };
    eng::ClipMask::apply(content, stencil, false, 1);
    EXPECT_EQ(content, (std::vector<std::uint8_t> { 128, 64, 0, 128, 0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_FALSE(eng::ClipMask::stencilCounts(0, 1));
    EXPECT_TRUE(eng::ClipMask::stencilCounts(1, 1));
    // Half of 255 is 127.5, so 127 falls short and 128 counts.
    EXPECT_FALSE(eng::ClipMask::stencilCounts(127, 0.5f));
    EXPECT_TRUE(eng::ClipMask::stencilCounts(128, 0.5f));
}

TEST_F(SdlRendererTest, ScreenshotIsAFrameSizedPngOfTheLastFrame)
{
    test::TemporaryFolder folder;
    drawQuad(*renderer, { 0, 0, 100, 100 }, kRed);
    renderer->endFrame();
    ASSERT_TRUE(renderer->saveScreenshot(folder.file("shot.png")));
    eng::Image image;
    ASSERT_TRUE(image.initWithFile(folder.file("shot.png")));
    EXPECT_EQ(image.getWidth(), kFrameWidth);
    EXPECT_EQ(image.getHeight(), kFrameHeight);
    // The first byte is the red channel of the top left pixel, which lies in the red left half.
    EXPECT_EQ(image.getPixels()[0], 255);
    std::string error;
    // A folder that does not exist makes the save return false and fill in the message; the
    // message argument is optional, as the call above leaves it out.
    EXPECT_FALSE(renderer->saveScreenshot(folder.file("no/such/folder/shot.png"), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

} // namespace
