/*
 * Checks the way from a font name to drawn text: FontCache hands out a TrueType or bitmap font,
 * TextLayout breaks and places the lines with that font's measurements, and TextRasterizer draws
 * the layout into a texture. Expected values are mostly worked out from the font's own line height
 * and widths, because the fallback face depends on the machine. The bitmap font tests use a small
 * description with known numbers instead, so widths and single pixels can be checked exactly.
 * Fonts are shared through the cache, so tests that replace a font file depend on when it is
 * cleared.
 */
#include "engine/assets/BitmapFontConfig.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/FontCache.h"
#include "engine/assets/TextLayout.h"
#include "engine/assets/TextRasterizer.h"
#include "engine/assets/Utf8.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "tests/support/AssetFolder.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <filesystem>

namespace {

using eng::FontCache;
using eng::Size;
using eng::TextLayout;
using eng::TextLayoutOptions;

// Limits the line width without setting a box, so the content size still follows the text.
TextLayoutOptions wrapAt(float width)
{
    TextLayoutOptions options;
    options.maxLineWidth = width;
    return options;
}

// A zero in dimensions leaves that side open: Size(120, 0) wraps at 120 and grows in height with
// its lines, and Size() sets no box at all.
TextLayoutOptions boxed(Size dimensions, eng::TextHAlignment h = eng::TextHAlignment::Left,
    eng::TextVAlignment v = eng::TextVAlignment::Top)
{
    TextLayoutOptions options;
    options.dimensions = dimensions;
    options.hAlignment = h;
    options.vAlignment = v;
    return options;
}

class TextTest : public ::testing::Test {
protected:
    // The measurements need a real face, so a machine without one skips the tests; a skip in SetUp
    // also keeps the test body from running.
    void SetUp() override
    {
        if (FontCache::fallbackFontPath(false).empty())
            GTEST_SKIP() << "no fallback font installed";
    }
    // Empties the release pool after each test, so objects waiting in it do not pile up into the
    // next one.
    void TearDown() override { eng::ReleasePool::instance().drain(); }

    // No test writes Evogria.ttf into the asset folder, so asking for it yields the fallback face
    // at the given size.
    eng::Font& fallback(float size = 20) { return *FontCache::getInstance().getTrueTypeFont("Evogria.ttf", size); }

    test::AssetFolder folder;
};

TEST_F(TextTest, GameFontIsUsedWhenPresentAndTheFallbackServesOtherwise)
{
    const std::string present = folder.path("fonts/arial.ttf");
    std::filesystem::create_directories(folder.path("fonts"));
    // A copy of the fallback under the game's file name stands for a font that is present, which
    // tells the two routes apart by path and not by looks.
    std::filesystem::copy_file(FontCache::fallbackFontPath(false), present);
    eng::FileUtils::getInstance().setSearchPaths({ "fonts" });
    struct Case {
        const char* name;
        bool bold;
        bool fallback;
        std::string path;
    };
    // Bold chooses another file only for the fallback; a font that is present keeps its one file
    // either way.
    const Case cases[] = {
        { "arial.ttf", false, false, present },
        { "arial.ttf", true, false, present },
        { "Evogria.ttf", false, true, FontCache::fallbackFontPath(false) },
        { "Evogria.ttf", true, true, FontCache::fallbackFontPath(true) },
    };
    eng::LogCapture log;
    for (const Case& c : cases) {
        eng::Font* font = FontCache::getInstance().getTrueTypeFont(c.name, 30, c.bold);
        EXPECT_EQ(font->isFallback(), c.fallback) << c.name;
        EXPECT_EQ(font->getPath(), c.path) << c.name;
        EXPECT_EQ(font->getFileName(), c.name);
        EXPECT_EQ(font->getKind(), eng::Font::Kind::TrueType);
        EXPECT_GT(font->getLineHeight(), 30 * 0.9f) << c.name;
        // Asking again with the same name, size and weight must return the same object, not an
        // equal one.
        EXPECT_EQ(FontCache::getInstance().getTrueTypeFont(c.name, 30, c.bold), font) << c.name;
    }
    // The loop asks for Evogria.ttf four times, in two weights and twice each, yet its absence is
    // logged once.
    EXPECT_EQ(log.count("Evogria.ttf"), 1u);
    EXPECT_EQ(log.count("arial.ttf"), 0u);
    // The size is honoured by the fallback.
    EXPECT_GT(fallback(40).measure("Mine"), fallback(20).measure("Mine") * 1.8f);
}

// Every size and face of a font file is opened from one reading of it, which the
// cache forgets with its fonts: a file changed on disk is read again after clear().
TEST_F(TextTest, AFontFileIsReadOnceForAllItsSizesUntilTheCacheIsEmptied)
{
    // The test tells the old file from the new by its width, which needs two different faces.
    if (FontCache::fallbackFontPath(true) == FontCache::fallbackFontPath(false))
        GTEST_SKIP() << "no bold fallback face installed";
    std::filesystem::create_directories(folder.path("fonts"));
    const std::string file = folder.path("fonts/game.ttf");
    std::filesystem::copy_file(FontCache::fallbackFontPath(false), file);
    eng::FileUtils::getInstance().setSearchPaths({ "fonts" });
    FontCache& fonts = FontCache::getInstance();
    const auto width = [&fonts](const char* name, float size, bool bold = false) {
        return fonts.getTrueTypeFont(name, size, bold)->measure("Mine Shaft");
    };
    // The two widths at size 60 are the references: one for the file as first read, the other for
    // the file that replaces it.
    const float regular = width("Evogria.ttf", 60);
    const float bold = width("Evogria.ttf", 60, true);
    ASSERT_NE(regular, bold);
    // This is the first reading of game.ttf, and it has to come before the overwrite below. It
    // uses size 30 so that size 60 is still unopened afterwards.
    EXPECT_FLOAT_EQ(width("game.ttf", 30), width("Evogria.ttf", 30));
    std::filesystem::copy_file(FontCache::fallbackFontPath(true), file, std::filesystem::copy_options::overwrite_existing);
    EXPECT_FLOAT_EQ(width("game.ttf", 60), regular) << "a new size of the file read before";
    // Drops the fonts together with the bytes they were opened from, so the next request goes to
    // the disk and meets the bold face.
    fonts.clear();
    EXPECT_FLOAT_EQ(width("game.ttf", 60), bold) << "the file read again once the cache is emptied";
    eng::ReleasePool::instance().drain();
}

TEST_F(TextTest, WrappingAndLineBreaks)
{
    const eng::Font& font = fallback();
    const std::string sentence = "The quick brown fox jumps over the lazy dog";
    const float lh = font.getLineHeight();
    struct Case {
        const char* label;
        std::string text;
        TextLayoutOptions options;
        std::vector<std::string> expectedLines; // empty: only the width checks
        float limit;
    };
    // A limit of 0 turns the width checks off. In the case of dropped spaces, the limit fits "aaa"
    // and two of the five spaces, so "bbb" moves to the next line and no space is left on either.
    // "Supercalifragilistic" has no space to break at, so it must be split inside the word to keep
    // to 30.
    const Case cases[] = {
        { "no limit", sentence, {}, { sentence }, 0 },
        { "max width", sentence, wrapAt(120), {}, 120 },
        { "dimensions wrap too", sentence, boxed(Size(120, 0)), {}, 120 },
        { "explicit breaks keep empty lines", "Gold\nSilver\n\nCoal", {}, { "Gold", "Silver", "", "Coal" }, 0 },
        { "breaks and wrapping", "a b\nc", wrapAt(500), { "a b", "c" }, 500 },
        { "spaces at a break are dropped", "aaa     bbb", wrapAt(font.measure("aaa  ")), { "aaa", "bbb" }, 0 },
        { "a long word is broken", "Supercalifragilistic", wrapAt(30), {}, 30 },
        { "empty", "", {}, {}, 0 },
    };
    for (const Case& c : cases) {
        const TextLayout layout = TextLayout::layout(font, c.text, c.options);
        std::string joined;
        for (const TextLayout::Line& line : layout.lines) {
            joined += line.text;
            if (c.limit > 0) {
                EXPECT_LE(line.width, c.limit) << c.label << ": " << line.text;
            }
        }
        if (!c.expectedLines.empty()) {
            std::vector<std::string> texts;
            for (const TextLayout::Line& line : layout.lines)
                texts.push_back(line.text);
            EXPECT_EQ(texts, c.expectedLines) << c.label;
        }
        // Empty lines count in full: "Gold\nSilver\n\nCoal" is four line heights tall. No lines
        // give a height of 0.
        EXPECT_FLOAT_EQ(layout.contentSize.height, lh * static_cast<float>(layout.lines.size())) << c.label;
        // A fixed width is reported as it was asked for, even when the lines in it are narrower.
        if (c.options.dimensions.width > 0) {
            EXPECT_EQ(layout.contentSize.width, c.options.dimensions.width) << c.label;
        }
        if (c.limit > 0) {
            // A width limit drops nothing but the spaces at its breaks.
            std::string letters = c.text;
            // The source text loses its newlines as well, since a newline ends a line and is not
            // part of its text. What remains must match letter for letter, which also shows that a
            // word broken in the middle loses nothing.
            std::erase_if(letters, [](char ch) { return ch == ' ' || ch == '\n'; });
            std::erase_if(joined, [](char ch) { return ch == ' '; });
            EXPECT_EQ(joined, letters) << c.label;
        }
    }
    const TextLayout single = TextLayout::layout(font, sentence);
    const TextLayout wrapped = TextLayout::layout(font, sentence, wrapAt(120));
    EXPECT_GT(wrapped.lines.size(), single.lines.size());
    EXPECT_GT(wrapped.contentSize.height, single.contentSize.height);
    // Without a box, the content is as wide as its longest line, so wrapping makes it narrower.
    EXPECT_LT(wrapped.contentSize.width, single.contentSize.width);
    EXPECT_EQ(TextLayout::layout(font, "").contentSize, Size());
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox)
{
    const eng::Font& font = fallback();
    const float w = font.measure("ab");
    const float lh = font.getLineHeight();
    struct Case {
        eng::TextHAlignment h;
        eng::TextVAlignment v;
        float x;
        float y;
    };
    // x runs from the left and y from the top of the 200 by 100 box. Centring takes half of the
    // space left over and right or bottom alignment takes all of it.
    const Case cases[] = {
        { eng::TextHAlignment::Left, eng::TextVAlignment::Top, 0, 0 },
        { eng::TextHAlignment::Center, eng::TextVAlignment::Center, (200 - w) / 2, (100 - lh) / 2 },
        { eng::TextHAlignment::Right, eng::TextVAlignment::Bottom, 200 - w, 100 - lh },
    };
    for (const Case& c : cases) {
        const TextLayout layout = TextLayout::layout(font, "ab", boxed(Size(200, 100), c.h, c.v));
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_FLOAT_EQ(layout.lines[0].x, c.x);
        EXPECT_FLOAT_EQ(layout.lines[0].y, c.y);
        EXPECT_EQ(layout.contentSize, Size(200, 100));
    }
    // Lines of one wrapped block align each on its own.
    const TextLayout centred = TextLayout::layout(font, "a\nwide line", boxed(Size(), eng::TextHAlignment::Center));
    // With no box, the widest line sets the width and so starts at 0; the shorter line is centred
    // against it.
    EXPECT_FLOAT_EQ(centred.lines[1].x, 0);
    EXPECT_FLOAT_EQ(centred.lines[0].x, (centred.lines[1].width - centred.lines[0].width) / 2);
}

TEST_F(TextTest, Utf8TextMeasuresAndMalformedBytesDoNotBreakIt)
{
    const std::string tutorial = "You\u2019re ready \u2013 dig!";
    // 19 counts code points, not bytes: the apostrophe and the dash take three bytes each, so the
    // string is 23 bytes long.
    EXPECT_EQ(eng::utf8::length(tutorial), 19u);
    // Four code points are six bytes here; a cut after four bytes would split the apostrophe.
    EXPECT_EQ(eng::utf8::prefix(tutorial, 4), "You\u2019");
    EXPECT_EQ(eng::utf8::encode(eng::utf8::decode(tutorial)), tutorial);
    // Each byte that cannot be decoded becomes one replacement character: one for the stray 0xff
    // and two for the three-byte sequence that stops after its second byte.
    EXPECT_EQ(eng::utf8::decode("a\xff\xe2\x80"), (std::vector<char32_t> { U'a', 0xFFFD, 0xFFFD, 0xFFFD }));
    EXPECT_EQ(eng::utf8::decode("\xc0\xaf"), (std::vector<char32_t> { 0xFFFD, 0xFFFD })); // overlong '/'

    const eng::Font& font = fallback();
    EXPECT_GT(font.measure("\u2019"), 0);
    EXPECT_GT(font.measure("\u2013"), 0);
    const TextLayout layout = TextLayout::layout(font, tutorial, wrapAt(80));
    EXPECT_GT(layout.lines.size(), 1u);
    const eng::TextRaster raster = eng::TextRasterizer::rasterize(font, layout, {});
    ASSERT_NE(raster.texture, nullptr);
    // The bad byte must not stop the text around it from being measured.
    EXPECT_GT(TextLayout::layout(font, "x\xff y").contentSize.width, 0);
}

// Counts the nearly solid pixels of exactly this colour. Pixels hold four bytes in the order red,
// green, blue, alpha; soft edges fall under the alpha limit or differ in colour, so the tests ask
// for more than zero and not for an exact number.
int opaquePixels(const eng::Texture& texture, eng::Color4B colour)
{
    int count = 0;
    const auto& p = texture.getPixels();
    for (std::size_t i = 0; i < p.size(); i += 4)
        if (p[i + 3] > 200 && p[i] == colour.r && p[i + 1] == colour.g && p[i + 2] == colour.b)
            ++count;
    return count;
}

TEST_F(TextTest, OutlineAndShadowEnlargeTheRaster)
{
    const eng::Font& font = fallback(24);
    const TextLayout layout = TextLayout::layout(font, "Gold 42");
    // Text widths are fractions, but a texture has whole pixels, so the expected box is rounded
    // up.
    const int boxW = static_cast<int>(std::ceil(layout.contentSize.width));
    const int boxH = static_cast<int>(std::ceil(layout.contentSize.height));
    const eng::Color4B red { 255, 0, 0, 255 };
    struct Case {
        const char* label;
        eng::TextStyle style;
        int extraW;
        int extraH;
        eng::Vec2 boxOrigin;
    };
    // An outline of 3 adds 3 on each side, so 6 in all, and moves the box to (3, 3). Shadow
    // offsets have y pointing up: (2, -2) grows the right and the bottom and leaves the box in
    // place. (-2, 3) with blur 2 needs 2 + 2 on the left and 3 + 2 on top, while its far sides
    // stay inside the box. With both effects the outlined shape casts the shadow, giving 6 + 2
    // each way.
    const Case cases[] = {
        { "plain", {}, 0, 0, { 0, 0 } },
        { "outline 3", { .outline = true, .outlineColour = red, .outlineWidth = 3 }, 6, 6, { 3, 3 } },
        { "shadow below right", { .shadow = true, .shadowOffset = { 2, -2 } }, 2, 2, { 0, 0 } },
        { "shadow above left, blurred", { .shadow = true, .shadowOffset = { -2, 3 }, .shadowBlur = 2 }, 4, 5, { 4, 5 } },
        { "outline and shadow", { .outline = true, .outlineWidth = 3, .shadow = true, .shadowOffset = { 2, -2 } }, 6 + 2, 6 + 2, { 3, 3 } },
    };
    for (const Case& c : cases) {
        const eng::TextRaster raster = eng::TextRasterizer::rasterize(font, layout, c.style, "label");
        ASSERT_NE(raster.texture, nullptr) << c.label;
        EXPECT_EQ(raster.texture->getPixelsWide(), boxW + c.extraW) << c.label;
        EXPECT_EQ(raster.texture->getPixelsHigh(), boxH + c.extraH) << c.label;
        EXPECT_EQ(raster.boxOrigin, c.boxOrigin) << c.label;
        // The default text colour is white and must still show over the outline or shadow.
        EXPECT_GT(opaquePixels(*raster.texture, eng::Color4B::WHITE), 0) << c.label;
    }
    const eng::TextRaster outlined = eng::TextRasterizer::rasterize(font, layout, cases[1].style);
    EXPECT_GT(opaquePixels(*outlined.texture, red), 0);
    // Empty text yields no texture, so callers have to expect null.
    EXPECT_EQ(eng::TextRasterizer::rasterize(font, TextLayout::layout(font, ""), {}).texture, nullptr);
}

// The glyphs are 'A' (65), 'V' (86), the space (32) and '?' (63), with a kerning of -2 between 'A'
// and 'V'. The size is written as -32 and is read as 32.
const char* const kArialFnt = R"(info face="Arial Black" size=-32 bold=0 italic=0 charset="" unicode=1
common lineHeight=36 base=29 scaleW=32 scaleH=32 pages=1 packed=0
page id=0 file="arial_0.png"
chars count=4
char id=65   x=0  y=0  width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0 chnl=15
char id=86   x=10 y=0  width=10 height=12 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15
char id=32   x=0  y=0  width=0  height=0  xoffset=0 yoffset=0 xadvance=5  page=0 chnl=15
char id=63   x=20 y=0  width=8  height=12 xoffset=0 yoffset=2 xadvance=9  page=0 chnl=15
kernings count=1
kerning first=65 second=86 amount=-2
)";

// Converting a floating-point number to an int that cannot hold it is undefined in C++, so the
// parser has to limit each value first. 1e10 and 1e20 end at the largest int, the character id -7
// becomes 0, and a page of nan becomes 0.
TEST_F(TextTest, BitmapFontNumbersOutOfRangeAreClampedNotCast)
{
    const auto config = eng::BitmapFontConfig::parse("info size=32\ncommon lineHeight=36 base=29 pages=1\n"
                                                     "page id=1e10 file=\"a.png\"\n"
                                                     "char id=-7 x=0 y=0 width=1 height=1 page=nan\n"
                                                     "char id=1e20 x=0 y=0 width=1 height=1 page=-1e10\n"
                                                     "kerning first=-1e30 second=1e30 amount=1\n");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->pages.count(std::numeric_limits<int>::max()), 1u);
    ASSERT_EQ(config->glyphs.count(0), 1u);
    EXPECT_EQ(config->glyphs.at(0).page, 0);
    EXPECT_EQ(config->glyphs.count(static_cast<char32_t>(std::numeric_limits<int>::max())), 1u);
}

TEST_F(TextTest, BitmapFontParsesAndScalesToTheAskedSize)
{
    folder.writeText("fonts/arial.fnt", kArialFnt);
    folder.writePng("fonts/arial_0.png", 32, 32);
    eng::FileUtils::getInstance().setSearchPaths({ "fonts" });

    // Size 0 asks for the font at the size its description gives.
    eng::Font* native = FontCache::getInstance().getBitmapFont("arial.fnt", 0);
    ASSERT_EQ(native->getKind(), eng::Font::Kind::Bitmap);
    const auto& config = static_cast<eng::BitmapFont*>(native)->getConfig();
    EXPECT_EQ(config.nativeSize, 32);
    EXPECT_EQ(config.pages.at(0), "arial_0.png");
    EXPECT_EQ(config.glyphs.size(), 4u);
    EXPECT_EQ(config.glyphs.at(U'A').rect, eng::Rect(0, 0, 10, 12));
    EXPECT_EQ(native->getLineHeight(), 36);

    struct Case {
        float size;
        const char* text;
        float width;
    };
    // Widths add up the advances and the kerning, then scale by the asked size over 32. "AV" is 11
    // + 10 - 2 = 19, and 38 at size 64. In "A V" the space parts the pair, so no kerning applies:
    // 26, halved to 13 at size 16.
    const Case cases[] = {
        { 0, "AV", 11 + 10 - 2 },
        { 64, "AV", (11 + 10 - 2) * 2 },
        { 16, "A V", (11 + 5 + 10) * 0.5f },
        { 32, "A\u2019", 11 + 9 }, // a missing glyph draws as '?'
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FontCache::getInstance().getBitmapFont("arial.fnt", c.size)->measure(c.text), c.width) << c.text;
    EXPECT_EQ(FontCache::getInstance().getBitmapFont("arial.fnt", 64)->getLineHeight(), 72);

    // The image is one line high and as wide as the measured text: 19 by 36.
    const eng::Image line = native->renderLine("AV", eng::Color4B::WHITE);
    EXPECT_EQ(line.getWidth(), 19);
    EXPECT_EQ(line.getHeight(), 36);
    // 'A' covers x 1..10, y 2..13 of the line.
    EXPECT_EQ(line.getPixels()[(5 * 19 + 5) * 4 + 3], 255);
    // Row 20 lies below both glyphs, whose last row is 13, so it has to stay transparent. The
    // index is (row * width + column) * 4, plus 3 for alpha.
    EXPECT_EQ(line.getPixels()[(20 * 19 + 5) * 4 + 3], 0);

    // Bitmap glyphs take an outline too (grown from their alpha).
    eng::TextStyle outlined;
    outlined.outline = true;
    outlined.outlineWidth = 2;
    outlined.outlineColour = { 0, 0, 255, 255 };
    const eng::TextRaster raster = eng::TextRasterizer::rasterize(*native, TextLayout::layout(*native, "AV"), outlined);
    ASSERT_NE(raster.texture, nullptr);
    EXPECT_EQ(raster.texture->getPixelsWide(), 19 + 4);
    const auto& p = raster.texture->getPixels();
    // The outline of 2 shifts everything by 2 and makes the rows 23 wide. 'A' starts at column 1 +
    // 2 = 3, so column 2 is the pixel beside it; row 2 + 5 is the row checked above in the plain
    // line.
    const std::size_t leftOfA = (static_cast<std::size_t>(2 + 5) * 23 + 2) * 4; // one pixel left of 'A', in the outline
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + leftOfA, p.begin() + leftOfA + 4),
        (std::vector<std::uint8_t> { 0, 0, 255, 255 }));
}

TEST_F(TextTest, MissingBitmapFontIsServedByTheFallbackAtTheAskedSize)
{
    eng::LogCapture log;
    // This test writes no arial.fnt, so a TrueType face stands in. It still answers to the name it
    // was asked for, and that name is logged once for both requests.
    eng::Font* font = FontCache::getInstance().getBitmapFont("arial.fnt", 28);
    EXPECT_TRUE(font->isFallback());
    EXPECT_EQ(font->getKind(), eng::Font::Kind::TrueType);
    EXPECT_EQ(font->getFileName(), "arial.fnt");
    EXPECT_EQ(font->getSize(), 28);
    EXPECT_EQ(font, FontCache::getInstance().getBitmapFont("arial.fnt", 28));
    EXPECT_EQ(log.count("arial.fnt"), 1u);
    // Asked at its native size, the stand-in takes the default size and is kept as well.
    eng::Font* native = FontCache::getInstance().getBitmapFont("arial.fnt", 0);
    EXPECT_EQ(native->getSize(), FontCache::kDefaultBitmapSize);
    EXPECT_EQ(native, FontCache::getInstance().getBitmapFont("arial.fnt", 0));
    // A .fnt that does not parse counts as missing.
    folder.writeText("broken.fnt", "not a font");
    // The file is there, but it holds no font description, so finding it is not enough to avoid
    // the fallback.
    EXPECT_TRUE(FontCache::getInstance().getBitmapFont("broken.fnt", 28)->isFallback());
}

} // namespace
