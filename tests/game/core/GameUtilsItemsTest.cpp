/*
 * Pins down the shop catalogue and the functions built on it: records by item id, the three item
 * lists, the mapping from server names and ids, and the counts owned. Records are reference
 * counted, so the tests check ownership as well as content: a record fetched singly belongs to the
 * caller, while one in a list is held by the list. Counts and the token item's name are worked out
 * from stored game state, which the tests write first through KRGameState and then read back
 * through GameUtils.
 */
#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"

#include "tests/game/core/RecordingStore.h"

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The item is a plain int so that a row can hold ids outside the enumeration; the type is what the
// returned record must say, which for those ids is the none item.
struct DetailsRow {
    int item;
    ShopItem type;
    std::string name;
    std::string image;
    int buy;
    int sell;
};

class GameUtilsItemsTest : public ::testing::Test {
protected:
    // Runs after each test body, while the fixture's members still exist.
    void TearDown() override { eng::ReleasePool::instance().drain(); }

    static std::vector<ShopItem> typesOf(const eng::RefVector<ShopItemData>& list)
    {
        std::vector<ShopItem> types;
        for (const ShopItemData* record : list)
            types.push_back(record->itemType);
        return types;
    }

    StoreScope scope;
};

TEST_F(GameUtilsItemsTest, DetailsGiveTheCatalogueRowAndOutOfRangeGivesTheNoneRecord)
{
    // Covers the ids from -1 to 18 and three beyond them. A price of -1 goes with absence from a
    // list: coal and the ores have no buy price and are not in the buying list, and the packs of
    // five have no sell price and are not in the selling list. The reverse does not hold, since
    // the water tower has both prices and is in neither list.
    const DetailsRow rows[] = {
        { -1, SHOP_ITEM_NONE, "", "", -1, -1 },
        { 0, SHOP_ITEM_DRINKING_WATER, "WATER", "Water_Container2.png", 8, 6 },
        { 1, SHOP_ITEM_BREAD, "BREAD", "Food2.png", 8, 1 },
        { 2, SHOP_ITEM_IRON_PICK_1, "IRON PICK x 1", "pickaxe2.png", 20, 25 },
        { 3, SHOP_ITEM_IRON_PICK_5, "IRON PICK x 5", "pickaxe2.png", 225, -1 },
        { 4, SHOP_ITEM_LADDER_1, "LADDER x 1", "ladder2.png", 12, 6 },
        { 5, SHOP_ITEM_LADDER_5, "LADDER x 5", "ladder2.png", 54, -1 },
        { 6, SHOP_ITEM_LANTERN, "LANTERN", "Lantern2.png", 20, 10 },
        { 7, SHOP_ITEM_DYNAMITE, "DYNAMITE", "tnt2.png", 200, 100 },
        { 8, SHOP_ITEM_COAL, "COAL", "Coal.png", -1, 10 },
        { 9, SHOP_ITEM_SILVER_ORE, "SILVER ORE", "SilverOre.png", -1, 20 },
        { 10, SHOP_ITEM_GOLD_ORE, "GOLD ORE", "GoldenOre.png", -1, 30 },
        { 11, SHOP_ITEM_SMALL_BACKPACK, "SMALL BACKPACK", "Open_Bag.png", 100, 50 },
        { 12, SHOP_ITEM_MEDIUM_BACKPACK, "MEDIUM BACKPACK", "Open_Bag.png", 150, 75 },
        { 13, SHOP_ITEM_WATER_TOWER, "WATER TOWER", "Water.png", 1000, 500 },
        { 14, SHOP_ITEM_STORAGE_SHED, "STORAGE SHED", "Storage.png", 1200, 600 },
        { 15, SHOP_ITEM_WATER_LIFT, "WATER LIFT", "Water.png", 2000, 1000 },
        { 16, SHOP_ITEM_WATER, "WATER", "Water.png", 25, 20 },
        { 17, SHOP_ITEM_GLINTERS, "0.00 GLINTERS", "GlinterIcon.png", 25, 20 },
        { 18, SHOP_ITEM_RANDOM_NFT, "Random NFT", "RandomNFT.png", 100, -1 },
        { -2, SHOP_ITEM_NONE, "", "", -1, -1 },
        { 19, SHOP_ITEM_NONE, "", "", -1, -1 },
        { INT_MIN, SHOP_ITEM_NONE, "", "", -1, -1 },
    };
    for (const DetailsRow& row : rows) {
        SCOPED_TRACE(row.item);
        // Unknown ids also give a real record, so callers can read it without a null check. It
        // comes with one reference that the caller must release.
        ShopItemData* record = GameUtils::getShopItemDetails(static_cast<ShopItem>(row.item));
        EXPECT_EQ(record->getReferenceCount(), 1);
        EXPECT_EQ(record->itemType, row.type);
        EXPECT_EQ(record->name, row.name);
        EXPECT_EQ(record->image, row.image);
        EXPECT_EQ(record->buyPrice, row.buy);
        EXPECT_EQ(record->sellPrice, row.sell);
        EXPECT_EQ(record->serverId, "");
        EXPECT_EQ(record->serverName, "");
        record->release();
    }
}

TEST_F(GameUtilsItemsTest, TheRecordTakesTheBuyPriceBeforeTheSellPrice)
{
    // Both prices are ints, so swapping them would still compile; two different numbers make the
    // order visible.
    ShopItemData* record = new ShopItemData("LANTERN", "Lantern2.png", 20, 10, SHOP_ITEM_LANTERN);
    EXPECT_EQ(record->buyPrice, 20);
    EXPECT_EQ(record->sellPrice, 10);
    EXPECT_EQ(record->itemType, SHOP_ITEM_LANTERN);
    EXPECT_EQ(record->serverId, "");
    EXPECT_EQ(record->serverName, "");
    record->release();
}

TEST_F(GameUtilsItemsTest, TheTokenItemIsNamedFromTheStoredRateAtEachCall)
{
    // 0.125 is exact in binary, so it is a true tie at two decimals, and the expected text takes
    // the even digit: 0.12, not 0.13. Large values get no thousands separator.
    const std::pair<float, std::string> cases[] = { { 1.5f, "1.50 GLINTERS" }, { 0.125f, "0.12 GLINTERS" },
        { 1234.0f, "1234.00 GLINTERS" } };
    for (const auto& [rate, name] : cases) {
        // The rate changes between calls, so a name cached from the first call would fail on the
        // second.
        KRGameState::setCoinToGlinterValue(rate);
        ShopItemData* record = GameUtils::getShopItemDetails(SHOP_ITEM_GLINTERS);
        EXPECT_EQ(record->name, name);
        record->release();
    }
}

TEST_F(GameUtilsItemsTest, TheListBuildersKeepTheirItemsInOrderAndOwnOneReferenceEach)
{
    // Opened before the builders run, because the line count at the end covers all three of them.
    eng::LogCapture log;
    const eng::RefVector<ShopItemData> selling = GameUtils::createSellingShopData();
    const eng::RefVector<ShopItemData> buying = GameUtils::createBuyingShopData();
    const eng::RefVector<ShopItemData> backpack = GameUtils::createBackPackData();
    // Pending releases are carried out first, so the counts below show lasting owners. A builder
    // that kept its own reference after filling the list would leave 2 instead of 1.
    eng::ReleasePool::instance().drain();

    EXPECT_EQ(typesOf(selling),
        (std::vector<ShopItem> { SHOP_ITEM_BREAD, SHOP_ITEM_DRINKING_WATER, SHOP_ITEM_IRON_PICK_1, SHOP_ITEM_LADDER_1,
            SHOP_ITEM_LANTERN, SHOP_ITEM_DYNAMITE, SHOP_ITEM_COAL, SHOP_ITEM_SILVER_ORE, SHOP_ITEM_GOLD_ORE,
            SHOP_ITEM_SMALL_BACKPACK, SHOP_ITEM_MEDIUM_BACKPACK }));
    // Eleven items are kept here, while the log count below is 14, so three candidates are looked
    // at and dropped.
    EXPECT_EQ(typesOf(buying),
        (std::vector<ShopItem> { SHOP_ITEM_BREAD, SHOP_ITEM_DRINKING_WATER, SHOP_ITEM_IRON_PICK_1,
            SHOP_ITEM_IRON_PICK_5, SHOP_ITEM_LADDER_1, SHOP_ITEM_LADDER_5, SHOP_ITEM_LANTERN, SHOP_ITEM_DYNAMITE,
            SHOP_ITEM_SMALL_BACKPACK, SHOP_ITEM_MEDIUM_BACKPACK, SHOP_ITEM_RANDOM_NFT }));
    EXPECT_EQ(typesOf(backpack),
        (std::vector<ShopItem> { SHOP_ITEM_BREAD, SHOP_ITEM_IRON_PICK_1, SHOP_ITEM_LADDER_1, SHOP_ITEM_LANTERN,
            SHOP_ITEM_DYNAMITE, SHOP_ITEM_DRINKING_WATER }));
    for (const auto* list : { &selling, &buying, &backpack }) {
        for (const ShopItemData* record : *list)
            EXPECT_EQ(record->getReferenceCount(), 1);
    }
    // One line per candidate of the buy list, kept or not.
    EXPECT_EQ(log.count("data item Name: "), 14u);
}

TEST_F(GameUtilsItemsTest, ServerNamesMapAfterLowerCasingAndOnlyExactly)
{
    // Two names lead to bread, "food" and "bread", whereas "water" and "drinking_water" are
    // different items. Spaces are neither trimmed nor turned into underscores, so " gold" fails
    // and "random nft" needs its space. Some catalogue items, such as the water tower, have no
    // name that is accepted here.
    const std::pair<std::string, ShopItem> cases[] = {
        { "gold", SHOP_ITEM_GOLD_ORE }, { "water", SHOP_ITEM_WATER }, { "silver", SHOP_ITEM_SILVER_ORE },
        { "coal", SHOP_ITEM_COAL }, { "food", SHOP_ITEM_BREAD }, { "iron_pick_1", SHOP_ITEM_IRON_PICK_1 },
        { "iron_pick_5", SHOP_ITEM_IRON_PICK_5 }, { "ladder_1", SHOP_ITEM_LADDER_1 },
        { "ladder_5", SHOP_ITEM_LADDER_5 }, { "dynamite", SHOP_ITEM_DYNAMITE }, { "lantern", SHOP_ITEM_LANTERN },
        { "small_backpack", SHOP_ITEM_SMALL_BACKPACK }, { "medium_backpack", SHOP_ITEM_MEDIUM_BACKPACK },
        { "bread", SHOP_ITEM_BREAD }, { "drinking_water", SHOP_ITEM_DRINKING_WATER },
        { "glinters", SHOP_ITEM_GLINTERS }, { "random nft", SHOP_ITEM_RANDOM_NFT },
        { "Iron_Pick_1", SHOP_ITEM_IRON_PICK_1 }, { "Random NFT", SHOP_ITEM_RANDOM_NFT },
        { "Small_Backpack", SHOP_ITEM_SMALL_BACKPACK }, { " gold", SHOP_ITEM_NONE }, { "gold ", SHOP_ITEM_NONE },
        { "water tower", SHOP_ITEM_NONE }, { "storage_shed", SHOP_ITEM_NONE }, { "", SHOP_ITEM_NONE },
    };
    for (const auto& [name, item] : cases)
        EXPECT_EQ(GameUtils::getShopItemFromName(name), item) << '"' << name << '"';

    // A fresh capture after the loop, so the line found can come from this one call. It shows the
    // name after lower-casing.
    eng::LogCapture log;
    GameUtils::getShopItemFromName("Iron_Pick_1");
    EXPECT_TRUE(log.contains("name received: iron_pick_1"));
}

TEST_F(GameUtilsItemsTest, ServerNameFromIdTakesTheFirstExactMatch)
{
    // In this list index 1 is the iron pick and index 3 the lantern. Both get the id "a1", so the
    // answer "iron_pick_1" proves that the search stops at the first match. The id is compared
    // with case, unlike the server names above, so "A1" finds nothing.
    eng::RefVector<ShopItemData> items = GameUtils::createBackPackData();
    items.at(1)->serverId = "a1";
    items.at(1)->serverName = "iron_pick_1";
    items.at(3)->serverId = "a1";
    items.at(3)->serverName = "lantern";
    EXPECT_EQ(GameUtils::getShopItemNameFromId("a1", items), "iron_pick_1");
    EXPECT_EQ(GameUtils::getShopItemNameFromId("A1", items), "");
    EXPECT_EQ(GameUtils::getShopItemNameFromId("", eng::RefVector<ShopItemData>()), "");
}

TEST_F(GameUtilsItemsTest, CountsComeFromTheStoredStateWithPicksRoundedUp)
{
    using S = KRGameState;
    // Home and bag get different values, and so do the items among themselves, so a count read
    // from the wrong place shows up as a wrong number.
    S::setWaterContainerCount(1), S::setWaterContainerCountInBag(2);
    S::setBreadCount(3), S::setBreadCountInBag(4);
    // Picks are stored in a finer unit than whole picks: 31 must be reported as 2 and 61 as 3, so
    // a partly used pick still counts as one.
    S::setAxeCount(31), S::setAxeCountInBag(61);
    S::setLadderCount(5), S::setLadderCountInBag(6);
    S::setLanternCount(7), S::setLanternCountInBag(8);
    S::setDynamiteCount(9), S::setDynamiteCountInBag(10);
    S::setCoalCount(11), S::setSilverCount(12), S::setGoldCount(13);
    S::setSmallBackpackCount(14), S::setMediumBackpackCount(15), S::setWaterTowerCount(16);
    S::setStorageShedCount(17), S::setManualLiftCount(18), S::setWaterCount(19);
    S::setGlinter(12.9f);

    // Each row is item, count at home, count in the bag. The single pick and the pack of five
    // share one counter, as do the two ladder items. From coal (8) to the token (17) both
    // functions give the same number, because a single count was stored for each. The random NFT
    // and ids outside the catalogue give 0.
    const std::tuple<int, int, int> cases[] = { { -1, 0, 0 }, { 0, 1, 2 }, { 1, 3, 4 }, { 2, 2, 3 }, { 3, 2, 3 },
        { 4, 5, 6 }, { 5, 5, 6 }, { 6, 7, 8 }, { 7, 9, 10 }, { 8, 11, 11 }, { 9, 12, 12 }, { 10, 13, 13 },
        { 11, 14, 14 }, { 12, 15, 15 }, { 13, 16, 16 }, { 14, 17, 17 }, { 15, 18, 18 }, { 16, 19, 19 },
        { 17, 12, 12 }, { 18, 0, 0 }, { 19, 0, 0 }, { -2, 0, 0 } };
    for (auto [item, owned, inBag] : cases) {
        EXPECT_EQ(GameUtils::getItemCount(static_cast<ShopItem>(item)), owned) << item;
        EXPECT_EQ(GameUtils::getItemCountInBag(static_cast<ShopItem>(item)), inBag) << item;
    }
}

TEST_F(GameUtilsItemsTest, TheTokenCountTruncatesTowardZeroAndStaysInRange)
{
    // Truncation differs from rounding down for negatives: -3.7 gives -3, not -4. Converting a
    // float beyond the int range is undefined in C++, so 1e20 has to be limited before the cast,
    // and the limits INT_MAX and INT_MIN are the expected results.
    const std::pair<float, int> cases[] = { { 12.9f, 12 }, { -3.7f, -3 }, { 0.99f, 0 }, { 1e20f, INT_MAX },
        { -1e20f, INT_MIN } };
    for (auto [balance, count] : cases) {
        KRGameState::setGlinter(balance);
        EXPECT_EQ(GameUtils::getItemCount(SHOP_ITEM_GLINTERS), count) << balance;
    }
}

} // namespace
