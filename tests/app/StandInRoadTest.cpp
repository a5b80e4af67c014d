#include "ProgramFixture.h"

#include "app/ScriptRunner.h"
#include "engine/base/Log.h"
#include "standin/StandInServer.h"

#include "tests/support/DummyApiKey.h"
#include "tests/support/PlayScript.h"

#include <httplib.h>
#include <picojson.h>

#include <mutex>

namespace {

const std::string kEmail = "new.miner@mail.example";
const std::string kPassword = "pickaxe7";
// The stand-in's mine: the start tile, then gold, silver, a bag and water along its row.
constexpr int kStart = 1564;

// The road a new player takes from the first command: the home screen, a new
// game, the sign-up with the code the stand-in printed, the town, a dive with
// finds, a bag and water, the climb out to the town, and the same game at the
// next run; all against the local stand-in server through the real program.
class StandInRoadTest : public apptest::ProgramFixture {
protected:
    StandInRoadTest()
    {
        frameWidth = 568;
        frameHeight = 320;
        startStandIn();
    }

    void startStandIn()
    {
        standIn.reset();
        standin::StandInServer::Settings settings;
        settings.folder = folder.file("stand-in");
        settings.apiKey = test::kDummyApiKey;
        settings.testRoutes = true;
        settings.console = [this](const std::string& line) {
            std::lock_guard lock(consoleMutex);
            console += line + "\n";
        };
        standIn = std::make_unique<standin::StandInServer>(settings);
    }

    // The program started on its data folder, against the stand-in.
    void startGame()
    {
        program = std::make_unique<korvel::DesktopProgram>(
            headlessOptions(), korvel::gameLifecycle(),
            std::vector<std::string> { "--settings", folder.file("none"), "--server", standIn->baseUrl(), "--api-key",
                                       test::kDummyApiKey });
        std::string error;
        ASSERT_TRUE(program->start(error)) << error;
        program->runFrame();
    }

    ::testing::AssertionResult play(const std::string& script, const std::string& name)
    {
        const korvel::ScriptRunner::Outcome outcome = korvel::ScriptRunner(*program).run(script, name);
        if (!outcome.ok)
            return ::testing::AssertionFailure() << outcome.message;
        return ::testing::AssertionSuccess();
    }

    // What the road reads where a player reads his mail: the stand-in's test route.
    std::string oneTimeCode()
    {
        httplib::Client client("127.0.0.1", standIn->port());
        const httplib::Result result = client.Get("/test/one-time-code?email=" + kEmail);
        picojson::value reply;
        if (!result || !picojson::parse(reply, result->body).empty() || !reply.get("code").is<std::string>())
            return "";
        return reply.get("code").get<std::string>();
    }

    std::string consoleText()
    {
        std::lock_guard lock(consoleMutex);
        return console;
    }

    std::mutex consoleMutex;
    std::string console;
    std::unique_ptr<standin::StandInServer> standIn;
};

TEST_F(StandInRoadTest, FromTheHomeScreenThroughSignUpTheTownAndTheMineAndBackThenTheSameGameAtTheNextRun)
{
    eng::LogCapture log;
    startGame();
    ASSERT_TRUE(play(test::PlayScript()
                         .newGameToTown()
                         .expect("tag:20011")
                         .tap("tag:20011/tag:13005")
                         .wait(0.5)
                         .tap("tag:20011/tag:13008")
                         .then("type digger")
                         .then("key Enter")
                         .tap("tag:20011/tag:13009")
                         .then("type " + kEmail)
                         .then("key Enter")
                         .tap("tag:20011/tag:13010")
                         .then("type " + kPassword)
                         .then("key Enter")
                         .tap("tag:20011/tag:13011")
                         .then("type " + kPassword)
                         .then("key Enter")
                         .tap("tag:20011/tag:13012")
                         .waitForReplies()
                         .wait(0.5)
                         .expect("tag:20011/tag:13013")
                         .text(),
                     "sign-up"));
    const std::string code = oneTimeCode();
    ASSERT_EQ(code.size(), 6u) << consoleText();
    ASSERT_TRUE(play(test::PlayScript()
                         .tap("tag:20011/tag:13013")
                         .then("type " + code)
                         .then("key Enter")
                         .tap("tag:20011/tag:13016")
                         .waitForReplies()
                         .wait(1)
                         .waitForReplies()
                         .expect("name:KRAuthenticationScene/name:HUD_LAYER")
                         // A new account has not accepted the terms yet.
                         .tap("tag:6612")
                         .waitForReplies()
                         .wait(0.5)
                         // And the town greets it with the coins of its first streak day.
                         .tap("text:\"Ok\"")
                         .wait(0.5)
                         .walkRightInTown(1.2)
                         .answerTheShopkeepersWelcome()
                         .walkIntoTheMine()
                         .dig(kStart + 1)
                         .moveInTheMine("right", 1)
                         .dig(kStart + 2)
                         .moveInTheMine("right", 1)
                         .pickUpTheBag(kStart + 3)
                         .moveInTheMine("right", 1)
                         .dig(kStart + 4)
                         .moveInTheMine("left", 4)
                         .moveInTheMine("up", 1)
                         .wait(1)
                         .waitForReplies()
                         .expect("name:KRAuthenticationScene/name:HUD_LAYER")
                         .text(),
                     "dive"));
    program.reset();
    eng::Services::reset();

    // Neither the code, the password nor the stand-in's console is in the game's log.
    EXPECT_FALSE(log.contains(code));
    EXPECT_FALSE(log.contains(kPassword));
    EXPECT_FALSE(log.contains("korvel-stand-in"));
    EXPECT_NE(consoleText().find(kEmail + " signed up"), std::string::npos);

    // Both come back: the stand-in on its folder, the game on its own, signed in still.
    startStandIn();
    startGame();
    ASSERT_TRUE(play(test::PlayScript().continueToTown().text(), "next run"));
    httplib::Client client("127.0.0.1", standIn->port());
    const httplib::Result login = client.Post("/v1/user/login", { { "apiKey", test::kDummyApiKey } },
                                              R"({"email":")" + kEmail + R"(","password":")" + kPassword + R"("})",
                                              "application/json");
    ASSERT_TRUE(login);
    picojson::value signedIn;
    picojson::parse(signedIn, login->body);
    const httplib::Result stats = client.Get("/v1/user-stats", { { "apiKey", test::kDummyApiKey },
                                                                 { "authorization", signedIn.get("user").get("token").to_str() } });
    ASSERT_TRUE(stats);
    picojson::value kept;
    picojson::parse(kept, stats->body);
    EXPECT_EQ(kept.get("stats").get("totalMinedTilesCount").get<double>(), 3) << "the three tiles of the dive are kept";
}

} // namespace
