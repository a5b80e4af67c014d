/*
 * Checks that korvel_app_init() makes the game application, stores it in the global owner and logs
 * one line, but launches nothing. A second call has to replace the application with the new one
 * already in place while the old one is destroyed; a probe application records the global state
 * from its destructor to show this. Application, director, services and save singletons are shared
 * by the whole process, so the fixture clears them around each test.
 */
#include "game/core/AppInit.h"

#include "game/core/GameApplication.h"
#include "game/core/MINESaveManage.h"
#include "game/core/MineStart.h"

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "tests/support/AssetFolder.h"

#include <gtest/gtest.h>

namespace {

// Notes, while it is torn down, which application is current and which one
// the owner holds.
struct ProbeApplication : GameApplication {
    struct Seen {
        bool destroyed { false };
        eng::Application* current { nullptr };
        GameApplication* owned { nullptr };
    };
    // The record belongs to the test and must outlive the probe, since it is read after the probe
    // is gone.
    explicit ProbeApplication(Seen& seen)
        : seen(seen)
    {
    }
    ~ProbeApplication() override
    {
        // A derived destructor runs before its base's, so this sees the global state before
        // GameApplication's own teardown changes it.
        seen = { true, eng::Application::getInstance(), gameApplicationOwner().get() };
    }
    Seen& seen;
};

class AppInitTest : public ::testing::Test {
protected:
    AppInitTest()
    {
        eng::Director::getInstance().reset();
        // Gives launch() an empty scene to start with, so no real game screen is needed.
        GameApplication::setFirstSceneFactory([] { return eng::Scene::create(); });
    }
    ~AppInitTest() override
    {
        // The application goes first, while the director and services it may still use exist; the
        // pool is drained last.
        gameApplicationOwner().reset();
        GameApplication::setFirstSceneFactory(nullptr);
        eng::Director::getInstance().reset();
        MineStart::appEnd();
        eng::Services::reset();
        eng::ReleasePool::instance().drain();
    }

    test::AssetFolder folder;
};

TEST_F(AppInitTest, WritesOneMainDebugLineAndOnlyMakesTheApplication)
{
    eng::LogCapture log;
    korvel_app_init(nullptr);

    ASSERT_EQ(log.lines().size(), 1u);
    const eng::LogLine& line = log.lines().front();
    EXPECT_TRUE(line.leveled);
    EXPECT_EQ(line.level, eng::LogLevel::Debug);
    EXPECT_EQ(line.tag, "main");
    EXPECT_EQ(line.text, "korvel_app_init");

    ASSERT_NE(gameApplicationOwner(), nullptr);
    EXPECT_EQ(eng::Application::getInstance(), gameApplicationOwner().get());
    // Neither a view nor the save singletons may exist yet: launching is a separate step for the
    // caller.
    EXPECT_EQ(eng::Director::getInstance().getOpenGLView(), nullptr);
    EXPECT_EQ(MINESaveManage::_currInstance, nullptr);
}

TEST_F(AppInitTest, ASecondCallMakesTheNewObjectBeforeDeletingTheOld)
{
    ProbeApplication::Seen seen;
    gameApplicationOwner() = std::make_unique<ProbeApplication>(seen);
    // Launched so that the save singletons exist; otherwise their absence after the second call
    // would prove nothing.
    gameApplicationOwner()->launch();
    ASSERT_NE(MINESaveManage::_currInstance, nullptr);

    korvel_app_init(nullptr);

    ASSERT_TRUE(seen.destroyed);
    ASSERT_NE(gameApplicationOwner(), nullptr);
    // Both pointers already name the new object while the old one is being destroyed, so neither
    // is null or stale during teardown.
    EXPECT_EQ(seen.owned, gameApplicationOwner().get());
    EXPECT_EQ(seen.current, gameApplicationOwner().get());
    EXPECT_EQ(eng::Application::getInstance(), gameApplicationOwner().get());
    // The old object took the save singletons with it; the new launch makes them again.
    EXPECT_EQ(MINESaveManage::_currInstance, nullptr);
    EXPECT_TRUE(gameApplicationOwner()->launch());
    EXPECT_NE(MINESaveManage::_currInstance, nullptr);
}

} // namespace
