/*
 * Opens the collected items popup and checks its three cells, their layout and its close button.
 * The counts and the tablet flag are read when the popup is built, so a test sets them first and
 * opens a new popup to see a change. The cross works in two steps: pressing it clears the popup
 * block, and releasing on it closes the popup.
 */
#include "HudPopupFixture.h"

#include "game/hud/KRMinedItems.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"

#include "engine/scene/Director.h"
#include "engine/ui/Label.h"

namespace {

using hudtest::HudPopupFixture;

class KRMinedItemsTest : public HudPopupFixture {
protected:
    // The flag is static and would otherwise carry the tablet layout over into later tests.
    ~KRMinedItemsTest() override { GameUtils::ipad = false; }

    KRMinedItems* openPopup() { return popup = open(KRMinedItems::createScreen()); }
    eng::Node* panel() const { return popup->getChildByTag(TAG_PANEL); }
    // The name and the count a cell shows.
    std::vector<std::string> cell(int tag) const { return shownTexts(panel()->getChildByTag(tag)); }

    KRMinedItems* popup { nullptr };
};

TEST_F(KRMinedItemsTest, TheCellsShowTheStoredCountsAsWholeNumbers)
{
    openPopup();
    EXPECT_EQ(cell(0), (std::vector<std::string> { "Gold", "0" }));
    EXPECT_EQ(cell(1), (std::vector<std::string> { "Silver", "0" }));
    EXPECT_EQ(cell(2), (std::vector<std::string> { "Coal", "0" }));
    // The open popup keeps its old counts, so it makes way for one built from the new values.
    popup->removeFromParent();

    KRGameState::setGoldCount(1234);
    KRGameState::setSilverCount(-7);
    KRGameState::setCoalCount(1);
    openPopup();
    EXPECT_EQ(cell(0), (std::vector<std::string> { "Gold", "1234" }));
    EXPECT_EQ(cell(1), (std::vector<std::string> { "Silver", "-7" }));
    EXPECT_EQ(cell(2), (std::vector<std::string> { "Coal", "1" }));
    EXPECT_TRUE(showsText(panel(), "COLLECTED\nITEMS"));

    // Read once: a later collection does not change the open popup.
    KRGameState::setGoldCount(5);
    frames(2);
    EXPECT_EQ(cell(0)[1], "1234");
}

TEST_F(KRMinedItemsTest, TheCellsStackDownThePanelWhichSitsHigherOnATablet)
{
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(tablet);
        GameUtils::ipad = tablet;
        openPopup();
        EXPECT_FLOAT_EQ(panel()->getPositionY(), (tablet ? 0.5f : 0.45f) * hudtest::kWinHeight);
        EXPECT_FLOAT_EQ(panel()->getBoundingBox().size.height, 0.65f * hudtest::kWinHeight);
        const float height = panel()->getChildByTag(0)->getBoundingBox().size.height;
        EXPECT_FLOAT_EQ(height, 0.15f * panel()->getContentSize().height);
        for (int tag : { 1, 2 }) {
            eng::Node* above = panel()->getChildByTag(tag - 1);
            eng::Node* here = panel()->getChildByTag(tag);
            EXPECT_FLOAT_EQ(here->getPositionX(), above->getPositionX());
            // A step of 1.55 cell heights leaves 0.55 of a height free between cells. With cells
            // of 0.15 that is 0.2325 of the panel height per step.
            EXPECT_FLOAT_EQ(here->getPositionY(), above->getPositionY() - 1.55f * height);
        }
        popup->removeFromParent();
    }
}

TEST_F(KRMinedItemsTest, TheCrossClearsTheBlockAtOnceAndClosesOnlyWhenReleasedOnIt)
{
    openPopup();
    eng::Node* cross = panel()->getChildByTag(TAG_CLOSE);
    ASSERT_NE(cross, nullptr);
    press(cross);
    // Checked between press and release: the block must be gone before the popup is.
    EXPECT_FALSE(popUpOpen());
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 1);
    // Let go off the cross: still open.
    director().getTouchDispatcher().touchEnded(1, { 1, 1 });
    frames(1);
    EXPECT_EQ(popup->getParent(), sceneLayer->ui);

    // Paused first, so the check below shows that closing the popup resumes the game.
    director().pause();
    tap(cross);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(director().isPaused());
}

} // namespace
