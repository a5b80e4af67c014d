/*
 * Runs ResourceSetup::apply on views of chosen frame sizes and reads back what it leaves in the
 * view, the GameUtils flags, the director, FileUtils and the sprite frame cache. One test walks a
 * table of frame ratios; the other puts a single sheet on disk and watches the cache and the log.
 * Much of this state is shared by the whole program, so each test first plants values that apply
 * must overwrite.
 */
#include "game/core/ResourceSetup.h"

#include "game/core/GameUtils.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "tests/support/AssetFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Size;
using Names = std::vector<std::string>;

// After the device folder, as the game's files are laid out.
const Names kSharedFolders { "common", "common/Animations", "common/Buttons", "common/CaravanBackPack",
    "common/Debris", "common/HospitalScene", "common/Hud", "common/Ladder_Animation", "common/LeaderBoard",
    "common/LinkIcons", "common/Login", "common/MapHiredMiner", "common/MapHiredMiner/minersAnimation",
    "common/MineScene", "common/Miscellaneous", "common/Music", "common/PauseSettings", "common/PopUpHeading",
    "common/PopUps", "common/Shop", "common/Sound", "common/StartGame", "common/T_&_C", "common/Tiles",
    "common/ToolBox", "common/Tutorial", "common/TreasureMapHunt", "common/ReferralProgram", "common/gxFlash",
    "common/Miningstreak", "common/NFTLink", "data", "fonts", "levels", "mineLevel", "common/shop" };

// Kept in loading order, because the log check compares sequences. The first entry must stay the
// one sheet that the loading test writes; the other fifteen are expected to be reported missing.
const Names kSheets { "playerwalk.plist", "headHit.plist", "playerDie.plist", "noLightPlayer.plist",
    "playerStoneBreak.plist", "LadderClimb.plist", "playerPickBreak.plist", "minerBriskoFrames.plist",
    "minerTumlowFrames.plist", "minerGorvinFrames.plist", "minerPellamFrames.plist", "minerYarlinFrames.plist",
    "mineIdleBrisko.plist", "mineIdleTumlow.plist", "mineIdleGorvin.plist", "mineIdlePellam.plist" };

// One frame, "walk_1.png", of a sheet whose texture is missing.
const std::string kOneFrameSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict><key>walk_1.png</key><dict>
<key>frame</key><string>{{0,0},{40,50}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{40,50}}</string>
<key>sourceSize</key><string>{40,50}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>walk.png</string></dict></dict></plist>)";

class ResourceSetupTest : public ::testing::Test {
protected:
    ResourceSetupTest() { eng::Director::getInstance().reset(); }
    ~ResourceSetupTest() override
    {
        // No frame is stepped in these tests, so the release pool is drained by hand once the
        // director has been reset. The flags are static and would carry the last case into the
        // next test.
        eng::Director::getInstance().reset();
        eng::ReleasePool::instance().drain();
        GameUtils::ipad = false;
        GameUtils::iphoneUHD = false;
    }

    eng::RefPtr<eng::GLView> viewOfFrame(Size frame)
    {
        // The RefPtr keeps the view alive while a case uses it; the tests hand it to apply and not
        // to the director.
        return eng::RefPtr<eng::GLView>(eng::GLView::createWithFrameSize("test", frame));
    }

    test::AssetFolder folder;
};

TEST_F(ResourceSetupTest, FrameRatioChoosesFlagsFolderAndExactFitDesign)
{
    struct Case {
        Size frame;
        bool ipad;
        bool iphoneUHD;
        std::string folder;
        Size design;
    };
    // The rows sit on both sides of each limit of width over height: 2.0, 1.7, 1.5 and 1.33 belong
    // to the band above, while 1.999, 1.699, 1.499 and 1.329 fall to the next. Below 1.33 the
    // result is that of the 1.7 band again, so 1280x1024, at 1.25, gets 1136x640 with both flags
    // off.
    const Case cases[] = {
        { { 2340, 1080 }, false, true, "iPhoneUHD", { 2436, 1125 } },
        { { 2000, 1000 }, false, true, "iPhoneUHD", { 2436, 1125 } },
        { { 1999, 1000 }, false, false, "iPhoneHD", { 1136, 640 } },
        { { 1920, 1080 }, false, false, "iPhoneHD", { 1136, 640 } },
        { { 1700, 1000 }, false, false, "iPhoneHD", { 1136, 640 } },
        { { 1699, 1000 }, false, false, "iPhoneHD", { 960, 640 } },
        { { 1500, 1000 }, false, false, "iPhoneHD", { 960, 640 } },
        { { 1499, 1000 }, true, false, "iPhoneHD", { 1024, 768 } },
        { { 1024, 768 }, true, false, "iPhoneHD", { 1024, 768 } },
        { { 1330, 1000 }, true, false, "iPhoneHD", { 1024, 768 } },
        { { 1329, 1000 }, false, false, "iPhoneHD", { 1136, 640 } },
        { { 1280, 1024 }, false, false, "iPhoneHD", { 1136, 640 } },
    };
    const eng::LogCapture quiet; // the sheets are missing here
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        // Start from the opposite flags and another scale, so every value is seen written.
        GameUtils::ipad = !c.ipad;
        GameUtils::iphoneUHD = !c.iphoneUHD;
        eng::Director::getInstance().setContentScaleFactor(2.0f);
        eng::RefPtr<eng::GLView> view = viewOfFrame(c.frame);

        ResourceSetup::apply(*view);

        EXPECT_EQ(GameUtils::ipad, c.ipad);
        EXPECT_EQ(GameUtils::iphoneUHD, c.iphoneUHD);
        EXPECT_EQ(view->getDesignResolutionSize(), c.design);
        // Exact fit scales each axis by itself: the 2000x1000 frame shows its 2436x1125 design at
        // about 0.82 across and 0.89 down.
        EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::EXACT_FIT);
        EXPECT_EQ(view->getFrameSize(), c.frame);
        EXPECT_EQ(eng::Director::getInstance().getContentScaleFactor(), 1.0f);
        // The whole list is compared, so apply must replace the paths; if it appended, the second
        // case would still hold the first one's folders.
        Names expected { c.folder };
        expected.insert(expected.end(), kSharedFolders.begin(), kSharedFolders.end());
        EXPECT_EQ(eng::FileUtils::getInstance().getSearchPaths(), expected);
    }
}

TEST_F(ResourceSetupTest, EmptiesTheFrameCacheThenLoadsTheSheetsInOrderThroughTheSearchFolders)
{
    // The first sheet exists in a shared folder; the others are missing and so
    // each is logged once, in the order they are asked for.
    folder.writeText("common/Animations/playerwalk.plist", kOneFrameSheet);
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    eng::RefPtr<eng::GLView> view = viewOfFrame({ 1136, 640 });
    cache.addSpriteFrame(
        eng::SpriteFrame::createWithTexture(eng::Texture::createPlaceholder("stale.png", { 4, 4 })), "stale.png");
    // Without this, the null check after apply could pass merely because the frame never got in.
    ASSERT_NE(cache.findSpriteFrame("stale.png"), nullptr);

    eng::LogCapture log;
    ResourceSetup::apply(*view);

    EXPECT_EQ(cache.findSpriteFrame("stale.png"), nullptr);
    // The sheet lies in common/Animations, so its bare name resolves only if the search paths are
    // set before loading starts. Its frame is registered although walk.png does not exist.
    EXPECT_NE(cache.findSpriteFrame("walk_1.png"), nullptr);
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("playerwalk.plist"));
    Names logged;
    // The outer loop follows the log, so the order of the messages is kept, and a sheet reported
    // twice would appear twice and fail the comparison.
    for (const eng::LogLine& line : log.lines())
        for (const std::string& sheet : kSheets)
            if (line.text.find(sheet) != std::string::npos)
                logged.push_back(sheet);
    EXPECT_EQ(logged, Names(kSheets.begin() + 1, kSheets.end()));
}

} // namespace
