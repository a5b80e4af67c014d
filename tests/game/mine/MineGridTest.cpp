/*
 * Checks the mine's grid of 68 by 25 tiles: how an index maps to a name and a place, how a dug
 * tile takes over from the old one, and how a list of records is laid over the tiles. Tests that
 * need a scene enter the mine through the fixture and look tiles up by index; the name test needs
 * no scene. Since digging swaps the node, a pointer taken before a dig no longer names the tile in
 * the grid, so the tests look it up again or use the returned node.
 */
#include "MineFixture.h"

#include "game/mine/GroundTileData.h"
#include "game/mine/MineGrid.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/ScrollView.h"

#include <vector>

using namespace minetest;

namespace {

using Records = std::vector<eng::RefPtr<GroundTileData>>;

// Type and prop go in through their setters after creation, so a test spells out just what differs
// from plain unmined-style dirt without a prop. The index is stored in the record but does not
// choose the tile it lands on.
eng::RefPtr<GroundTileData> record(int index, const std::string& status, Tile_Type type = TILE_DIRT,
                                   TileProp prop = PROP_NONE)
{
    eng::RefPtr<GroundTileData> data = GroundTileData::create(index, status, "");
    data->setTileType(type);
    data->setPropType(prop);
    return data;
}

class MineGridTest : public MineFixture {};

} // namespace

TEST(MineGrid, NamesAndIndicesGoBothWays)
{
    EXPECT_EQ(MineGrid::nameOf(1632), "Ground_tile1632");
    EXPECT_EQ(MineGrid::indexOf("Ground_tile1632"), 1632);
    EXPECT_EQ(MineGrid::indexOf("Ground_tile0"), 0);
    // Rejected are the bare prefix, 1700 as one past the last index, a sign, trailing characters,
    // and names of other nodes that may share the layer. The result is nullopt and not 0, because
    // 0 is a real tile.
    for (const char* name : { "Ground_tile", "Ground_tile1700", "Ground_tile-1", "Ground_tile12x", "Ground_tile_grass",
                              "ResourceBag", "" })
        EXPECT_EQ(MineGrid::indexOf(name), std::nullopt) << name;
}

TEST_F(MineGridTest, TilesLieWhereTheirIndexSays)
{
    enterMine();
    ASSERT_NE(mine, nullptr);
    EXPECT_FLOAT_EQ(mine->getTileEdge(), kEdge);
    EXPECT_EQ(mine->getGroundLayer()->getContentSize(), eng::Size(68 * kEdge, 25 * kEdge));
    struct Case {
        int index;
        eng::Vec2 centre;
    };
    // Index = row * 68 + column, with row 0 at the bottom: 1564 = 23 * 68 + 0 lies at column 0,
    // row 23, so its centre is (0.5, 23.5) edges. 1699 = 24 * 68 + 67 is the top right corner.
    for (const Case& c : { Case { 0, { 0.5f * kEdge, 0.5f * kEdge } }, Case { 67, { 67.5f * kEdge, 0.5f * kEdge } },
                           Case { 1564, { 0.5f * kEdge, 23.5f * kEdge } }, Case { 1632, { 0.5f * kEdge, 24.5f * kEdge } },
                           Case { 1699, { 67.5f * kEdge, 24.5f * kEdge } } }) {
        GroundTile* at = tile(c.index);
        ASSERT_NE(at, nullptr) << c.index;
        EXPECT_EQ(at->getPosition(), c.centre) << c.index;
        EXPECT_EQ(at->getName(), MineGrid::nameOf(c.index));
        EXPECT_FLOAT_EQ(at->getBoundingBox().size.width, kEdge) << c.index;
        EXPECT_EQ(at->getParent(), mine->getGroundLayer());
    }
    // The tiles are the grid layer's first children, in index order.
    const auto& children = mine->getGroundLayer()->getChildren();
    EXPECT_EQ(children.at(0), tile(0));
    EXPECT_EQ(children.at(1699), tile(1699));
    EXPECT_EQ(mine->getTileByIndex(-1), nullptr);
    EXPECT_EQ(mine->getTileByIndex(1700), nullptr);
}

TEST_F(MineGridTest, TheViewOpensAtTheGridsTopLeft)
{
    enterMine();
    eng::ScrollView* view = mine->getScrollView();
    const eng::Size inner = view->getInnerContainerSize();
    // Positions count from the bottom left, so the container's top meets the window's top when its
    // y is the window height less its own height.
    EXPECT_EQ(view->getInnerContainerPosition(), eng::Vec2(0, kWinHeight - inner.height));
}

TEST_F(MineGridTest, ReplacementKeepsTheNameAndTheIndex)
{
    enterMine();
    GroundTile* old = tile(700);
    // The dig takes the old node out of the layer; this reference keeps it alive for the parent
    // and position checks below.
    eng::RefPtr<GroundTile> kept(old);
    // Gold is set first so that the dirt type expected of the new tile shows that the old type is
    // not carried over.
    old->setTileType(TILE_GOLD);
    GroundTile* dug = mine->addSensorAndRemoveTile(old);
    ASSERT_NE(dug, nullptr);
    EXPECT_NE(dug, old);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(dug->getName(), "Ground_tile700");
    EXPECT_EQ(tile(700), dug);
    EXPECT_EQ(mine->getGroundLayer()->getChildByName("Ground_tile700"), dug);
    EXPECT_EQ(dug->getTileStatus(), STATUS_MINED);
    EXPECT_EQ(dug->getTileType(), TILE_DIRT);
    EXPECT_EQ(dug->getFileName(), GroundTile::kDugOutImage);
    EXPECT_EQ(dug->getPosition(), old->getPosition());
    EXPECT_FLOAT_EQ(dug->getBoundingBox().size.width, kEdge);
    EXPECT_FLOAT_EQ(dug->getBoundingBox().size.height, kEdge);
}

TEST_F(MineGridTest, RecordsApplyByPositionAndOnlyTheExactMinedStatusDigs)
{
    enterMine();
    Records records;
    records.push_back(record(0, "mined"));
    // Two things are tried at position 1: the capital M must not count as mined, and index 999
    // must not send the record elsewhere.
    records.push_back(record(999, "Mined"));
    records.push_back(record(2, "mined", TILE_ROCK));
    records.push_back(record(3, "unmined", TILE_GOLD));
    // A null entry still takes up its position, so tile 4 is skipped and the next record lands on
    // tile 5.
    records.push_back(nullptr);
    records.push_back(record(5, "mined", TILE_DIRT, PROP_LADDER));
    GroundTile* untouched = tile(4);
    mine->setTilesProperties(records);

    EXPECT_EQ(tile(0)->getFileName(), GroundTile::kDugOutImage);
    // A record leaves a dug dirt tile with the type TILE_MINED, while a bare
    // addSensorAndRemoveTile leaves TILE_DIRT.
    EXPECT_EQ(tile(0)->getTileType(), TILE_MINED);
    // Another case is solid, and the entry's own index plays no part.
    EXPECT_EQ(tile(1)->getTileStatus(), STATUS_UNMINED);
    EXPECT_EQ(tile(1)->getTileData()->index, 999);
    // Dug-out rock keeps its node and its picture.
    EXPECT_EQ(tile(2)->getTileStatus(), STATUS_MINED);
    EXPECT_EQ(tile(2)->getFileName(), GroundTile::kRockImage);
    EXPECT_EQ(tile(3)->getFileName(), "Gold_tile1.png");
    EXPECT_EQ(tile(4), untouched);
    EXPECT_EQ(tile(4)->getTileData(), nullptr);
    EXPECT_NE(tile(5)->getChildByTag(KRGamePlay::kLadderTag), nullptr);
    EXPECT_EQ(tile(5)->getPropType(), PROP_LADDER);
    // Three records say "mined", yet two tiles are listed, which fits the dirt at 0 and 5 with the
    // rock at 2 left out.
    EXPECT_EQ(mine->getMinedTiles().size(), 2u);
}

TEST_F(MineGridTest, ShortAndLongRecordListsTouchOnlyTheGrid)
{
    enterMine();
    mine->setTilesProperties({ record(0, "mined") });
    EXPECT_EQ(tile(0)->getTileStatus(), STATUS_MINED);
    EXPECT_EQ(tile(1)->getTileData(), nullptr);

    Records tooMany;
    // 1705 records for 1700 tiles: the last five have no tile to go to and must not create any.
    for (int index = 0; index < MineGrid::kTileCount + 5; ++index)
        tooMany.push_back(record(index, "unmined", TILE_COAL));
    mine->setTilesProperties(tooMany);
    EXPECT_EQ(tile(1699)->getTileType(), TILE_COAL);
    EXPECT_EQ(mine->getGroundLayer()->getChildByName("Ground_tile1700"), nullptr);
}

TEST_F(MineGridTest, TheStartPutsAnUntaggedLadderOnTheEntranceAndTheMinerBelowIt)
{
    enterMine();
    // With -1 the miner gets the default start: the entrance 1632 is dug and he stands one row
    // lower, at 1632 - 68 = 1564.
    mine->findStartTile(-1);
    GroundTile* entrance = tile(1632);
    EXPECT_EQ(entrance->getTileStatus(), STATUS_MINED);
    ASSERT_EQ(entrance->getChildrenCount(), 1u);
    auto* ladder = dynamic_cast<eng::Sprite*>(entrance->getChildren().front());
    ASSERT_NE(ladder, nullptr);
    // Without a tag, this ladder cannot be found by a search for kLadderTag, unlike one that comes
    // from a record.
    EXPECT_EQ(ladder->getTag(), eng::Node::INVALID_TAG);
    EXPECT_EQ(ladder->getFileName(), "ladder_1.png");
    EXPECT_FLOAT_EQ(ladder->getBoundingBox().size.width, 0.9f * entrance->getContentSize().width);
    EXPECT_EQ(mine->getPlayer()->getPosition(), tile(1564)->getPosition());

    // A real index puts the miner on that very tile, and the rest position moves with him.
    mine->findStartTile(700);
    EXPECT_EQ(mine->getPlayer()->getPosition(), tile(700)->getPosition());
    EXPECT_EQ(mine->getRestPosition(), tile(700)->getPosition());
}

TEST_F(MineGridTest, ABagIsRemovedByItsTileIndex)
{
    test::TilesReplyBuilder reply({ ".", "B" });
    enterLoaded(reply);
    ASSERT_NE(tile(1564)->getChildByName("ResourceBag"), nullptr);
    mine->removeResourceBagFromTIle(1564);
    EXPECT_EQ(tile(1564)->getChildByName("ResourceBag"), nullptr);
    // Removing again, now without a bag, and then from an index outside the grid must both pass
    // without effect.
    mine->removeResourceBagFromTIle(1564);
    mine->removeResourceBagFromTIle(5000);
}

// A tile is replaced once: a rock stays solid when dug, and every later reply that
// names it only takes the new record.
TEST_F(MineGridTest, ARockThatRepliesNameIsReplacedOnceAndListedOnce)
{
    enterLoaded(test::TilesReplyBuilder({ ".", ".R" }));
    const int rock = test::TilesReplyBuilder::indexAt(1, 1);
    const std::size_t dugBefore = mine->getMinedTiles().size();
    // Hands the reply straight to the mine's handler, without a request, so the same answer can be
    // repeated at will.
    const auto name = [&] {
        picojson::value reply;
        picojson::parse(reply, R"({"updatedTiles":[{"status":"mined","itemId":"tile-Rock","index":)"
                                   + std::to_string(rock) + "}]}");
        mine->serverResponseCompletedWithData(REQ_TILE_MINE, reply.get<picojson::object>());
    };
    name();
    // Holding the node keeps its address from being reused, so the pointer comparison below really
    // proves that no second replacement took place.
    eng::RefPtr<GroundTile> dug(tile(rock));
    EXPECT_EQ(dug->getTileStatus(), STATUS_MINED);
    EXPECT_EQ(dug->getFileName(), GroundTile::kRockImage);
    for (int again = 0; again < 3; ++again)
        name();
    EXPECT_EQ(tile(rock), dug.get());
    EXPECT_EQ(mine->getMinedTiles().size(), dugBefore + 1);
    EXPECT_TRUE(tile(rock)->isSolid());
}
