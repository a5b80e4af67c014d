/*
 * Checks how sprite sheets written as plist XML become cached sprite frames, from parsing through
 * texture lookup to use in an animation. Two helpers build the XML text; a test writes it into the
 * fixture's folder, with or without the PNG it names, loads it through the shared cache and asks
 * for frames by name. One test skips the cache and hands XML straight to the parser. Frames come
 * back as raw pointers, so who still holds a reference matters once the cache is emptied and the
 * release pool drained.
 */
#include "engine/assets/Animation.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/ImageSizeRegistry.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "tests/support/AssetFolder.h"

#include <gtest/gtest.h>

namespace {

using eng::Rect;
using eng::Size;
using eng::SpriteFrameCache;
using eng::Vec2;

// Wraps two XML fragments as the frames and metadata dictionaries of a sheet. Both go in verbatim,
// with no escaping, so a caller must pass balanced key and value pairs; an empty fragment leaves
// an empty dictionary, which is still well-formed XML.
std::string plist(const std::string& frames, const std::string& metadata)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)"
        + frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

std::string format2Frame(const std::string& name, const std::string& rect, bool rotated, const std::string& offset,
    const std::string& sourceSize)
{
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>"
        + offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>")
        + "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string><key>sourceSize</key><string>" + sourceSize
        + "</string></dict>";
}

// The first frame is unrotated and its 40 x 50 rect is smaller than its 44 x 56 source, so a
// mix-up of rect and original size shows in a test. The second is rotated and both its sizes are
// 30 x 20.
const std::string kWalkSheet = plist(format2Frame("player_1.png", "{{2,3},{40,50}}", false, "{1,-2}", "{44,56}")
        + format2Frame("player_2.png", "{{44,3},{30,20}}", true, "{0,0}", "{30,20}"),
    "<key>format</key><integer>2</integer><key>textureFileName</key><string>walkSheet.png</string>"
    "<key>size</key><string>{128,64}</string>");

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void TearDown() override { eng::ReleasePool::instance().drain(); }
    test::AssetFolder folder;
};

TEST_F(SpriteFrameCacheTest, SheetLoadsNamesRectsAndItsTextureThenRemoveAllClears)
{
    folder.writeText("sheets/playerwalk.plist", kWalkSheet);
    folder.writePng("sheets/walkSheet.png", 128, 64);
    eng::FileUtils::getInstance().setSearchPaths({ "sheets" });
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();

    EXPECT_EQ(cache.addSpriteFramesWithFile("playerwalk.plist"), 2);
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("playerwalk.plist"));
    eng::SpriteFrame* first = cache.getSpriteFrameByName("player_1.png");
    eng::SpriteFrame* second = cache.getSpriteFrameByName("player_2.png");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getRect(), Rect(2, 3, 40, 50));
    EXPECT_EQ(first->getOffset(), Vec2(1, -2));
    EXPECT_EQ(first->getOriginalSize(), Size(44, 56));
    EXPECT_FALSE(first->isRotated());
    EXPECT_TRUE(second->isRotated());
    // The rect stays 30 x 20 as the plist has it: rotation is only flagged, and width and height
    // are not swapped.
    EXPECT_EQ(second->getRect(), Rect(44, 3, 30, 20));
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_FALSE(first->getTexture()->isPlaceholder());
    EXPECT_EQ(first->getTexture()->getContentSize(), Size(128, 64));
    // A loaded sheet is not parsed again.
    EXPECT_EQ(cache.addSpriteFramesWithFile("playerwalk.plist"), 0);

    // Clearing must also forget that the sheet was loaded; otherwise a later load of the same file
    // would return 0 and leave the cache empty.
    cache.removeSpriteFrames();
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
    EXPECT_EQ(cache.findSpriteFrame("player_1.png"), nullptr);
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("playerwalk.plist"));
}

TEST_F(SpriteFrameCacheTest, EachFormatReadsItsOwnKeys)
{
    struct Case {
        const char* label;
        std::string xml;
        eng::SpriteSheetFrame expected;
    };
    // Format 0 spells out single numbers, formats 1 and 2 use brace strings, and format 3 has key
    // names of its own plus aliases. In the first case an originalWidth of -5 is expected as 5, so
    // the sign is dropped.
    const Case cases[] = {
        { "format 0",
            plist("<key>a.png</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>"
                  "<key>width</key><integer>3</integer><key>height</key><integer>4</integer>"
                  "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
                  "<key>originalWidth</key><integer>-5</integer><key>originalHeight</key><integer>6</integer></dict>",
                "<key>format</key><integer>0</integer>"),
            { "a.png", Rect(1, 2, 3, 4), false, Vec2(0.5f, -1), Size(5, 6), {} } },
        { "format 1 has no rotated key",
            plist("<key>b.png</key><dict><key>frame</key><string>{{7, 8}, {9, 10}}</string>"
                  "<key>offset</key><string>{1,1}</string><key>sourceSize</key><string>{11,12}</string></dict>",
                "<key>format</key><integer>1</integer>"),
            { "b.png", Rect(7, 8, 9, 10), false, Vec2(1, 1), Size(11, 12), {} } },
        { "format 3 with aliases",
            plist("<key>c.png</key><dict><key>aliases</key><array><string>c-alias.png</string></array>"
                  "<key>spriteOffset</key><string>{2,3}</string><key>spriteSize</key><string>{20,30}</string>"
                  "<key>spriteSourceSize</key><string>{24,34}</string>"
                  "<key>textureRect</key><string>{{5,6},{20,30}}</string><key>textureRotated</key><true/></dict>",
                "<key>format</key><integer>3</integer>"),
            { "c.png", Rect(5, 6, 20, 30), true, Vec2(2, 3), Size(24, 34), { "c-alias.png" } } },
        { "format 2 without a source size uses the rect's",
            plist(format2Frame("d.png", "{{0,0},{8,9}}", false, "{0,0}", ""), "<key>format</key><integer>2</integer>"),
            { "d.png", Rect(0, 0, 8, 9), false, Vec2(), Size(8, 9), {} } },
    };
    for (const Case& c : cases) {
        const auto sheet = eng::SpriteSheet::parse(c.xml);
        ASSERT_TRUE(sheet) << c.label;
        ASSERT_EQ(sheet->frames.size(), 1u) << c.label;
        const eng::SpriteSheetFrame& frame = sheet->frames[0];
        EXPECT_EQ(frame.name, c.expected.name) << c.label;
        EXPECT_EQ(frame.rect, c.expected.rect) << c.label;
        EXPECT_EQ(frame.rotated, c.expected.rotated) << c.label;
        EXPECT_EQ(frame.offset, c.expected.offset) << c.label;
        EXPECT_EQ(frame.originalSize, c.expected.originalSize) << c.label;
        EXPECT_EQ(frame.aliases, c.expected.aliases) << c.label;
    }
    // Parsing must fail as a whole, not yield an empty sheet, for broken XML, missing
    // dictionaries, the unknown format 9 and format numbers that do not fit an int. Converting
    // 1e10, -1e10 or nan to a 32-bit int directly is undefined in C++, so the range has to be
    // tested first.
    for (const std::string& bad : { std::string("not xml <"), std::string("<plist><dict/></plist>"),
             plist("", "<key>format</key><integer>9</integer>"), plist("", "<key>format</key><real>1e10</real>"),
             plist("", "<key>format</key><real>-1e10</real>"), plist("", "<key>format</key><real>nan</real>") })
        EXPECT_FALSE(eng::SpriteSheet::parse(bad)) << bad;
}

TEST_F(SpriteFrameCacheTest, MissingSheetLoadsNothingAndIsLoggedOnce)
{
    eng::LogCapture log;
    EXPECT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile("headHit.plist"), 0);
    EXPECT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile("headHit.plist"), 0);
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameCount(), 0u);
    EXPECT_EQ(log.count("headHit.plist"), 1u);
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("headHit1.png"), nullptr);
    eng::ImageSizeRegistry::getInstance().registerSize("headHit1.png", { 90, 120 });
    // Unlike the lookup by name, which gives null, this call makes a frame, and its size is the
    // registered 90 x 120. The two requests for headHit1.png together leave one log line.
    eng::SpriteFrame* standIn = SpriteFrameCache::getInstance().getSpriteFrameOrPlaceholder("headHit1.png");
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->getTexture()->isPlaceholder());
    EXPECT_EQ(standIn->getOriginalSize(), Size(90, 120));
    EXPECT_EQ(log.count("headHit1.png"), 1u);
}

// walkSheet.png is never written here, so the frames load without it. The placeholder stands for
// one frame rather than for the sheet: it is named after the frame, takes the 44 x 56 source size,
// and the rect starts at 0,0 instead of the sheet position 2,3.
TEST_F(SpriteFrameCacheTest, MissingTextureGivesPlaceholderFramesOfTheirOwnSize)
{
    folder.writeText("playerwalk.plist", kWalkSheet);
    eng::LogCapture log;
    EXPECT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile("playerwalk.plist"), 2);
    EXPECT_EQ(log.count("walkSheet.png"), 1u);
    eng::SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName("player_1.png");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->getTexture()->isPlaceholder());
    EXPECT_EQ(frame->getTexture()->getContentSize(), Size(44, 56));
    EXPECT_EQ(frame->getTexture()->getFileName(), "player_1.png");
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 44, 56));
    EXPECT_EQ(frame->getOriginalSize(), Size(44, 56));
}

TEST_F(SpriteFrameCacheTest, TextureDefaultsToThePlistNameAndCanBeNamedByTheCaller)
{
    const std::string noName = plist(format2Frame("e.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"),
        "<key>format</key><integer>2</integer>");
    folder.writeText("fx/Door_Open.plist", noName);
    folder.writePng("fx/Door_Open.png", 16, 16);
    folder.writeText("other.plist", noName);
    folder.writePng("chosen.png", 8, 8);
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();

    cache.addSpriteFramesWithFile("fx/Door_Open.plist");
    EXPECT_EQ(cache.getSpriteFrameByName("e.png")->getTexture()->getContentSize(), Size(16, 16));
    // Both sheets define e.png, so this load replaces the first frame and the texture size goes
    // from 16 x 16 to 8 x 8. The name passed in is used instead of one derived from the plist's
    // own name.
    cache.addSpriteFramesWithFile("other.plist", "chosen.png");
    EXPECT_EQ(cache.getSpriteFrameByName("e.png")->getTexture()->getContentSize(), Size(8, 8));
}

TEST_F(SpriteFrameCacheTest, AnimationKeepsFramesInOrder)
{
    folder.writeText("playerwalk.plist", kWalkSheet);
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile("playerwalk.plist");
    eng::SpriteFrame* one = cache.getSpriteFrameByName("player_1.png");
    eng::SpriteFrame* two = cache.getSpriteFrameByName("player_2.png");

    // The null entry is skipped while the repeated frame is kept, so four entries give three
    // frames and a duration of 3 * 0.03 = 0.09. That is one pass; the 1000 loops do not enter into
    // it.
    eng::RefPtr<eng::Animation> animation = eng::Animation::create({ two, one, nullptr, two }, 0.03f, 1000);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    EXPECT_EQ(animation->getFrames().at(0), two);
    EXPECT_EQ(animation->getFrames().at(1), one);
    EXPECT_EQ(animation->getLoops(), 1000u);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.09f);
    // The animation keeps its frames after the cache lets them go.
    cache.removeSpriteFrames();
    // With the cache emptied and the pool drained, the animation's own references have to keep the
    // frames alive. Entry 0 is player_2, hence 30 x 20.
    eng::ReleasePool::instance().drain();
    EXPECT_EQ(animation->getFrames().at(0)->getOriginalSize(), Size(30, 20));
}

} // namespace
