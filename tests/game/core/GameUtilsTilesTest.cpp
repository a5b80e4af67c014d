/*
 * Checks how tile and prop names, catalogue ids and tool numbers turn into enum values, stored
 * counts and pictures. The first two tests call GameUtils with plain values and need no store. The
 * last two open a StoreScope, whose recording store logs operations such as set:GoldCount, so a
 * test can compare the exact keys written and not only the resulting values. Bag counts set
 * through KRGameState are what getToolCount reads back, so the two classes are tied together by
 * the stored keys.
 */
#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/ToolBoxItem.h"

#include "tests/game/core/RecordingStore.h"

#include <gtest/gtest.h>

namespace {

using Ops = std::vector<std::string>;

TEST(GameUtilsTilesTest, TileAndPropNamesMapAfterLowerCasing)
{
    // A name that matches nothing becomes TILE_DIRT, and so does an empty one. Spaces are not
    // trimmed: " gold" with its leading blank is dirt, while "GOLD" is gold. "mined" gives
    // TILE_DIRT, not TILE_MINED.
    const std::pair<std::string, Tile_Type> tiles[] = { { "gold", TILE_GOLD }, { "GOLD", TILE_GOLD },
        { "water", TILE_WATER }, { "silver", TILE_SILVER }, { "coal", TILE_COAL }, { "Rock", TILE_ROCK },
        { "collapse", TILE_COLLAPSE }, { "tl_map", TILE_TL_MAP }, { "bl_map", TILE_BL_MAP }, { "m_map", TILE_M_MAP },
        { "TR_Map", TILE_TR_MAP }, { "br_map", TILE_BR_MAP }, { "mined", TILE_DIRT }, { "dirt", TILE_DIRT },
        { "", TILE_DIRT }, { " gold", TILE_DIRT } };
    for (const auto& [name, type] : tiles)
        EXPECT_EQ(GameUtils::getTileTypeFromName(name), type) << '"' << name << '"';

    // Unknown prop names give PROP_NONE, where tiles fall back to dirt. The number is part of the
    // match: "Ladder_1" is a ladder, "ladder_5" is not.
    const std::pair<std::string, TileProp> props[] = { { "iron_pick_1", PROP_IRON_PICK },
        { "Ladder_1", PROP_LADDER }, { "dynamite", PROP_DYNAMITE }, { "LANTERN", PROP_LANTERN }, { "food", PROP_FOOD },
        { "small_backpack", PROP_SMALL_BACKPACK }, { "medium_backpack", PROP_MEDIUM_BACKPACK },
        { "Drinking_Water", PROP_DRINKING_WATER }, { "ladder_5", PROP_NONE }, { "bread", PROP_NONE },
        { "", PROP_NONE } };
    for (const auto& [name, prop] : props)
        EXPECT_EQ(GameUtils::getTilePropFromName(name), prop) << '"' << name << '"';
}

TEST(GameUtilsTilesTest, CatalogueLookupsTakeTheFirstMatchingEntry)
{
    const TileTypeData entry("id-7", "Gold");
    EXPECT_EQ(entry.id, "id-7");
    EXPECT_EQ(entry.name, "Gold");

    // Id t1 appears twice, first as rock and later as gold. The lookup must stop at the first
    // entry, so t1 is TILE_ROCK.
    const std::vector<TileTypeData> catalogue { { "t1", "rock" }, { "t2", "coal" }, { "t1", "gold" },
        { "p1", "Lantern" }, { "p2", "ladder_1" }, { "p3", "Food" }, { "p4", "Drinking_Water" }, { "p5", "Iron_Pick_1" } };
    EXPECT_EQ(GameUtils::getTileType("t1", catalogue), TILE_ROCK);
    EXPECT_EQ(GameUtils::getTileType("t2", catalogue), TILE_COAL);
    // Ids are compared with their case, so T1 does not find t1 and ends as dirt. Only the name
    // found under an id is matched in any case.
    EXPECT_EQ(GameUtils::getTileType("T1", catalogue), TILE_DIRT);
    EXPECT_EQ(GameUtils::getTileType("t1", {}), TILE_DIRT);
    EXPECT_EQ(GameUtils::getPropType("p2", catalogue), PROP_LADDER);
    // t2 is in the catalogue, but its name coal is no prop, so the result is the same PROP_NONE as
    // for an absent id.
    EXPECT_EQ(GameUtils::getPropType("t2", catalogue), PROP_NONE);
    EXPECT_EQ(GameUtils::getPropType("nope", catalogue), PROP_NONE);

    // The reverse lookup compares names with their case. This catalogue spells its ladder
    // "ladder_1", so PROP_LADDER yields an empty id, while the one-entry catalogue at the end of
    // the test spells it "Ladder_1" and yields p9.
    const std::pair<TileProp, std::string> ids[] = { { PROP_LANTERN, "p1" }, { PROP_LADDER, "" }, { PROP_FOOD, "p3" },
        { PROP_DRINKING_WATER, "p4" }, { PROP_IRON_PICK, "" }, { PROP_NONE, "" }, { static_cast<TileProp>(99), "" } };
    for (const auto& [prop, id] : ids)
        EXPECT_EQ(GameUtils::getPropId(prop, catalogue), id) << prop;
    EXPECT_EQ(GameUtils::getPropIdFromName("ladder_1", catalogue), "p2");
    EXPECT_EQ(GameUtils::getPropIdFromName("Ladder_1", catalogue), "");
    EXPECT_EQ(GameUtils::getPropId(PROP_LADDER, { { "p9", "Ladder_1" } }), "p9");
}

TEST(GameUtilsTilesTest, CountSettersWriteOnlyTheirKey)
{
    StoreScope scope;
    // Clears the log, runs one update and returns the log by value, so the clear in the next call
    // cannot alter a result already taken.
    const auto writes = [&](auto update, int value) {
        scope.store->ops.clear();
        update(value);
        return scope.store->ops;
    };
    // The key does not always follow the enum's name: an iron pick is stored under AxeCount and
    // food under Bread.
    const std::pair<TileProp, Ops> home[] = { { PROP_NONE, {} }, { PROP_LANTERN, { "set:LanternCount" } },
        { PROP_LADDER, { "set:LadderCount" } }, { PROP_IRON_PICK, { "set:AxeCount" } },
        { PROP_DYNAMITE, { "set:DynamiteCount" } }, { PROP_FOOD, { "set:Bread" } },
        { PROP_SMALL_BACKPACK, { "set:SmallBackpack" } }, { PROP_MEDIUM_BACKPACK, { "set:MediumBackpack" } },
        { PROP_DRINKING_WATER, { "set:WaterContainer" } } };
    // The init-capture copies prop, since a structured binding cannot be captured by name before
    // C++20.
    for (const auto& [prop, ops] : home)
        EXPECT_EQ(writes([p = prop](int n) { GameUtils::updatePropCount(p, n); }, 3), ops) << prop;

    // Backpacks have no count inside the bag, so updating one must leave the store untouched.
    const std::pair<TileProp, Ops> bag[] = { { PROP_NONE, {} }, { PROP_LANTERN, { "set:LanternCountInBag" } },
        { PROP_LADDER, { "set:LadderCountInBag" } }, { PROP_IRON_PICK, { "set:AxeCountInBag" } },
        { PROP_DYNAMITE, { "set:DynamiteCountInBag" } }, { PROP_FOOD, { "set:BreadCountInBag" } },
        { PROP_SMALL_BACKPACK, {} }, { PROP_MEDIUM_BACKPACK, {} },
        { PROP_DRINKING_WATER, { "set:WaterContainerCountInBag" } } };
    for (const auto& [prop, ops] : bag)
        EXPECT_EQ(writes([p = prop](int n) { GameUtils::updateBackPackItemCount(p, n); }, 3), ops) << prop;

    // Only gold, silver, coal and the five map pieces are rewards with a count. The other tile
    // types must write nothing, not even a zero.
    const std::pair<Tile_Type, Ops> rewards[] = { { TILE_DIRT, {} }, { TILE_WATER, {} }, { TILE_MINED, {} },
        { TILE_GOLD, { "set:GoldCount" } }, { TILE_SILVER, { "set:SilverCount" } }, { TILE_ROCK, {} },
        { TILE_COAL, { "set:CoalCount" } }, { TILE_COLLAPSE, {} }, { TILE_TL_MAP, { "set:TLMapCount" } },
        { TILE_BL_MAP, { "set:BLMapCount" } }, { TILE_M_MAP, { "set:MMapCount" } },
        { TILE_TR_MAP, { "set:TRMapCount" } }, { TILE_BR_MAP, { "set:BRMapCount" } } };
    for (const auto& [type, ops] : rewards)
        EXPECT_EQ(writes([t = type](int n) { GameUtils::updateRewardCount(t, n); }, 3), ops) << type;

    // The bag keeps the pick value as given: 45 comes back as 45 and is not turned into a number
    // of picks.
    GameUtils::updateBackPackItemCount(PROP_IRON_PICK, 45);
    EXPECT_EQ(KRGameState::getAxeCountInBag(), 45);
}

TEST(GameUtilsTilesTest, ToolPicturesAndCountsComeFromTheBackpack)
{
    StoreScope scope;
    using S = KRGameState;
    // For the pickaxe the stored number is hits, not tools. 31 hits at thirty to a pick make
    // getToolCount return 2.
    S::setAxeCountInBag(31);
    S::setDynamiteCountInBag(2);
    S::setLadderCountInBag(3);
    S::setLanternCountInBag(4);
    S::setPulleyCountInBag(5);
    S::setBreadCountInBag(6);
    S::setWaterContainerCountInBag(7);
    // TOOL_TNT shares the dynamite picture but not its count, so it shows 0 although two sticks
    // are in the bag. Ids without a tool give an empty picture name and 0.
    const std::tuple<int, std::string, int> tools[] = { { TOOL_PICK_AXE, "pickaxe2.png", 2 },
        { TOOL_DYNAMITE, "tnt2.png", 2 }, { TOOL_LADDER, "ladder2.png", 3 }, { TOOL_LANTERN, "Lantern2.png", 4 },
        { 105, "", 0 }, { 106, "", 0 }, { TOOL_PULLEY, "Pully2.png", 5 }, { TOOL_TNT, "tnt2.png", 0 },
        { TOOL_BREAD, "Food2.png", 6 }, { TOOL_WATER_CONTAINER, "Water_Container2.png", 7 }, { 100, "", 0 },
        { 111, "", 0 }, { -1, "", 0 } };
    for (const auto& [id, image, count] : tools) {
        EXPECT_EQ(GameUtils::getImageForToolBox(id), image) << id;
        EXPECT_EQ(GameUtils::getToolCount(id), count) << id;
    }
}

} // namespace
