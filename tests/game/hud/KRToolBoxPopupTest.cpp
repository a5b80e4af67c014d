/*
 * Tests the tool box panel that the HUD opens over the mine, where tools are dragged from a lower
 * list onto three slots. open() builds the HUD if there is none, taps its tool box button and
 * waits for the panel to settle; drags are then sent as raw touches between the centres of cells.
 * A drop swaps the two tools and writes the new slot to KRGameState at once, while the HUD's own
 * buttons change only with Done. The cross writes back the slots that were stored when the panel
 * opened.
 */
#include "HudFixture.h"

#include "game/hud/KRToolBoxPopup.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"

#include "engine/ui/Sprite.h"

namespace {

using hudtest::HudFixture;
using P = KRToolBoxPopup;

class KRToolBoxPopupTest : public HudFixture {
protected:
    // The counts are set before any HUD is built and differ from each other, so a label showing
    // the wrong tool's number is noticed.
    KRToolBoxPopupTest()
    {
        KRGameState::setBreadCountInBag(4);
        KRGameState::setDynamiteCountInBag(7);
    }
    // The flag is static and would otherwise carry over into later tests, changing the scale of
    // their dragged picture.
    ~KRToolBoxPopupTest() override { GameUtils::iphoneUHD = false; }

    KRToolBoxPopup* open()
    {
        // A test that needs other stored slots can set them and call makeHud() itself; that HUD is
        // then kept.
        if (!hud)
            makeHud(SCENE_MINE);
        tap(HUD_TOOL_BOX);
        settle();
        return panel();
    }
    // Looked up afresh on each call, so it turns null as soon as the panel is closed. The helpers
    // below need it open.
    KRToolBoxPopup* panel() const { return hud->getChildByTag<KRToolBoxPopup>(KRHUDLayer::TAG_TOOL_PANEL_POPUP); }
    eng::Node* box(int tag) const { return panel()->getChildByTag(P::TAG_PANEL)->getChildByTag(tag); }
    eng::Node* list() const { return box(P::TAG_LOWER_BOX)->getChildByTag(P::TAG_LIST); }
    // Counts hidden cells as well, unlike offered(), and at() throws when the index is past the
    // end.
    eng::Node* option(std::size_t index) const { return list()->getChildren().at(index); }
    // Slots are numbered from 1, and the number is part of the cell's name.
    eng::Node* slotCell(int slot) const
    {
        return box(P::TAG_UPPER_BOX)->getChildByName(P::kSlotCellName + std::to_string(slot));
    }
    // Gives the tool ids in list order. A cell that is not visible still exists but is not on
    // offer.
    std::vector<int> offered() const
    {
        std::vector<int> ids;
        for (eng::Node* cell : list()->getChildren())
            if (cell->isVisible())
                ids.push_back(cell->getTag());
        return ids;
    }
    static std::string count(eng::Node* cell) { return labelText(cell->getChildByName(P::kCountName)); }
    // Returns an empty string for a picture that is missing, hidden or without a texture, so that
    // result means nothing is shown in the cell.
    static std::string pictureOf(eng::Node* cell, const char* name)
    {
        auto* picture = cell->getChildByName<eng::Sprite>(name);
        return picture && picture->isVisible() && picture->getTexture() ? picture->getTexture()->getFileName() : "";
    }
    void drag(eng::Vec2 from, eng::Vec2 to)
    {
        touch(&eng::TouchDispatcher::touchBegan, from);
        // The stop halfway makes it a movement in two steps and not a single jump to the target.
        touch(&eng::TouchDispatcher::touchMoved, (from + to) * 0.5f);
        touch(&eng::TouchDispatcher::touchMoved, to);
        touch(&eng::TouchDispatcher::touchEnded, to);
    }
    eng::Button* hudSlot(const char* name) const
    {
        return hud->getChildByTag(KRHUDLayer::TAG_TOOLS_PANEL)->getChildByName<eng::Button>(name);
    }
};

TEST_F(KRToolBoxPopupTest, TheDefaultSlotsLeavePickBreadAndWaterInTheList)
{
    open();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(offered(), (std::vector<int> { TOOL_PICK_AXE, TOOL_BREAD, TOOL_WATER_CONTAINER }));
    const float width = box(P::TAG_LOWER_BOX)->getContentSize().width;
    // The centres of three equal columns: for a width of 600 they would be 100, 300 and 500.
    const float fractions[] { 1.0f / 6, 0.5f, 5.0f / 6 };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(option(i)->getPosition().x, fractions[i] * width, 1e-3) << i;
        EXPECT_EQ(option(i)->getName(), P::kOptionCellName);
    }
    EXPECT_EQ(count(option(1)), "4");
    EXPECT_EQ(pictureOf(option(1), P::kOptionPictureName), "Food2.png");
    // The tools in the slots are left out of the list, which is why it holds the other three.
    const int slots[] { TOOL_LANTERN, TOOL_DYNAMITE, TOOL_LADDER };
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(slotCell(slot)->getTag(), slots[slot - 1]) << slot;
    EXPECT_EQ(count(slotCell(2)), "7");
}

TEST_F(KRToolBoxPopupTest, DraggingBreadOntoTheSecondSlotStoresItAtOnceAndOffersDynamite)
{
    open();
    // The spot is worked out before the touch starts.
    const eng::Vec2 bread = centreOf(option(1));
    touch(&eng::TouchDispatcher::touchBegan, bread);
    ASSERT_NE(panel()->getDragPicture(), nullptr);
    // While a copy follows the finger, the cell's own picture is hidden, so the tool is not seen
    // twice.
    EXPECT_EQ(pictureOf(option(1), P::kOptionPictureName), "");
    EXPECT_FLOAT_EQ(panel()->getDragPicture()->getScale(), panel()->getPictureScale() * 1.05f);
    touch(&eng::TouchDispatcher::touchMoved, centreOf(slotCell(2)));
    touch(&eng::TouchDispatcher::touchEnded, centreOf(slotCell(2)));

    // Stored by the drop itself, before Done is pressed; the cross relies on its own copy to undo
    // this.
    EXPECT_EQ(KRGameState::getSecondToolBoxItem(), TOOL_BREAD);
    EXPECT_EQ(panel()->getDragPicture(), nullptr);
    EXPECT_EQ(slotCell(2)->getTag(), TOOL_BREAD);
    EXPECT_EQ(count(slotCell(2)), "4");
    EXPECT_EQ(pictureOf(slotCell(2), P::kSlotPictureName), "Food2.png");
    // It is an exchange: dynamite, pushed out of the slot, takes the very place in the list that
    // bread left, and brings its count along.
    EXPECT_EQ(offered(), (std::vector<int> { TOOL_PICK_AXE, TOOL_DYNAMITE, TOOL_WATER_CONTAINER }));
    EXPECT_EQ(count(option(1)), "7");
    EXPECT_EQ(pictureOf(option(1), P::kOptionPictureName), "tnt2.png");
    // The HUD keeps its slots until Done.
    EXPECT_EQ(hudSlot("SecondTool")->getTag(), TOOL_DYNAMITE);
}

TEST_F(KRToolBoxPopupTest, ADropBetweenCellsPutsThePictureBackAndATouchOffTheListIsNotTaken)
{
    open();
    const eng::Rect upper = box(P::TAG_UPPER_BOX)->getBoundingBox();
    // The box's rectangle is in its parent's space, so the parent does the conversion. The point
    // lies 5 units below the lower edge, outside the slots.
    const eng::Vec2 between = box(P::TAG_UPPER_BOX)->getParent()->convertToWorldSpace({ upper.getMidX(), upper.getMinY() - 5 });
    drag(centreOf(option(0)), between);
    EXPECT_EQ(panel()->getDragPicture(), nullptr);
    // The picture shows again in its own cell, since a drop that hits no slot changes nothing.
    EXPECT_EQ(pictureOf(option(0), P::kOptionPictureName), "pickaxe2.png");
    EXPECT_EQ(KRGameState::getFirstToolBoxItem(), TOOL_LANTERN);
    EXPECT_EQ(offered(), (std::vector<int> { TOOL_PICK_AXE, TOOL_BREAD, TOOL_WATER_CONTAINER }));

    // A slot cell is a target but not a source: a touch that begins there lifts no picture.
    touch(&eng::TouchDispatcher::touchBegan, centreOf(slotCell(1)));
    EXPECT_EQ(panel()->getDragPicture(), nullptr);
    touch(&eng::TouchDispatcher::touchEnded, centreOf(slotCell(1)));
}

TEST_F(KRToolBoxPopupTest, TheCrossPutsBackTheSlotsStoredAtOpening)
{
    open();
    drag(centreOf(option(1)), centreOf(slotCell(2)));
    drag(centreOf(option(0)), centreOf(slotCell(3)));
    // Shows that the drop really was stored, so the old values below are restored and not merely
    // left untouched.
    EXPECT_EQ(KRGameState::getThirdToolBoxItem(), TOOL_PICK_AXE);
    tap(find(panel(), P::TAG_CROSS));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(KRGameState::getFirstToolBoxItem(), TOOL_LANTERN);
    EXPECT_EQ(KRGameState::getSecondToolBoxItem(), TOOL_DYNAMITE);
    EXPECT_EQ(KRGameState::getThirdToolBoxItem(), TOOL_LADDER);
    // The HUD's buttons are checked too, because they read the same stored slots that the drops
    // changed for a while.
    EXPECT_EQ(hudSlot("SecondTool")->getTag(), TOOL_DYNAMITE);
    EXPECT_EQ(hudSlot("ThirdTool")->getTag(), TOOL_LADDER);
}

TEST_F(KRToolBoxPopupTest, AfterTheCrossEachHudSlotShowsItsOwnToolsCount)
{
    open();
    drag(centreOf(option(1)), centreOf(slotCell(2)));
    // A refresh while the panel is open reads the slot ids the drop stored.
    hud->updateToolCount();
    tap(find(panel(), P::TAG_CROSS));
    ASSERT_EQ(panel(), nullptr);
    eng::Button* second = hudSlot("SecondTool");
    EXPECT_EQ(second->getTag(), TOOL_DYNAMITE);
    // The refresh above ran while bread was stored for this slot. Had its count stayed, the
    // dynamite button would now show 4 instead of 7.
    EXPECT_EQ(labelText(second->getChildByName(KRHUDLayer::kToolCountName)), "7");
}

TEST_F(KRToolBoxPopupTest, DoneReskinsTheHudAndASlotPressSendsTheNewTool)
{
    open();
    drag(centreOf(option(1)), centreOf(slotCell(2)));
    tap(find(panel(), P::TAG_DONE));
    EXPECT_EQ(panel(), nullptr);
    eng::Button* second = hudSlot("SecondTool");
    EXPECT_EQ(second->getTag(), TOOL_BREAD);
    EXPECT_EQ(second->getNormalTexture()->getFileName(), "Food2.png");
    EXPECT_EQ(labelText(second->getChildByName(KRHUDLayer::kToolCountName)), "4");
    // Emptied so that the list holds only what the following press sends.
    carrier->ids.clear();
    tap(second);
    EXPECT_EQ(carrier->ids, (std::vector<int> { TOOL_BREAD }));
}

TEST_F(KRToolBoxPopupTest, TheDraggedPictureIsLargerOnTheWidestScreens)
{
    // Has to be set before the picture is lifted, as the scale is checked directly after the touch
    // begins: 1.7 times the picture scale instead of 1.05.
    GameUtils::iphoneUHD = true;
    open();
    touch(&eng::TouchDispatcher::touchBegan, centreOf(option(2)));
    ASSERT_NE(panel()->getDragPicture(), nullptr);
    EXPECT_FLOAT_EQ(panel()->getDragPicture()->getScale(), panel()->getPictureScale() * 1.7f);
    EXPECT_EQ(panel()->getDragPicture()->getTag(), TOOL_WATER_CONTAINER);
    // Ends the drag on its own cell, so no touch is left open when the test finishes.
    touch(&eng::TouchDispatcher::touchEnded, centreOf(option(2)));
}

TEST_F(KRToolBoxPopupTest, AStoredSlotOfNoKnownToolGetsAPictureWhenAToolIsDroppedOnIt)
{
    // An id that belongs to no tool, as a stored value might hold. The second slot keeps its
    // default, dynamite.
    KRGameState::setFirstToolBoxItem(999);
    KRGameState::setThirdToolBoxItem(TOOL_PULLEY);
    // Built after the slots are stored, and open() then uses this HUD instead of making another.
    makeHud(SCENE_MINE);
    // For an unknown id the HUD makes no button at all, whereas the panel still has a slot cell,
    // only without a picture.
    EXPECT_EQ(hudSlot("FirstTool"), nullptr);
    open();
    // Pulley is not offered, so the list offers the first three others.
    EXPECT_EQ(offered(), (std::vector<int> { TOOL_PICK_AXE, TOOL_LADDER, TOOL_LANTERN }));
    EXPECT_EQ(pictureOf(slotCell(1), P::kSlotPictureName), "");
    EXPECT_EQ(pictureOf(slotCell(3), P::kSlotPictureName), "Pully2.png");

    drag(centreOf(option(0)), centreOf(slotCell(1)));
    EXPECT_EQ(KRGameState::getFirstToolBoxItem(), TOOL_PICK_AXE);
    // The cell had no picture to exchange, so the drop must give it one and not just swap the
    // texture of an existing sprite.
    EXPECT_EQ(pictureOf(slotCell(1), P::kSlotPictureName), "pickaxe2.png");
    EXPECT_EQ(count(slotCell(1)), "0");
    // The unknown id went to the list, where it is not offered.
    EXPECT_EQ(offered(), (std::vector<int> { TOOL_LADDER, TOOL_LANTERN }));

    tap(find(panel(), P::TAG_DONE));
    // Done has to create this button, since there was none to give a new look to.
    ASSERT_NE(hudSlot("FirstTool"), nullptr);
    EXPECT_EQ(hudSlot("FirstTool")->getTag(), TOOL_PICK_AXE);
}

} // namespace
