/*
 * Starts the real game headless through the desktop program and looks at the state it leaves
 * behind. One test checks a first launch on an empty data folder; the other launches twice on the
 * same folder to see which values survive. Each launch ends by stopping the program, dropping the
 * application object and resetting the services, in that order, because these are shared by the
 * whole process and would otherwise reach into the next launch.
 */
#include "app/AppLifecycle.h"
#include "app/DesktopProgram.h"

#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/town/KRHomeScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The real launch through the whole program, headless, on a fresh machine: no
// stored data, no assets, no server.
TEST(GameLifecycleTest, LaunchesHeadlessIntoTheHomeScene)
{
    test::TemporaryFolder folder;
    korvel::DesktopOptions options;
    options.headless = true;
    options.frameWidth = 1024;
    options.frameHeight = 768;
    options.dataDir = folder.path();
    korvel::DesktopProgram program(options, korvel::gameLifecycle(), { "--settings", folder.file("none.conf") });
    // The capture has to exist before the start, or the launch message counted below would be
    // missed.
    eng::LogCapture log;
    std::string error;
    ASSERT_TRUE(program.start(error)) << error;
    for (int i = 0; i < 3; ++i)
        program.runFrame();

    EXPECT_EQ(log.count("korvel_app_init"), 1u);
    EXPECT_NE(eng::Application::getInstance(), nullptr);
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    // The layer is looked up by name among the children of the running scene, which shows that the
    // home screen was really entered.
    EXPECT_NE(running->getChildByName(KRHomeScene::kLayerName), nullptr);
    EXPECT_EQ(eng::Director::getInstance().getWinSize(), eng::Size(1024, 768));
    EXPECT_TRUE(KRGameState::getResetSessionStatus());

    program.stop();
    gameApplicationOwner().reset();
    eng::Services::reset();
}

// A second run on the same machine keeps what the first one stored, except the
// two flags that every launch writes.
TEST(GameLifecycleTest, ARestartKeepsTheStoredDataAndRewritesTheStartFlags)
{
    test::TemporaryFolder folder;
    // Runs one complete launch and calls inside after the first frame, while the game is still up.
    // A failed ASSERT_TRUE leaves only this lambda, not the test around it.
    const auto launchAndThen = [&](const std::function<void()>& inside) {
        korvel::DesktopOptions options;
        options.headless = true;
        options.dataDir = folder.path();
        korvel::DesktopProgram program(options, korvel::gameLifecycle(), { "--settings", folder.file("none.conf") });
        std::string error;
        ASSERT_TRUE(program.start(error)) << error;
        program.runFrame();
        inside();
        program.stop();
        gameApplicationOwner().reset();
        // With the services reset, the second launch has to set up its own over the same data
        // folder.
        eng::Services::reset();
    };

    launchAndThen([] {
        KRGameState::setCoins(42.5f);
        KRGameState::setLadderCountInBag(3);
        KRPlayerProfileData::getInstance()->setPlayerUserName("digger");
        // The run ended in the mine after the home screen had answered its reset.
        KRGameState::setMineExited(true);
        // Both flags are left at the opposite of what a launch writes. The second run can
        // therefore find them changed only if its start has rewritten them; values that were
        // merely kept would fail the checks.
        KRGameState::setResetSessionStatus(false);
    });
    // The first three checks cover values that must outlast the restart, the last two the flags
    // that must not.
    launchAndThen([] {
        EXPECT_FLOAT_EQ(KRGameState::getCoins(), 42.5f);
        EXPECT_EQ(KRGameState::getLadderCountInBag(), 3);
        EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerUserName(), "digger");
        EXPECT_FALSE(KRGameState::isMineExited());
        EXPECT_TRUE(KRGameState::getResetSessionStatus());
    });
}

} // namespace
