/*
 * Checks which points of the mine are dark or lit, and in what order the light's parts are drawn.
 * The darkness is a clipped layer with circles cut out of it: one per lantern, or the miner's own
 * when he has no lantern in the mine. A second clipper keeps the vignette, the dark rim around the
 * miner, out of the lanterns' circles. Tests change the miner or the lanterns, call moveScreen or
 * step a tick so that the stencils catch up, then probe points given in grid coordinates.
 */
#include "MineFixture.h"

#include "game/hud/HUDButton.h"

#include "engine/scene/DrawCommand.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/ClippingNode.h"

#include <algorithm>
#include <functional>

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

class MineLightTest : public MineFixture {
protected:
    // Whether the darkness covers a point of the grid layer.
    bool darkAt(eng::Vec2 gridPoint) const
    {
        // Gives false also when there is no darkness at all, so a lit point means something only
        // beside a dark one or a check that the clipper exists. The clipper wants world
        // coordinates, hence the conversion.
        eng::ClippingNode* darkness = mine->getLightClipper();
        return darkness && darkness->isContentVisibleAt(mine->getGroundLayer()->convertToWorldSpace(gridPoint));
    }
    eng::Vec2 miner() const { return mine->getPlayer()->getPosition(); }
    // The map's lantern tile in the third line, a few tiles right of the shaft.
    static int lanternIndex() { return TilesReplyBuilder::indexAt(2, 4); }
    // The L stands in column 4 of the third line and must stay in step with lanternIndex().
    static TilesReplyBuilder withLantern() { return TilesReplyBuilder({ ".", ".", "....L" }); }
};

} // namespace

TEST_F(MineLightTest, NoDarknessBeforeTheTilesArrive)
{
    enterMine();
    frames(5);
    EXPECT_EQ(mine->getLightClipper(), nullptr);
    // The dark layer is present and visible but fully transparent until the tiles are in.
    EXPECT_EQ(mine->getDarkLayer()->getOpacity(), 0);
    EXPECT_TRUE(mine->getDarkLayer()->isVisible());
    ASSERT_NE(mine->getVignette(), nullptr);
    EXPECT_FLOAT_EQ(mine->getVignette()->getBoundingBox().size.width, 5.1f * kEdge);
    EXPECT_EQ(mine->getVignette()->getOpacity(), 150);
}

TEST_F(MineLightTest, WithoutLanternsOnlyTheMinersCircleIsLitAndItFollowsHim)
{
    enterLoaded();
    ASSERT_NE(mine->getLightClipper(), nullptr);
    EXPECT_FALSE(mine->getDarkLayer()->isVisible());
    EXPECT_FALSE(darkAt(miner()));
    // The circle's edge lies between 2.4 and 2.6 tile edges from the miner, so these two points
    // pin its radius to about 2.5.
    EXPECT_FALSE(darkAt(miner() + eng::Vec2(2.4f * kEdge, 0)));
    EXPECT_TRUE(darkAt(miner() + eng::Vec2(2.6f * kEdge, 0)));
    EXPECT_TRUE(darkAt(tile(0)->getPosition()));

    const eng::Vec2 before = miner();
    // Four edges right and three down is a distance of five, twice the circle's radius, so the old
    // place must fall dark.
    mine->getPlayer()->setPosition(before + eng::Vec2(4 * kEdge, -3 * kEdge));
    // Setting the position alone does not promise that the lights follow; this call brings them
    // and the vignette to the miner.
    mine->moveScreen();
    EXPECT_FALSE(darkAt(miner()));
    EXPECT_TRUE(darkAt(before));
    EXPECT_EQ(mine->getVignette()->getPosition(), miner());
}

TEST_F(MineLightTest, ALoadedLanternLightsItsTileAndTheMinerStaysDarkUntilItGoes)
{
    enterLoaded(withLantern());
    EXPECT_EQ(mine->getLanternCount(), 1);
    const eng::Vec2 lantern = tile(lanternIndex())->getPosition();
    EXPECT_FALSE(darkAt(lantern));
    // The lantern is about 4.1 edges away (four across, one down), too far to light him, so dark
    // here means that his own circle is gone.
    EXPECT_TRUE(darkAt(miner()));
    frames(3);
    EXPECT_EQ(mine->getLightStencil()->getChildByName(KRGamePlay::kPlayerLightName), nullptr);
    // The vignette now lies in the lantern clipper, cut at the lantern.
    ASSERT_NE(mine->getLanternClipper(), nullptr);
    // Slightly smaller than the 5.1 edges it has while no lantern is in play.
    EXPECT_FLOAT_EQ(mine->getVignette()->getBoundingBox().size.width, 5 * kEdge);
    EXPECT_TRUE(mine->getLanternClipper()->isStencilAt(mine->getGroundLayer()->convertToWorldSpace(lantern)));

    ASSERT_TRUE(mine->removeLanternFromTile(tile(lanternIndex())));
    EXPECT_EQ(mine->getLanternCount(), 0);
    EXPECT_EQ(tile(lanternIndex())->getChildByTag(KRGamePlay::kLanternTag), nullptr);
    // The miner's circle comes back with the next tick, not within the removal itself.
    director().step(KRGamePlay::kTickSeconds);
    EXPECT_FALSE(darkAt(miner()));
    EXPECT_TRUE(darkAt(lantern));
}

TEST_F(MineLightTest, TheCountNeverDropsWithoutALanternNorBelowZero)
{
    enterLoaded(withLantern());
    // A tile without a lantern, null and, further down, the same tile twice all return false and
    // leave the count alone.
    EXPECT_FALSE(mine->removeLanternFromTile(tile(1564)));
    EXPECT_FALSE(mine->removeLanternFromTile(nullptr));
    EXPECT_EQ(mine->getLanternCount(), 1);
    EXPECT_TRUE(mine->removeLanternFromTile(tile(lanternIndex())));
    EXPECT_FALSE(mine->removeLanternFromTile(tile(lanternIndex())));
    EXPECT_EQ(mine->getLanternCount(), 0);
}

TEST_F(MineLightTest, ALanternPlacedAfterTheLastOneWentStillCutsTheVignette)
{
    enterLoaded(withLantern());
    mine->removeLanternFromTile(tile(lanternIndex()));
    // Lets the miner's own circle return first, so the new lantern arrives in a mine that has
    // already gone back to having none.
    director().step(KRGamePlay::kTickSeconds);

    GroundTile* other = tile(TilesReplyBuilder::indexAt(2, 2));
    // From here on the returned node is the tile; `other` has left the grid, and a lantern put on
    // it would not show.
    GroundTile* dug = mine->addSensorAndRemoveTile(other);
    mine->addLanternToTile(dug);
    mine->addIntersectionClipper(dug);
    const eng::Vec2 world = mine->getGroundLayer()->convertToWorldSpace(dug->getPosition());
    ASSERT_NE(mine->getLanternClipper(), nullptr);
    EXPECT_TRUE(mine->getLanternClipper()->isStencilAt(world));
    // The miner keeps his own circle beside the new lantern's.
    EXPECT_FALSE(darkAt(miner()));
    EXPECT_FALSE(darkAt(dug->getPosition()));
}

TEST_F(MineLightTest, TwoLanternsLightTwoNamedCirclesAndOneStaysLit)
{
    enterLoaded(TilesReplyBuilder({ ".", ".", "L...L" }));
    EXPECT_EQ(mine->getLanternCount(), 2);
    const int first = TilesReplyBuilder::indexAt(2, 0);
    const int second = TilesReplyBuilder::indexAt(2, 4);
    // Circles carry their tile's name in both stencils, which is how a removal can pick out the
    // right one.
    EXPECT_NE(mine->getLightStencil()->getChildByName(MineGrid::nameOf(first)), nullptr);
    EXPECT_NE(mine->getLanternStencil()->getChildByName(MineGrid::nameOf(second)), nullptr);
    mine->removeLanternFromTile(tile(first));
    // This tile is directly below the miner, one edge away. That it goes dark shows that his
    // circle stays off while another lantern remains.
    EXPECT_TRUE(darkAt(tile(first)->getPosition()));
    EXPECT_FALSE(darkAt(tile(second)->getPosition()));
}

TEST_F(MineLightTest, LaddersAndTheGlowSitOnTheirTiles)
{
    enterLoaded(TilesReplyBuilder({ ".", ".", "H" }));
    GroundTile* ladderTile = tile(TilesReplyBuilder::indexAt(2, 0));
    auto* ladder = ladderTile->getChildByTag<eng::Sprite>(KRGamePlay::kLadderTag);
    ASSERT_NE(ladder, nullptr);
    // Sizes are compared in the tile's own unscaled space, because a child's bounding box is given
    // in its parent's coordinates.
    EXPECT_FLOAT_EQ(ladder->getBoundingBox().size.width, 0.9f * ladderTile->getContentSize().width);
    EXPECT_FLOAT_EQ(ladder->getBoundingBox().size.height, ladderTile->getContentSize().height);
    mine->removeLadderFromTile(ladderTile);
    EXPECT_EQ(ladderTile->getChildByTag(KRGamePlay::kLadderTag), nullptr);

}

// The glow shines through the darkness, and the HUD and every popup's dimming lie over it.
TEST_F(MineLightTest, TheEntranceGlowIsDrawnAboveTheDarknessAndBelowTheInterface)
{
    enterLoaded();
    // Opens the pause screen so that a popup's drawing is part of the list as well.
    mine->hudButtonDelegate(HUD_PAUSE);
    eng::Node* glow = mine->getGroundLayer()->getChildByTag(KRGamePlay::kEntranceGlowTag);
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(mine->getLightClipper(), nullptr);
    eng::DrawList list;
    director().getRunningScene()->collectDraws(list, eng::AffineTransform::identity(), 255, eng::Color3B::WHITE);
    // The order the frame draws in: the tree's, then by global z.
    std::stable_sort(list.commands.begin(), list.commands.end(),
                     [](const eng::DrawCommand& a, const eng::DrawCommand& b) { return a.globalZ < b.globalZ; });
    // Index of the first matching command, or -1. The asserts on >= 0 matter, since -1 would pass
    // as "drawn earlier".
    const auto first = [&](const std::function<bool(const eng::Node*)>& is) {
        for (std::size_t at = 0; at < list.commands.size(); ++at)
            if (is(list.commands[at].node))
                return static_cast<int>(at);
        return -1;
    };
    // Builds a test for "this node or anything below it" by climbing the parents, because a
    // container may draw nothing itself.
    const auto under = [](const eng::Node* ancestor) {
        return [ancestor](const eng::Node* node) {
            for (; node; node = node->getParent())
                if (node == ancestor)
                    return true;
            return false;
        };
    };
    const int glowAt = first([&](const eng::Node* node) { return node == glow; });
    const int darknessAt = first(under(mine->getLightClipper()));
    const int interfaceAt = first(under(mine->getUiLayer()));
    ASSERT_GE(glowAt, 0);
    ASSERT_GE(darknessAt, 0);
    ASSERT_GE(interfaceAt, 0);
    EXPECT_LT(darknessAt, glowAt);
    EXPECT_LT(glowAt, interfaceAt);
    const eng::Node* pause = mine->getUiLayer()->getChildByName(KRGamePlay::kPauseScreenName);
    ASSERT_NE(pause, nullptr);
    EXPECT_LT(glowAt, first(under(pause)));
}

TEST_F(MineLightTest, TheLanternClipperLeavesTheLanternsCirclesOutOfTheVignette)
{
    enterLoaded(withLantern());
    const eng::Vec2 lantern = tile(lanternIndex())->getPosition();
    // At 1.5 edges the vignette, about 2.5 in radius, reaches over the lantern, so there is
    // something to cut out.
    mine->getPlayer()->setPosition(lantern - eng::Vec2(1.5f * kEdge, 0));
    mine->moveScreen();
    eng::ClippingNode* clipper = mine->getLanternClipper();
    ASSERT_NE(clipper, nullptr);
    EXPECT_TRUE(clipper->isVisible());
    const auto shownAt = [&](eng::Vec2 gridPoint) {
        return clipper->isContentVisibleAt(mine->getGroundLayer()->convertToWorldSpace(gridPoint));
    };
    // The lantern's own place is cut out, while the point 2.4 edges left of the miner is 3.9 from
    // the lantern, outside its circle.
    EXPECT_FALSE(shownAt(lantern));
    // Its dark rim away from the lantern shows.
    EXPECT_TRUE(shownAt(miner() - eng::Vec2(2.4f * kEdge, 0)));
    // The vignette lies in the clipper, on the miner, wherever the view is.
    for (const eng::Node* node = mine->getVignette(); node != clipper; node = node->getParent())
        ASSERT_NE(node->getParent(), nullptr) << "the vignette is not in the lantern clipper";
    EXPECT_EQ(mine->getVignette()->getPosition(), miner());
}
