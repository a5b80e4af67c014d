/*
 * Runs the desktop program twice over one data folder: a short first run leaves a token and some
 * coins, and a second run plays a script from the home screen through the story. The test then
 * compares the server's recorded requests, the game state and the final scene with what a new game
 * should produce. The first program must be fully stopped and destroyed before the second is
 * built, since both use the same process-wide application and services.
 */
#include "app/AppLifecycle.h"
#include "app/DesktopProgram.h"
#include "app/ScriptRunner.h"

#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"

#include "tests/support/DummyApiKey.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryFolder.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using test::ScriptedReply;

const std::string kToken = "road-token-0123456789";

// The road of a new game through the desktop program against the scripted
// server, played by the script kept beside this test. Set
// KORVEL_KEEP_SCREENSHOTS to a folder to keep its pictures.
class NewGameRoadTest : public ::testing::Test {
protected:
    // Both runs get the same folder and server from the fixture, which is how the second run finds
    // what the first one saved.
    std::unique_ptr<korvel::DesktopProgram> program()
    {
        korvel::DesktopOptions options;
        options.headless = true;
        // Half the usual frame: the software renderer's circle wipes cost by the pixel.
        options.frameWidth = 568;
        options.frameHeight = 320;
        options.dataDir = folder.path();
        return std::make_unique<korvel::DesktopProgram>(options, korvel::gameLifecycle(),
            std::vector<std::string> { "--settings", folder.file("none.conf"), "--server", server.baseUrl(),
                                       "--api-key", test::kDummyApiKey });
    }
    // Drops the application object and the services after the program stops, so the next program
    // does not inherit them.
    void stop(korvel::DesktopProgram& running)
    {
        running.stop();
        gameApplicationOwner().reset();
        eng::Services::reset();
    }

    test::TemporaryFolder folder;
    test::ScriptedServer server;
};

TEST_F(NewGameRoadTest, HomeNewGameIntroAndStory)
{
    // A first run signs the player in and leaves some coins.
    {
        // The inner scope destroys this program before the second one is created.
        auto first = program();
        std::string error;
        ASSERT_TRUE(first->start(error)) << error;
        first->runFrame();
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(kToken);
        // A marker amount: the check after the script expects the new game to have replaced it.
        KRGameState::setCoins(500);
        stop(*first);
    }
    // Standing replies are set up before the second run, so the script may reach these requests at
    // any point.
    server.setStandingReply("POST", "/v1/reset-session", ScriptedReply::json(R"({"statusCode":200,"msg":"ok"})"));
    server.setStandingReply("POST", "/v2/tile-redistribution", ScriptedReply::json(R"({"statusCode":200})"));

    auto road = program();
    std::string error;
    ASSERT_TRUE(road->start(error)) << error;
    const std::filesystem::path before = std::filesystem::current_path();
    // Pictures the script saves under relative names land in the temporary folder, where the
    // copying at the end looks for them. The working directory belongs to the whole process, so it
    // is put back before anything is checked.
    std::filesystem::current_path(folder.path());
    korvel::ScriptRunner runner(*road);
    const std::string script = std::string(KORVEL_TEST_SOURCE_DIR) + "/tests/app/roads/new-game.play";
    const korvel::ScriptRunner::Outcome outcome = runner.runFile(script);
    std::filesystem::current_path(before);
    // Not fatal, so the requests are still compared when the script fails, which helps to show how
    // far it got.
    EXPECT_TRUE(outcome.ok) << outcome.message;

    const std::vector<test::RecordedRequest> requests = server.requests();
    // Fatal, because the lines below index the first three entries.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/v1/reset-session");
    EXPECT_EQ(requests[1].path, "/v2/tile-redistribution");
    // The story ends in the town, which loads the signed-in player's game.
    EXPECT_EQ(requests[2].path, "/v1/game-data");
    EXPECT_EQ(requests[2].query, "tileItems=true&allItems=true&props=true");
    // Searches for the token inside the header, so text around it does not matter.
    EXPECT_EQ(requests[1].header("authorization").find(kToken) != std::string::npos, true);
    EXPECT_FALSE(KRGameState::getResetSessionStatus());
    // Only a change from the first run's 500 is required; the new amount is not fixed here.
    EXPECT_NE(KRGameState::getCoins(), 500);
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running->getChildByName("KRAuthenticationScene"), nullptr);

    // The names must match those the script saves; copy_file throws if one is missing.
    if (const char* dir = std::getenv("KORVEL_KEEP_SCREENSHOTS"))
        for (const char* shot : { "road-1-home.png", "road-2-question.png", "road-3-intro.png", "road-4-story.png",
                                  "road-5-after-story.png" })
            std::filesystem::copy_file(folder.file(shot), std::filesystem::path(dir) / shot,
                                       std::filesystem::copy_options::overwrite_existing);
    stop(*road);
}

} // namespace
