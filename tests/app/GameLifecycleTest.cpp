#include "app/AppLifecycle.h"
#include "app/DesktopProgram.h"

#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"
#include "game/core/KRGameState.h"
#include "game/town/KRHomeScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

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
    eng::LogCapture log;
    std::string error;
    ASSERT_TRUE(program.start(error)) << error;
    for (int i = 0; i < 3; ++i)
        program.runFrame();

    EXPECT_EQ(log.count("korvel_app_init"), 1u);
    EXPECT_NE(eng::Application::getInstance(), nullptr);
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running->getChildByName(KRHomeScene::kLayerName), nullptr);
    EXPECT_EQ(eng::Director::getInstance().getWinSize(), eng::Size(1024, 768));
    EXPECT_TRUE(KRGameState::getResetSessionStatus());

    program.stop();
    gameApplicationOwner().reset();
    eng::Services::reset();
}

} // namespace
