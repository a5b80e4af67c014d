#pragma once

#include "game/core/MinerData.h"
#include "game/core/MinerType.h"
#include "game/core/ShopItem.h"
#include "game/core/ShopItemData.h"
#include "game/core/TileProp.h"
#include "game/core/TileTypeData.h"
#include "game/core/Tile_Type.h"
#include "game/core/TutorialData.h"

#include "engine/base/RefVector.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace eng {
class Animate;
class Animation;
class Node;
} // namespace eng

// Static helpers and the game's fixed catalogues. Server names are matched after
// lower-casing the whole name, then exactly; unknown names give the none value.
// Every lookup by index or id is bounds-checked.
class GameUtils {
public:
    GameUtils() = delete;

    // Item catalogue. The record comes with one reference, which the caller owns.
    static ShopItemData* getShopItemDetails(ShopItem item);
    static eng::RefVector<ShopItemData> createSellingShopData();
    static eng::RefVector<ShopItemData> createBuyingShopData();
    static eng::RefVector<ShopItemData> createBackPackData();
    static ShopItem getShopItemFromName(std::string name);
    static std::string getShopItemNameFromId(std::string id, const eng::RefVector<ShopItemData>& items);
    static int getItemCount(ShopItem item);
    static int getItemCountInBag(ShopItem item);

    // Miner catalogue and tutorial pages. The record comes with one reference,
    // which the caller owns.
    static MinerType getMinerFromName(std::string name);
    static MinerData* getMinerDetails(MinerType type);
    static eng::RefVector<MinerData> createMinerData();
    static TutorialData getTutorialDataForIndex(int index);

    // Tile, prop and tool catalogues.
    static Tile_Type getTileTypeFromName(std::string name);
    static TileProp getTilePropFromName(std::string name);
    static Tile_Type getTileType(std::string id, const std::vector<TileTypeData>& catalogue);
    static TileProp getPropType(std::string id, const std::vector<TileTypeData>& catalogue);
    static std::string getPropIdFromName(std::string name, const std::vector<TileTypeData>& catalogue);
    static std::string getPropId(TileProp prop, const std::vector<TileTypeData>& catalogue);
    static void updatePropCount(TileProp prop, int count);
    static void updateBackPackItemCount(TileProp prop, int count);
    static void updateRewardCount(Tile_Type type, int count);
    static std::string getImageForToolBox(int id);
    static int getToolCount(int id);

    // The entrance of every popup screen: the open sound, then a squash-and-stretch
    // to full size about the node's anchor point. Null does nothing.
    static void popUpAnimation(eng::Node* node);

    // Frame-animation actions for a sprite, each frame shown for delay seconds and
    // the run played loops times; the sprite keeps the last frame. Frames come in
    // ascending number order, numbers never padded; last < first gives no frames.
    // The separate image files "<name>_<n>.png":
    static eng::Animate* PlayAnimationWithSprites(const std::string& name, int first, int last, int loops, float delay);
    static eng::Animate* playDynamiteBlastAnimation(const std::string& name, int first, int last, int loops,
                                                    float delay);
    // The sheet's frames "<prefix><n>.png", after loading the sheet into the cache:
    static eng::Animate* playBlastAnimation(const std::string& sheet, const std::string& prefix, int first, int last,
                                            int loops, float delay);
    static eng::Animate* playHelicopterScene(const std::string& sheet, const std::string& prefix, int first, int last,
                                             int loops, float delay);

    // The frame records behind those actions.
    // From the separate image files "<name>_<n>.png".
    static eng::Animation* animationWithImageFiles(const std::string& name, int first, int last, int loops, float delay);
    // From the cached sprite frames "<prefix><n>.png"; loads nothing, and a frame
    // missing from the cache is left out (and logged once by the cache).
    static eng::Animation* animationWithCachedFrames(const std::string& prefix, int first, int last, int loops,
                                                     float delay);

    // Device-class flags, set once at start-up from the frame's aspect ratio.
    static bool ipad;
    static bool iphoneUHD;

    static float getScaleFactor() { return 1.0f; }

    // Now in UTC, broken down. The record is shared: the next call overwrites it.
    static std::tm* getCurrentTime();
    // Whole seconds since 1970.
    static int64_t getCurrentLongTime();

    // An at sign and, somewhere after the first one, a full stop: nothing more.
    static bool is_email(const std::string& text);
    // Six bytes or more.
    static bool is_password(const std::string& text);
    // The needle counts up to its first NUL; an empty needle is always found.
    static bool findSubstrInString(const std::string& text, const std::string& needle);

    static float clamp(float value, float min, float max);
    static std::string getMessageCode(int code);
    // Every byte through the C locale's lower-casing.
    static std::string toLowerCase(std::string text);
};
