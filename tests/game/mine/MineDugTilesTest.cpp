/*
 * Checks the two index-based stores behind the mine's tiles without building a scene. One lists
 * dug tiles in digging order and searches a block of cells for the earliest dug, and the other
 * keeps tile records and swaps one in place. Both must turn down indexes outside the grid.
 */
#include "game/mine/GroundTile.h"
#include "game/mine/MineDugTiles.h"
#include "game/mine/MineTileRecords.h"

#include "engine/base/ReleasePool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tiles are autoreleased: the pool a frame would drain is drained after each test.
class MineDugTilesTest : public ::testing::Test {
protected:
    void TearDown() override { eng::ReleasePool::instance().drain(); }
};

} // namespace

TEST_F(MineDugTilesTest, EachIndexIsListedOnceInTheOrderItWasDug)
{
    MineDugTiles dug;
    eng::RefPtr<GroundTile> tile(GroundTile::createTile());
    // One tile serves for all indexes, since only the index decides whether an entry is new.
    EXPECT_TRUE(dug.add(500, tile.get()));
    EXPECT_TRUE(dug.add(3, tile.get()));
    EXPECT_FALSE(dug.add(500, tile.get()));
    for (int index : { -1, MineGrid::kTileCount })
        EXPECT_FALSE(dug.add(index, tile.get())) << index;
    EXPECT_EQ(dug.tiles().size(), 2u);
    EXPECT_EQ(dug.orderOf(500), 0);
    EXPECT_EQ(dug.orderOf(3), 1);
    for (int index : { 4, -1, MineGrid::kTileCount })
        EXPECT_EQ(dug.orderOf(index), -1) << index;
}

TEST_F(MineDugTilesTest, TheFirstDugOfTheCellsIsFoundAndTheCellsAreClippedToTheGrid)
{
    MineDugTiles dug;
    eng::RefPtr<GroundTile> tile(GroundTile::createTile());
    // Dug in this order: the row above first, then the corner cell, then its neighbour.
    for (int index : { 69, 0, 1 })
        dug.add(index, tile.get());
    const auto all = [](int) { return true; };
    // Digging order wins over index order: 69, one row up and one column in, was dug before 0 and
    // 1.
    EXPECT_EQ(dug.firstDugIn(-1, 1, -1, 1, all), 69);
    // Clipping leaves only the corner cell 0.
    EXPECT_EQ(dug.firstDugIn(-5, 0, -5, 0, all), 0);
    EXPECT_EQ(dug.firstDugIn(-1, 1, -1, 1, [](int index) { return index != 69; }), 0);
    EXPECT_EQ(dug.firstDugIn(2, 60, 0, 30, all), -1);
    // A range whose end lies before its start holds no cells.
    EXPECT_EQ(dug.firstDugIn(1, 0, 0, 1, all), -1);
    std::vector<int> asked;
    dug.firstDugIn(-100, 100, -100, 100, [&](int index) {
        asked.push_back(index);
        return false;
    });
    // The filter is asked in index order and for dug cells only, unlike the result, which goes by
    // digging order.
    EXPECT_EQ(asked, (std::vector<int> { 0, 1, 69 }));
}

TEST(MineTileRecords, ARecordIsReplacedInThePlaceOfTheFirstOfItsIndex)
{
    MineTileRecords records;
    for (int index : { 7, 9, 7 })
        records.append(GroundTileData::create(index, "unmined", ""));
    // A null or out-of-grid record still takes a place in the list, so later positions stay
    // aligned, but it can never be replaced.
    records.append(nullptr);
    records.append(GroundTileData::create(MineGrid::kTileCount, "unmined", ""));
    eng::RefPtr<GroundTileData> dug = GroundTileData::create(7, "mined", "");
    EXPECT_TRUE(records.replace(dug));
    EXPECT_EQ(records.list().at(0), dug);
    // The second record of index 7 is left as it was.
    EXPECT_EQ(records.list().at(2)->status, "unmined");
    EXPECT_EQ(records.list().at(3), nullptr);
    for (int index : { 8, -1, MineGrid::kTileCount })
        EXPECT_FALSE(records.replace(GroundTileData::create(index, "mined", ""))) << index;
    EXPECT_FALSE(records.replace(nullptr));
    EXPECT_EQ(records.list().size(), 5u);
}
