#include "ProgramFixture.h"

#include "app/AppLifecycle.h"

#include "tests/support/DummyApiKey.h"
#include "tests/support/PlayScript.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/ScriptedTown.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TilesReplyBuilder.h"

#include "engine/base/Log.h"
#include "engine/base/LogText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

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
        test::ScriptedTown::signIn(server, kToken);
        test::ScriptedTown::answer(server, "{}", "{}", test::TilesReplyBuilder::entranceShaft());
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
    eng::LogCapture log;
    const int status = runScript(test::PlayScript()
                                     .newGameToTown()
                                     .signInInTown("miner@mail.com", "secret1")
                                     .screenshot(street)
                                     // The shopkeeper's welcome stops the first walk.
                                     .walkRightInTown(1.2)
                                     .expect("name:Shop/tag:20008")
                                     .screenshot(welcome)
                                     .answerTheShopkeepersWelcome()
                                     // Up to the shop, whose door and drill button appear, and the drill question.
                                     .walkRightInTown(0.7)
                                     .expect("name:Shop/tag:20017")
                                     .tap("name:Shop/tag:20017")
                                     .wait(1.2)
                                     .screenshot(drill)
                                     .tap("tag:20019")
                                     .wait(0.2)
                                     .walkIntoTheMine()
                                     .screenshot(mine)
                                     .then("quit")
                                     .text());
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
    EXPECT_EQ(sent[5].substr(0, 13), "GET /v1/tiles");

    // Each missing picture, font or sheet is named once in the whole session, and
    // no line carries a whole reply (the tiles reply is far longer than a line).
    std::map<std::string, int> missing;
    for (const eng::LogLine& line : log.lines()) {
        if (line.tag == "assets") {
            EXPECT_EQ(++missing[line.text], 1) << line.text;
        }
        EXPECT_LE(line.text.size(), eng::LogText::kBodyLimit + 64) << line.text.substr(0, 80);
    }
    EXPECT_FALSE(missing.empty());
    EXPECT_TRUE(log.contains("DATA RECEIVED: {\"bags\""));
}

} // namespace
