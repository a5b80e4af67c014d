#include "ProgramFixture.h"

#include "app/AppLifecycle.h"

#include "tests/support/DummyApiKey.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TilesReplyBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using test::ScriptedReply;

const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.town-road";

// The road from the program's real start, with no game art, against the scripted
// server: the home screen, a new game through the intro and the story, the
// town's sign-in, then a walk to the right end of the street into the mine. Set
// KORVEL_KEEP_SCREENSHOTS to a folder to keep the pictures and look at them.
class TownRoadTest : public apptest::ProgramFixture {
protected:
    TownRoadTest()
    {
        // Half the design size: the same street, a quarter of the pixels to draw.
        frameWidth = 568;
        frameHeight = 320;
        server.script("POST", "/v1/user/login",
                      ScriptedReply::json(R"({"statusCode":200,"msg":"Logged in successfully.","user":{"token":")"
                                          + kToken + R"(","userName":"digger"}})"));
        // The town's data chain: each step is asked for from the reply of the one before.
        server.setStandingReply("GET", "/v1/game-data", ScriptedReply::json(R"({"statusCode":200,"data":{}})"));
        server.setStandingReply("GET", "/v1/user-stats", ScriptedReply::json(R"({"statusCode":200,"stats":{}})"));
        server.setStandingReply("GET", "/v1/miners", ScriptedReply::json(R"({"statusCode":200,"miners":[]})"));
        server.setStandingReply("GET", "/v2/hiredMiners",
                                ScriptedReply::json(R"({"statusCode":200,"hiredMiners":[]})"));
        server.setStandingReply("GET", "/v1/tiles", ScriptedReply::json(test::TilesReplyBuilder().json()));
        server.setFallback(ScriptedReply::json(R"({"statusCode":200})"));
    }

    // Runs the whole program on the script; its exit status.
    int runScript(const std::string& script)
    {
        std::ofstream(folder.file("road.txt")) << script;
        korvel::DesktopOptions options = headlessOptions();
        options.scriptFile = folder.file("road.txt");
        korvel::DesktopProgram road(options, korvel::gameLifecycle(),
            { "--settings", folder.file("none"), "--server", server.baseUrl(), "--api-key", test::kDummyApiKey });
        const int status = road.run();
        eng::Services::reset();
        return status;
    }
    void keep(const std::string& name) const
    {
        if (const char* folderToKeep = std::getenv("KORVEL_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(folder.file(name), std::filesystem::path(folderToKeep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<std::string> paths() const
    {
        std::vector<std::string> lines;
        for (const test::RecordedRequest& request : server.requests())
            lines.push_back(request.method + " " + request.path + (request.query.empty() ? "" : "?" + request.query));
        return lines;
    }

    test::ScriptedServer server;
};

TEST_F(TownRoadTest, NewGameSignInAndAWalkRightEndInTheMine)
{
    const std::string street = folder.file("street.png");
    const std::string welcome = folder.file("welcome.png");
    const std::string drill = folder.file("drill.png");
    const std::string mine = folder.file("mine.png");
    // The right arrow sits at (0.1 W + 1.5 x its 96-point width, 0.14 H) of the 1136 x 640 design
    // area, in frame pixels from the top left.
    const int status = runScript("wait 0.5\n"
                                 "tap name:KRHomeScene/tag:101\n"
                                 "wait 1\n"
                                 "tap name:KRIntro/tag:1100\n"
                                 "wait 2\n"
                                 "tap name:KRGameStartScene/tag:111\n"
                                 "wait 2\n"
                                 "expect tag:20011\n"
                                 "tap tag:20011/tag:13001\n"
                                 "type miner@mail.com\n"
                                 "key Enter\n"
                                 "tap tag:20011/tag:13002\n"
                                 "type secret1\n"
                                 "key Enter\n"
                                 "tap tag:20011/tag:13004\n"
                                 "wait 1\n"
                                 "expect name:KRAuthenticationScene/name:HUD_LAYER\n"
                                 "screenshot " + street + "\n"
                                 // The shopkeeper's welcome stops the first walk; no tutorial, then his last words.
                                 "down 129 275\n"
                                 "wait 1.2\n"
                                 "up 129 275\n"
                                 "expect name:Shop/tag:20008\n"
                                 "screenshot " + welcome + "\n"
                                 "tap name:tutorialSkip\n"
                                 "wait 0.3\n"
                                 "tap name:tutorialNo\n"
                                 "wait 0.3\n"
                                 "tap name:tutorialSkip\n"
                                 "wait 0.3\n"
                                 "tap name:tutorialSkip\n"
                                 "wait 0.3\n"
                                 // Up to the shop, whose door and drill button appear, and the drill question.
                                 "down 129 275\n"
                                 "wait 0.7\n"
                                 "up 129 275\n"
                                 "expect name:Shop/tag:20017\n"
                                 "tap name:Shop/tag:20017\n"
                                 "wait 1.2\n"
                                 "screenshot " + drill + "\n"
                                 "tap tag:20019\n"
                                 "wait 0.2\n"
                                 "down 129 275\n"
                                 "wait 8\n"
                                 "up 129 275\n"
                                 "wait 1\n"
                                 "screenshot " + mine + "\n"
                                 "quit\n");
    ASSERT_EQ(status, 0);
    keep("street.png");
    keep("welcome.png");
    keep("drill.png");
    keep("mine.png");
    const std::vector<std::string> sent = paths();
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(sent[0], "POST /v1/user/login");
    EXPECT_EQ(sent[1], "GET /v1/game-data?tileItems=true&allItems=true&props=true");
    EXPECT_EQ(sent[2], "GET /v1/user-stats");
    EXPECT_EQ(sent[3], "GET /v1/miners");
    EXPECT_EQ(sent[4], "GET /v2/hiredMiners");
    EXPECT_EQ(sent.back().substr(0, 13), "GET /v1/tiles");
}

} // namespace
