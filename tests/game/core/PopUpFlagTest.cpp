#include "tests/support/game/GameEnvironment.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/PopUpFlag.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class PopUpFlagTest : public test::GameEnvironment {
protected:
    PopUpFlagTest()
    {
        useView({ 960, 640 }, { 960, 640 });
        scene = BaseScene::create();
        director().runWithScene(scene);
        frames(1);
    }
    // A popup shown over the scene, held so that the test may look at it after it goes.
    eng::RefPtr<BaseLayer> show()
    {
        eng::RefPtr<BaseLayer> popup(BaseLayer::create());
        scene->addChild(popup.get());
        return popup;
    }
    static bool raised() { return MineDataManager::getInstance()->isPopUpOpen; }

    BaseScene* scene { nullptr };
};

// Whatever a popup forgets, the flag it was raised for goes down no later than the
// popup goes, and never because something else went.
TEST_F(PopUpFlagTest, APopUpTakesDownOnlyTheFlagItHolds)
{
    struct Case {
        const char* what;
        // Runs with the two popups a and b shown.
        std::function<void(BaseLayer& a, BaseLayer& b)> before;
        bool upAfterALeaves;
        bool upAfterBLeaves;
    };
    const Case cases[] = {
        { "raised for a", [](BaseLayer& a, BaseLayer&) { PopUpFlag::raiseFor(a); }, false, false },
        { "raised for a, lowered at its first touch, raised by the tutorial",
          [](BaseLayer& a, BaseLayer&) {
              PopUpFlag::raiseFor(a);
              PopUpFlag::lower();
              PopUpFlag::raise();
          },
          true, true },
        { "raised for a, then for b", [](BaseLayer& a, BaseLayer& b) {
              PopUpFlag::raiseFor(a);
              PopUpFlag::raiseFor(b);
          },
          true, false },
        { "raised for a, which b replaces", [](BaseLayer& a, BaseLayer& b) {
              PopUpFlag::raiseFor(a);
              PopUpFlag::handOver(a, b);
          },
          true, false },
        { "raised for b; a leaves the flag alone", [](BaseLayer&, BaseLayer& b) { PopUpFlag::raiseFor(b); }, true, false },
        { "never raised", [](BaseLayer&, BaseLayer&) { }, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopUpFlag::lower();
        eng::RefPtr<BaseLayer> a = show();
        eng::RefPtr<BaseLayer> b = show();
        c.before(*a, *b);
        a->removeFromParent();
        EXPECT_EQ(raised(), c.upAfterALeaves);
        EXPECT_EQ(PopUpFlag::isRaised(), raised());
        b->removeFromParent();
        EXPECT_EQ(raised(), c.upAfterBLeaves);
    }
}

// Leaving the running scene takes its popups with it: the next scene starts with the HUD live.
TEST_F(PopUpFlagTest, AScenesPopUpsTakeTheFlagDownWithTheScene)
{
    eng::RefPtr<BaseLayer> popup = show();
    PopUpFlag::raiseFor(*popup);
    director().replaceScene(BaseScene::create());
    frames(1);
    EXPECT_FALSE(raised());
}

// A popup raised for and freed without ever being shown leaves no flag behind, and
// no later popup at the same address can take a flag down by mistake.
TEST_F(PopUpFlagTest, APopUpFreedUnshownTakesItsFlagWithIt)
{
    {
        eng::RefPtr<BaseLayer> unshown(BaseLayer::create());
        PopUpFlag::raiseFor(*unshown);
    }
    frames(1);
    EXPECT_FALSE(raised());
}

} // namespace
