#pragma once

#include "app/DesktopProgram.h"
#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"
#include "engine/services/Services.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace apptest {

// A headless program, started, with its data in a temporary folder.
class ProgramFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The program goes first, while the services it may still use exist; the folder, a member,
        // outlives both.
        program.reset();
        eng::Services::reset();
    }

    // For a fixture running the game's lifecycle: the program stopped, then the
    // game's application object and the services gone, for the next test.
    void endGame()
    {
        if (program)
            program->stop();
        program.reset();
        gameApplicationOwner().reset();
        eng::Services::reset();
    }

    korvel::DesktopOptions headlessOptions() const
    {
        korvel::DesktopOptions options;
        options.headless = true;
        options.frameWidth = frameWidth;
        options.frameHeight = frameHeight;
        options.dataDir = folder.path();
        return options;
    }
    // The demo's hooks around another launch.
    static korvel::AppLifecycle launching(std::function<bool()> launch)
    {
        korvel::AppLifecycle lifecycle = korvel::demoLifecycle();
        lifecycle.launch = std::move(launch);
        return lifecycle;
    }
    // A failed ASSERT here leaves only this method, so the test body still runs on, with `program`
    // set but not started.
    void start(korvel::AppLifecycle lifecycle = korvel::demoLifecycle())
    {
        program = std::make_unique<korvel::DesktopProgram>(
            headlessOptions(), std::move(lifecycle), std::vector<std::string> { "--settings", folder.file("none") });
        std::string error;
        ASSERT_TRUE(program->start(error)) << error;
    }

    int frameWidth { 480 };
    int frameHeight { 320 };
    test::TemporaryFolder folder;
    std::unique_ptr<korvel::DesktopProgram> program;
};

} // namespace apptest
