/*
 * Holds simulated fingers on controls and tools while the screen beneath them is torn down, then
 * goes on sending that finger's events. Two parameterised suites and one plain test share the
 * fixture's helpers: enter the mine, give up the extra reference to it, press, remove the screen,
 * move and lift. Positions are worked out before the screen goes, because the nodes may not exist
 * afterwards. Success means that no touch stays active, no tool slot changes and, where the miner
 * dies, the hospital keeps running.
 */
#include "MineFixture.h"

#include "game/mine/KRHospitalScene.h"

#include "game/hud/HUDButton.h"
#include "game/hud/KRHUDLayer.h"
#include "game/hud/KRToolBoxPopup.h"

#include "game/core/KRGameState.h"
#include "game/core/MineDataManager.h"

#include "tests/support/NodeSearch.h"

using namespace minetest;

namespace {

using P = KRToolBoxPopup;

// Fingers held while the screen under them goes away: the mine replaced by the
// hospital, or the tool panel closed by another finger. The mine is not kept
// alive by the test, so that a handler reaching a freed screen shows under the
// sanitizer build.
class MineHeldTouchTest : public MineFixture {
protected:
    KRHUDLayer* hud() const { return mine->getHudLayer(); }
    // After this the mine lives only as long as something in the game holds it, so `mine` must not
    // be used once the hospital has taken over.
    void enterAndLetGo()
    {
        enterLoaded();
        run(0.5f);
        keptMine = nullptr;
    }
    // Takes the dispatcher's method as a pointer, so one helper serves began, moved and ended. The
    // id tells fingers apart, and a frame runs after each event so that its effects settle.
    static void finger(void (eng::TouchDispatcher::*phase)(int, eng::Vec2), int id, eng::Vec2 at)
    {
        (director().getTouchDispatcher().*phase)(id, at);
        frames(1);
    }
    KRToolBoxPopup* openToolPanel()
    {
        eng::Node* button = test::findByTag(hud(), HUD_TOOL_BOX);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and null returned for the caller to assert on.
        EXPECT_NE(button, nullptr);
        if (!button)
            return nullptr;
        finger(&eng::TouchDispatcher::touchBegan, 1, centreOf(button));
        finger(&eng::TouchDispatcher::touchEnded, 1, centreOf(button));
        run(1.0f);
        return hud()->getChildByTag<KRToolBoxPopup>(KRHUDLayer::TAG_TOOL_PANEL_POPUP);
    }
    // The list may hold hidden cells and cells of other kinds, so visibility and name are both
    // checked. Returns null when no tool is on offer.
    static eng::Node* firstOption(KRToolBoxPopup* panel)
    {
        eng::Node* lower = panel->getChildByTag(P::TAG_PANEL)->getChildByTag(P::TAG_LOWER_BOX);
        for (eng::Node* cell : lower->getChildByTag(P::TAG_LIST)->getChildren())
            if (cell->isVisible() && cell->getName() == P::kOptionCellName)
                return cell;
        return nullptr;
    }
    // The miner dies and the hospital replaces the mine, without a transition.
    void dieIntoTheHospital()
    {
        // Health below one starts the death; 2.4 seconds cover the dying and the change of scene.
        hud()->setHealthPercentage(0.5f);
        run(2.4f);
        ASSERT_NE(hospital(), nullptr);
        // The replaced mine may already be freed, so the pointer is cleared and not left dangling.
        mine = nullptr;
    }
    // The cast gives null for any other screen, so this also tells whether the hospital is the one
    // running.
    static KRHospitalScene* hospital()
    {
        eng::Scene* running = director().getRunningScene();
        if (!running || running->getChildren().empty())
            return nullptr;
        return dynamic_cast<KRHospitalScene*>(running->getChildren().at(0));
    }
    // Compared before and after a test: equal lists show that the held tool was not dropped into a
    // slot.
    static std::vector<int> slots()
    {
        return { KRGameState::getFirstToolBoxItem(), KRGameState::getSecondToolBoxItem(),
                 KRGameState::getThirdToolBoxItem() };
    }
};

struct HeldControl {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* what;
    // A control of the mine by name, or else a HUD button by tag.
    const char* name;
    int hudTag;
};

const HeldControl kHeldControls[] {
    { "walkArrow", "left", 0 },
    { "climbArrow", "up", 0 },
    { "hudPauseButton", nullptr, HUD_PAUSE },
};

class MineHeldControlTest : public MineHeldTouchTest, public ::testing::WithParamInterface<HeldControl> {
};

TEST_P(MineHeldControlTest, HeldWhileTheHospitalReplacesTheMineItIsLetGoSafely)
{
    enterAndLetGo();
    const HeldControl& held = GetParam();
    eng::Node* node = held.name ? control(held.name) : test::findByTag(hud(), held.hudTag);
    ASSERT_NE(node, nullptr);
    // Must come before the death, as the node goes away with the mine.
    const eng::Vec2 at = centreOf(node);
    finger(&eng::TouchDispatcher::touchBegan, 1, at);
    dieIntoTheHospital();
    // Removing the mine has to cancel the held touch itself; the finger has not been lifted yet.
    EXPECT_EQ(director().getTouchDispatcher().getActiveTouchCount(), 0u);
    // The real finger is still down, so its later events keep coming and must find no owner.
    finger(&eng::TouchDispatcher::touchMoved, 1, at + eng::Vec2(3, 3));
    finger(&eng::TouchDispatcher::touchEnded, 1, at);
    run(0.5f);
    // The cancel, taken as a release, opened nothing: the hospital runs on, and
    // no popup flag holds its controls.
    EXPECT_NE(hospital(), nullptr);
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
}

INSTANTIATE_TEST_SUITE_P(Controls, MineHeldControlTest, ::testing::ValuesIn(kHeldControls),
                         [](const ::testing::TestParamInfo<HeldControl>& info) { return info.param.what; });

TEST_F(MineHeldTouchTest, AToolHeldInThePanelWhileTheHospitalReplacesTheMineIsLetGoSafely)
{
    enterAndLetGo();
    const std::vector<int> before = slots();
    KRToolBoxPopup* panel = openToolPanel();
    ASSERT_NE(panel, nullptr);
    eng::Node* option = firstOption(panel);
    ASSERT_NE(option, nullptr);
    const eng::Vec2 at = centreOf(option);
    finger(&eng::TouchDispatcher::touchBegan, 1, at);
    // Moving 40 up turns the press into a drag, so the mine goes away in the middle of one.
    finger(&eng::TouchDispatcher::touchMoved, 1, at + eng::Vec2(0, 40));
    dieIntoTheHospital();
    finger(&eng::TouchDispatcher::touchMoved, 1, at + eng::Vec2(0, 80));
    finger(&eng::TouchDispatcher::touchEnded, 1, at + eng::Vec2(0, 80));
    run(0.5f);
    EXPECT_NE(hospital(), nullptr);
    EXPECT_EQ(slots(), before);
}

class MinePanelCloserTest : public MineHeldTouchTest, public ::testing::WithParamInterface<int> {
};

TEST_P(MinePanelCloserTest, AToolDraggedWhileAnotherFingerClosesThePanelIsDroppedWithThePanel)
{
    enterAndLetGo();
    const std::vector<int> before = slots();
    KRToolBoxPopup* panel = openToolPanel();
    ASSERT_NE(panel, nullptr);
    eng::Node* option = firstOption(panel);
    eng::Node* button = test::findByTag(panel, GetParam());
    ASSERT_NE(option, nullptr);
    ASSERT_NE(button, nullptr);
    const eng::Vec2 at = centreOf(option);
    const eng::Vec2 close = centreOf(button);
    // Held by the test because the panel that owns the picture is removed before its visibility is
    // read again.
    eng::RefPtr<eng::Node> optionPicture = option->getChildByName(P::kOptionPictureName);
    finger(&eng::TouchDispatcher::touchBegan, 1, at);
    finger(&eng::TouchDispatcher::touchMoved, 1, at + eng::Vec2(0, 40));
    // A hidden picture in the list is the sign that the drag has really begun; without it the rest
    // would prove nothing.
    ASSERT_FALSE(optionPicture->isVisible());
    // A second id taps the closing button while finger 1 still holds the tool.
    finger(&eng::TouchDispatcher::touchBegan, 2, close);
    finger(&eng::TouchDispatcher::touchEnded, 2, close);
    EXPECT_EQ(hud()->getChildByTag(KRHUDLayer::TAG_TOOL_PANEL_POPUP), nullptr);
    // The drag ended with the panel: its picture is back, and the first finger
    // belongs to nobody any more.
    EXPECT_TRUE(optionPicture->isVisible());
    EXPECT_EQ(director().getTouchDispatcher().getActiveTouchCount(), 0u);
    run(0.1f);
    // Finger 1 moves and lifts over a panel that is gone, and this must not fill a slot.
    finger(&eng::TouchDispatcher::touchMoved, 1, at + eng::Vec2(0, 80));
    finger(&eng::TouchDispatcher::touchEnded, 1, at + eng::Vec2(0, 80));
    run(0.1f);
    EXPECT_EQ(slots(), before);
}

INSTANTIATE_TEST_SUITE_P(Closers, MinePanelCloserTest, ::testing::Values(P::TAG_DONE, P::TAG_CROSS),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == P::TAG_DONE ? std::string("done") : std::string("cross");
                         });

} // namespace
