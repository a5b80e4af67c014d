/*
 * Turns the frame's aspect ratio into one of four fixed device classes and configures the engine
 * from it. apply drives the sequence: it picks the class, publishes its flags through GameUtils,
 * sets the view's design size and the content scale, installs the search order, registers
 * placeholder sizes and finally reloads the sprite frames. The search order has to be in place
 * before the sheets are loaded, because they are named without a folder.
 */
#include "game/core/ResourceSetup.h"

#include "game/core/GameUtils.h"
#include "game/core/PlaceholderSizes.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

#include <array>

namespace {

constexpr ResourceSetup::DeviceClass kWideUHD { "iPhoneUHD", { 2436, 1125 }, false, true };
// Shares its folder with the tablet and the fallback class, so those three differ only in design
// size and the ipad flag.
constexpr ResourceSetup::DeviceClass kPhone { "iPhoneHD", { 960, 640 }, false, false };
constexpr ResourceSetup::DeviceClass kTablet { "iPhoneHD", { 1024, 768 }, true, false };
// Below the tablet ratios, and from 1.7 up to 2.0.
constexpr ResourceSetup::DeviceClass kOther { "iPhoneHD", { 1136, 640 }, false, false };

constexpr float kContentScale = 1.0f;

// Searched after the device folder. "common/shop" is a second folder beside
// "common/Shop" (names are case-sensitive), so it stays.
constexpr std::array kSharedFolders {
    "common",
    "common/Animations",
    "common/Buttons",
    "common/CaravanBackPack",
    "common/Debris",
    "common/HospitalScene",
    "common/Hud",
    "common/Ladder_Animation",
    "common/LeaderBoard",
    "common/LinkIcons",
    "common/Login",
    "common/MapHiredMiner",
    "common/MapHiredMiner/minersAnimation",
    "common/MineScene",
    "common/Miscellaneous",
    "common/Music",
    "common/PauseSettings",
    "common/PopUpHeading",
    "common/PopUps",
    "common/Shop",
    "common/Sound",
    "common/StartGame",
    "common/T_&_C",
    "common/Tiles",
    "common/ToolBox",
    "common/Tutorial",
    "common/TreasureMapHunt",
    "common/ReferralProgram",
    "common/gxFlash",
    "common/Miningstreak",
    "common/NFTLink",
    "data",
    "fonts",
    "levels",
    "mineLevel",
    "common/shop",
};

// Yarlin has no idle sheet.
constexpr std::array kSpriteSheets {
    "playerwalk.plist",
    "headHit.plist",
    "playerDie.plist",
    "noLightPlayer.plist",
    "playerStoneBreak.plist",
    "LadderClimb.plist",
    "playerPickBreak.plist",
    "minerBriskoFrames.plist",
    "minerTumlowFrames.plist",
    "minerGorvinFrames.plist",
    "minerPellamFrames.plist",
    "minerYarlinFrames.plist",
    "mineIdleBrisko.plist",
    "mineIdleTumlow.plist",
    "mineIdleGorvin.plist",
    "mineIdlePellam.plist",
};

} // namespace

// Expects a landscape frame: 960 by 640 gives 1.5 and the phone class, 1024 by 768 gives about
// 1.333 and the tablet, 1136 by 640 gives 1.775 and falls through to kOther. A portrait ratio
// below 1 also ends there.
const ResourceSetup::DeviceClass& ResourceSetup::deviceClassForFrame(eng::Size frame)
{
    // The bounds 2.0 and 1.5 are compared in single precision, 1.33 and 1.7 in
    // double: a ratio of exactly 1.7f is just above 1.7 and so not a phone.
    const float ratio = frame.width / frame.height;
    const double widened = ratio;
    if (ratio >= 2.0f)
        return kWideUHD;
    if (ratio >= 1.5f && widened < 1.7)
        return kPhone;
    // The lower bound of 1.33 lets in 4:3, which is about 1.3333.
    if (widened >= 1.33 && ratio < 1.5f)
        return kTablet;
    return kOther;
}

std::vector<std::string> ResourceSetup::searchFolders(const std::string& deviceFolder)
{
    std::vector<std::string> folders { deviceFolder };
    folders.insert(folders.end(), kSharedFolders.begin(), kSharedFolders.end());
    return folders;
}

// The span views a constant array with static storage, so callers may keep it.
std::span<const char* const> ResourceSetup::spriteSheets()
{
    return kSpriteSheets;
}

void ResourceSetup::apply(eng::GLView& view)
{
    const DeviceClass& device = deviceClassForFrame(view.getFrameSize());
    GameUtils::ipad = device.ipad;
    GameUtils::iphoneUHD = device.iphoneUHD;
    view.setDesignResolutionSize(device.designResolution.width, device.designResolution.height,
                                 eng::ResolutionPolicy::EXACT_FIT);
    eng::Director::getInstance().setContentScaleFactor(kContentScale);
    eng::FileUtils::getInstance().setSearchPaths(searchFolders(device.folder));
    PlaceholderSizes::registerFor(device.designResolution);

    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    // Emptied first, so frames cached by an earlier call do not mix with those found through the
    // new search order.
    cache.removeSpriteFrames();
    for (const char* sheet : kSpriteSheets)
        cache.addSpriteFramesWithFile(sheet);
}
