/*
 * Answers questions about shop items from one fixed table that pairs each item with its name,
 * picture, prices and count functions. Lookups by item go through rowFor, which turns the item's
 * value into a table index. The shop and backpack lists make a fresh record for each candidate
 * item and keep those whose price passes a filter. Counts are not held here: the table's functions
 * read KRGameState at the moment of asking.
 */
#include "game/core/GameUtils.h"

#include "game/core/KRGameState.h"
#include "game/core/NameTable.h"

#include "engine/base/Log.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

using Count = int (*)();

// The stored axe count goes through picksFromHits, so the x 1 and x 5 rows report the same number.
int ownedPicks() { return KRGameState::picksFromHits(KRGameState::getAxeCount()); }
int picksInBag() { return KRGameState::picksFromHits(KRGameState::getAxeCountInBag()); }

// The token balance as a whole count, truncated toward zero; a balance beyond
// the range of int (or not a number) must not reach the conversion.
int glinterCount()
{
    const float balance = std::trunc(KRGameState::getGlinter());
    // NaN compares false with both limits below, so without this test it would reach the cast,
    // where the result is undefined.
    if (std::isnan(balance))
        return 0;
    // INT_MAX has no exact float and rounds up to 2147483648, one more than int can hold, so the
    // test must be >= and not >. The next float below, 2147483520, converts exactly.
    if (balance >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (balance <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(balance);
}

struct ItemRow {
    ShopItem item;
    const char* name;
    const char* image;
    // A price of -1 means no trade in that direction; the list filters keep only prices above
    // zero.
    int buyPrice;
    int sellPrice;
    // Null for items that are not counted, which then read as 0. Where both columns name one
    // function, as for coal, the bag count equals the owned count.
    Count owned;
    Count inBag;
};

constexpr const char* kGlinterNameFormat = "%0.2f GLINTERS";

// Indexed by the item's value + 1.
constexpr ItemRow kItems[] = {
    { SHOP_ITEM_NONE, "", "", -1, -1, nullptr, nullptr },
    { SHOP_ITEM_DRINKING_WATER, "WATER", "Water_Container2.png", 8, 6, &KRGameState::getWaterContainerCount,
        &KRGameState::getWaterContainerCountInBag },
    { SHOP_ITEM_BREAD, "BREAD", "Food2.png", 8, 1, &KRGameState::getBreadCount, &KRGameState::getBreadCountInBag },
    { SHOP_ITEM_IRON_PICK_1, "IRON PICK x 1", "pickaxe2.png", 20, 25, &ownedPicks, &picksInBag },
    { SHOP_ITEM_IRON_PICK_5, "IRON PICK x 5", "pickaxe2.png", 225, -1, &ownedPicks, &picksInBag },
    { SHOP_ITEM_LADDER_1, "LADDER x 1", "ladder2.png", 12, 6, &KRGameState::getLadderCount,
        &KRGameState::getLadderCountInBag },
    { SHOP_ITEM_LADDER_5, "LADDER x 5", "ladder2.png", 54, -1, &KRGameState::getLadderCount,
        &KRGameState::getLadderCountInBag },
    { SHOP_ITEM_LANTERN, "LANTERN", "Lantern2.png", 20, 10, &KRGameState::getLanternCount,
        &KRGameState::getLanternCountInBag },
    { SHOP_ITEM_DYNAMITE, "DYNAMITE", "tnt2.png", 200, 100, &KRGameState::getDynamiteCount,
        &KRGameState::getDynamiteCountInBag },
    { SHOP_ITEM_COAL, "COAL", "Coal.png", -1, 10, &KRGameState::getCoalCount, &KRGameState::getCoalCount },
    { SHOP_ITEM_SILVER_ORE, "SILVER ORE", "SilverOre.png", -1, 20, &KRGameState::getSilverCount,
        &KRGameState::getSilverCount },
    { SHOP_ITEM_GOLD_ORE, "GOLD ORE", "GoldenOre.png", -1, 30, &KRGameState::getGoldCount, &KRGameState::getGoldCount },
    { SHOP_ITEM_SMALL_BACKPACK, "SMALL BACKPACK", "Open_Bag.png", 100, 50, &KRGameState::getSmallBackpackCount,
        &KRGameState::getSmallBackpackCount },
    { SHOP_ITEM_MEDIUM_BACKPACK, "MEDIUM BACKPACK", "Open_Bag.png", 150, 75, &KRGameState::getMediumBackpackCount,
        &KRGameState::getMediumBackpackCount },
    { SHOP_ITEM_WATER_TOWER, "WATER TOWER", "Water.png", 1000, 500, &KRGameState::getWaterTowerCount,
        &KRGameState::getWaterTowerCount },
    { SHOP_ITEM_STORAGE_SHED, "STORAGE SHED", "Storage.png", 1200, 600, &KRGameState::getStorageShedCount,
        &KRGameState::getStorageShedCount },
    { SHOP_ITEM_WATER_LIFT, "WATER LIFT", "Water.png", 2000, 1000, &KRGameState::getManualLiftCount,
        &KRGameState::getManualLiftCount },
    { SHOP_ITEM_WATER, "WATER", "Water.png", 25, 20, &KRGameState::getWaterCount, &KRGameState::getWaterCount },
    { SHOP_ITEM_GLINTERS, kGlinterNameFormat, "GlinterIcon.png", 25, 20, &glinterCount, &glinterCount },
    // The price is in tokens.
    { SHOP_ITEM_RANDOM_NFT, "Random NFT", "RandomNFT.png", 100, -1, nullptr, nullptr },
};

// Checks at compile time that row i holds value i - 1: row 0 is SHOP_ITEM_NONE at -1, row 3 is
// SHOP_ITEM_IRON_PICK_1 at 2. rowFor does not search, so a misplaced row would give another item's
// data.
constexpr bool itemsInValueOrder()
{
    for (std::size_t i = 0; i < std::size(kItems); ++i) {
        if (kItems[i].item != static_cast<int>(i) - 1)
            return false;
    }
    return true;
}
static_assert(itemsInValueOrder());

// A value outside the table, such as -2 or 19, gets the none row: empty name and picture, both
// prices -1, no count functions.
const ItemRow& rowFor(ShopItem item)
{
    const int index = static_cast<int>(item) + 1;
    if (index < 0 || index >= static_cast<int>(std::size(kItems)))
        return kItems[0];
    return kItems[index];
}

// Keys must be lower case, since getShopItemFromName lower-cases its input before the match. They
// differ from the names in kItems: two items are shown there as WATER, but here "water" and
// "drinking_water" tell them apart. "food" and "bread" both give SHOP_ITEM_BREAD.
constexpr NamedValue<ShopItem> kItemNames[] = {
    { "gold", SHOP_ITEM_GOLD_ORE },
    { "water", SHOP_ITEM_WATER },
    { "silver", SHOP_ITEM_SILVER_ORE },
    { "coal", SHOP_ITEM_COAL },
    { "food", SHOP_ITEM_BREAD },
    { "iron_pick_1", SHOP_ITEM_IRON_PICK_1 },
    { "iron_pick_5", SHOP_ITEM_IRON_PICK_5 },
    { "ladder_1", SHOP_ITEM_LADDER_1 },
    { "ladder_5", SHOP_ITEM_LADDER_5 },
    { "dynamite", SHOP_ITEM_DYNAMITE },
    { "lantern", SHOP_ITEM_LANTERN },
    { "small_backpack", SHOP_ITEM_SMALL_BACKPACK },
    { "medium_backpack", SHOP_ITEM_MEDIUM_BACKPACK },
    { "bread", SHOP_ITEM_BREAD },
    { "drinking_water", SHOP_ITEM_DRINKING_WATER },
    { "glinters", SHOP_ITEM_GLINTERS },
    { "random nft", SHOP_ITEM_RANDOM_NFT },
};

std::string glinterName()
{
    const double rate = KRGameState::getCoinToGlinterValue();
    // The first call only measures: a rate of 2.5 gives "2.50 GLINTERS", 13 characters. The second
    // writes those and a NUL, which lands on the string's own terminator, hence size() + 1.
    const int size = std::snprintf(nullptr, 0, kGlinterNameFormat, rate);
    std::string name(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(name.data(), name.size() + 1, kGlinterNameFormat, rate);
    return name;
}

// Bread, drinking water, then the first pick to the medium backpack in value order.
std::vector<ShopItem> shopCandidates()
{
    std::vector<ShopItem> items { SHOP_ITEM_BREAD, SHOP_ITEM_DRINKING_WATER };
    // Needs consecutive values, which the check on kItems enforces; an item numbered inside this
    // range becomes a candidate by itself.
    for (int value = SHOP_ITEM_IRON_PICK_1; value <= SHOP_ITEM_MEDIUM_BACKPACK; ++value)
        items.push_back(static_cast<ShopItem>(value));
    return items;
}

// Each candidate's record is kept by the list or released at once.
template <class Keep>
eng::RefVector<ShopItemData> buildList(const std::vector<ShopItem>& candidates, Keep keep)
{
    eng::RefVector<ShopItemData> list;
    for (ShopItem item : candidates) {
        ShopItemData* record = GameUtils::getShopItemDetails(item);
        if (keep(*record))
            list.pushBack(record);
        // Drops the reference that came with the record; a kept record lives on through the list's
        // own.
        record->release();
    }
    return list;
}

bool sold(const ShopItemData& record) { return record.sellPrice > 0; }
bool bought(const ShopItemData& record) { return record.buyPrice > 0; }

} // namespace

// An item without a row still gives a record, not null, and that record carries SHOP_ITEM_NONE
// instead of the value asked for.
ShopItemData* GameUtils::getShopItemDetails(ShopItem item)
{
    const ItemRow& row = rowFor(item);
    const std::string name = row.item == SHOP_ITEM_GLINTERS ? glinterName() : row.name;
    return new ShopItemData(name, row.image, row.buyPrice, row.sellPrice, row.item);
}

// Of the thirteen candidates the two packs of five drop out, as their sell price is -1; eleven
// remain.
eng::RefVector<ShopItemData> GameUtils::createSellingShopData()
{
    return buildList(shopCandidates(), sold);
}

// Coal and the two ores drop out for lack of a buy price. The NFT lies outside the candidates'
// value range, so it is appended by hand. The log line runs before the filter and names dropped
// items too.
eng::RefVector<ShopItemData> GameUtils::createBuyingShopData()
{
    std::vector<ShopItem> candidates = shopCandidates();
    candidates.push_back(SHOP_ITEM_RANDOM_NFT);
    return buildList(candidates, [](const ShopItemData& record) {
        eng::log("data item Name: %s", record.serverName.c_str());
        return bought(record);
    });
}

// All six have a buy price, so the filter removes none; setting one to -1 in kItems would take
// that item off this list as well.
eng::RefVector<ShopItemData> GameUtils::createBackPackData()
{
    return buildList({ SHOP_ITEM_BREAD, SHOP_ITEM_IRON_PICK_1, SHOP_ITEM_LADDER_1, SHOP_ITEM_LANTERN,
                         SHOP_ITEM_DYNAMITE, SHOP_ITEM_DRINKING_WATER },
        bought);
}

ShopItem GameUtils::getShopItemFromName(std::string name)
{
    const std::string lowered = toLowerCase(std::move(name));
    eng::log("name received: %s", lowered.c_str());
    return valueForName(kItemNames, lowered, SHOP_ITEM_NONE);
}

// Ids are compared exactly, without lower-casing, and the first match wins; no match gives an
// empty string.
std::string GameUtils::getShopItemNameFromId(std::string id, const eng::RefVector<ShopItemData>& items)
{
    for (const ShopItemData* record : items) {
        if (record->serverId == id)
            return record->serverName;
    }
    return {};
}

int GameUtils::getItemCount(ShopItem item)
{
    const Count owned = rowFor(item).owned;
    return owned ? owned() : 0;
}

int GameUtils::getItemCountInBag(ShopItem item)
{
    const Count inBag = rowFor(item).inBag;
    return inBag ? inBag() : 0;
}
