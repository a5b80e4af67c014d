/*
 * Checks how touches on the grid, the on-screen buttons and the pick's badge act on the mine. A
 * touch falls on a tile near the miner and makes it the selection, the dig target or neither, or
 * collects a bag lying there. Presses go through the named buttons, whose opacity and touch state
 * follow the view, and the mine's own flags decide whether a press does anything. The tests put
 * the miner on a known tile and let him settle first where the result depends on his place.
 */
#include "MineFixture.h"

#include "game/core/KRGameState.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

// The miner stands on the tile of line 2, column 5 (in the view's middle, clear of
// the controls): rock on his left, a ladder tile on his right, a dug-out tile above
// and gold below.
const std::vector<std::string> kAround {
    ".",
    "......",
    "....R.H",
    "#####G#",
};
const int kHere = TilesReplyBuilder::indexAt(2, 5);
const int kLeft = kHere - 1;
const int kRight = kHere + 1;
// Neighbours in a row differ by 1 and rows by 68, with the indexes growing upwards, so the tile
// below has the smaller index.
const int kBelow = kHere - 68;
const int kAbove = kHere + 68;

class MineControlsTest : public MineFixture {
protected:
    // The mine of the map with the miner put on the tile and settled there.
    void standOn(const std::vector<std::string>& map, int index)
    {
        enterLoaded(TilesReplyBuilder(map));
        mine->getPlayer()->setPosition(tile(index)->getPosition());
        run(0.3f);
        ASSERT_EQ(mine->getCurrentTileIndex(), index);
    }
    eng::Button* button(const char* name) const { return dynamic_cast<eng::Button*>(control(name)); }
    // False for an index without a tile too, so it can be asked about a neighbour beyond the grid.
    bool marked(int index) const { return tile(index) && tile(index)->getChildByName("SelectionCircle"); }
};

} // namespace

TEST_F(MineControlsTest, AGridTouchSelectsByTheTileItFallsIn)
{
    standOn(kAround, kHere);
    // -1 stands for none. Selection and dig target exclude each other: a dug-out tile fills the
    // first, a solid one the second, and the circle marks whichever is set.
    struct Case {
        const char* what;
        eng::Vec2 point;
        int selected;
        int digTarget;
        int marked;
    };
    const eng::Vec2 here = tile(kHere)->getPosition();
    const Case cases[] {
        { "outside every candidate", tile(0)->getPosition(), -1, -1, -1 },
        { "the shared edge goes to his own tile", here + eng::Vec2(kEdge / 2, 0), kHere, -1, kHere },
        { "rock is never selected", tile(kLeft)->getPosition(), -1, -1, -1 },
        { "a solid tile is the dig target", tile(kBelow)->getPosition(), -1, kBelow, kBelow },
        { "the dug-out tile above", tile(kAbove)->getPosition(), kAbove, -1, kAbove },
        // Last: it also asks whether to take the ladder back, and the question covers the grid.
        { "a dug-out tile with a ladder", tile(kRight)->getPosition(), kRight, -1, kRight },
    };
    // The touches follow one another in the same mine, so a touch must also clear what the one
    // before it left. The rock touch, for example, comes right after his own tile was selected and
    // has to leave nothing selected or marked.
    for (const Case& c : cases) {
        touchGrid(c.point);
        EXPECT_EQ(mine->getSelectedTileIndex(), c.selected) << c.what;
        EXPECT_EQ(mine->getDigTargetIndex(), c.digTarget) << c.what;
        for (int index : { kHere, kLeft, kRight, kBelow, kAbove })
            EXPECT_EQ(marked(index), index == c.marked) << c.what << " " << index;
    }
    EXPECT_NE(mine->getUiLayer()->getChildByTag(POPUP_CONFIRM), nullptr);
}

TEST_F(MineControlsTest, ADigTargetTakesBackItsHitsUpToFive)
{
    standOn(kAround, kHere);
    // The count kept on the tile is taken over when it is touched: 3 stays 3 and 5 stays 5, but 7
    // is over the limit and starts again at 0.
    for (int hits : { 0, 3, 5, 7 }) {
        tile(kBelow)->setHitCount(hits);
        touchGrid(tile(kBelow)->getPosition());
        EXPECT_EQ(mine->getDigTargetHits(), hits <= 5 ? hits : 0) << hits;
    }
}

TEST_F(MineControlsTest, ABagIsCollectedByItsTouchAndItsReplyShowsTheFinds)
{
    const int bag = TilesReplyBuilder::indexAt(2, 6);
    standOn({ ".", ".", "#####.B", "#######" }, bag - 1);
    // Starting from 1 shows that the reply's count replaces the stored one: the result is 3, not 1
    // + 3 = 4.
    KRGameState::setGoldCount(1);
    touchGrid(tile(bag)->getPosition());
    // Further collecting stays barred from the touch until the reply has come, so a bag is not
    // asked for twice.
    EXPECT_FALSE(mine->isBagCollectAllowed());
    EXPECT_EQ(mine->getSelectedTileIndex(), -1);
    const std::size_t sent = http->requests().size() - 1;
    ASSERT_EQ(requestPath(sent), "/v1/collect-bag");
    EXPECT_EQ(http->requests()[sent].getBody(), "{\"index\":" + std::to_string(bag) + "}");
    EXPECT_TRUE(isBusy());
    answer(sent, R"({"statusCode":200,"rewards":[{"rewardId":"tile-Gold","count":3},{"rewardId":"tile-Coal","count":0}]})");
    EXPECT_EQ(KRGameState::getGoldCount(), 3);
    EXPECT_EQ(tile(bag)->getChildByName("ResourceBag"), nullptr);
    EXPECT_TRUE(mine->isBagCollectAllowed());
    // One banner: gold rose, coal did not.
    EXPECT_NE(mine->getChildByName("Animation"), nullptr);
    // Long enough for a single banner to end; another one queued behind it would still be showing.
    run(2.5f);
    EXPECT_EQ(mine->getChildByName("Animation"), nullptr);
}

TEST_F(MineControlsTest, TheViewsSwitchWhichControlsAnswer)
{
    enterLoaded();
    for (const char* name : { "left", "right", "up", "down", "hammer", "zoomOut" }) {
        EXPECT_EQ(button(name)->getOpacity(), 255) << name;
        EXPECT_TRUE(button(name)->isTouchEnabled()) << name;
    }
    EXPECT_EQ(button("zoomIn")->getOpacity(), 100);
    EXPECT_FALSE(button("zoomIn")->isTouchEnabled());
    press("zoomOut");
    release("zoomOut");
    EXPECT_FALSE(mine->isControlActive());
    EXPECT_FLOAT_EQ(mine->getGroundLayer()->getScale(), 0.5f);
    EXPECT_EQ(button("hammer")->getOpacity(), 100);
    EXPECT_TRUE(button("zoomIn")->isTouchEnabled());
    // The hammer does nothing in the overview.
    KRGameState::setAxeCountInBag(30);
    // Forces the controls on, so that it is the overview which stops the hammer and not the
    // inactive flag. The flag is put back before zooming in, which has to set it by itself.
    mine->setControlActive(true);
    press("hammer");
    EXPECT_FALSE(mine->isHammerHeld());
    mine->setControlActive(false);
    press("zoomIn");
    release("zoomIn");
    EXPECT_TRUE(mine->isControlActive());
    EXPECT_FLOAT_EQ(mine->getGroundLayer()->getScale(), 1.0f);
}

TEST_F(MineControlsTest, TheHammerIsIgnoredBeforeTheTiles)
{
    // Hits are in the bag, so an empty bag cannot be the reason why the hammer does nothing.
    KRGameState::setAxeCountInBag(30);
    enterMine();
    // The button answers touches; the mine itself is not ready before the tiles.
    mine->setControlActive(true);
    ASSERT_TRUE(button("hammer")->isTouchEnabled());
    const auto pressed = [&] {
        press("hammer");
        EXPECT_FALSE(mine->isHammerHeld());
        // Held for a whole second, so that a dig starting with a delay would be heard as well.
        run(1);
        release("hammer");
    };
    pressed();
    EXPECT_EQ(effectPlays(SOUND_BREAK_TILE), 0);
    // Nor after a failed download, on the way out.
    answer(0, R"({"statusCode":400,"msg":"x"})");
    mine->setControlActive(true);
    pressed();
    EXPECT_EQ(effectPlays(SOUND_BREAK_TILE), 0);
}

TEST_F(MineControlsTest, TheBadgeShowsTheHitsLeftOnThePickInUse)
{
    // A pick lasts 30 hits and the badge shows the rest of the current one. 31 hits are one full
    // pick and 1 hit on the next, while 60 shows 30 and not 0, since a whole pick has just come
    // into use.
    for (const auto& [hits, text] : { std::pair { 0, "0" }, { 30, "30" }, { 31, "1" }, { 60, "30" }, { 45, "15" } })
        EXPECT_EQ(KRGamePlay::hitsLeftText(hits), text) << hits;
    KRGameState::setAxeCountInBag(31);
    enterMine();
    auto* label = control("hammer")->getChildByName<eng::Label>("HitCount");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "1");
    EXPECT_EQ(label->getTag(), 121);
    EXPECT_NE(control("hammer")->getChildByTag(122), nullptr);
}

TEST_F(MineControlsTest, AnArrowPressMovesOnAndItsReleaseStops)
{
    enterLoaded(TilesReplyBuilder({ ".", "...." }));
    run(0.2f);
    // A quarter edge above the centre is still inside the tile, which is the one to the right of
    // the start.
    touchGrid(tile(1565)->getPosition() + eng::Vec2(0, kEdge / 4));
    ASSERT_EQ(mine->getSelectedTileIndex(), 1565);
    press("right");
    EXPECT_TRUE(mine->hasMinerMoved());
    EXPECT_EQ(mine->getMovementState(), DIRECTION_RIGHT);
    // Walking off drops the selection along with its mark and gives the tile its full opacity
    // back.
    EXPECT_EQ(mine->getSelectedTileIndex(), -1);
    EXPECT_FALSE(marked(1565));
    EXPECT_EQ(tile(1565)->getOpacity(), 255);
    EXPECT_FALSE(mine->getPlayer()->isFlippedX());
    EXPECT_FALSE(audio->activeEffects().empty());
    run(0.3f);
    release("right");
    EXPECT_EQ(mine->getMovementState(), DIRECTION_IDLE);
    // The walking sound must end with the release, or it would go on playing while the miner
    // stands still.
    EXPECT_TRUE(audio->activeEffects().empty());
    EXPECT_FALSE(mine->isScheduled(KRGamePlay::kMovementKey));
    press("left");
    EXPECT_TRUE(mine->getPlayer()->isFlippedX());
    release("left");
}
