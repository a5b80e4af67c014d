/*
 * Starts the desktop program from files on disk, first with a usable tiles reply that must open
 * the mine, then with files it has to refuse. The first test drives DesktopProgram frame by frame
 * and reads the mine off the running scene; the second goes through runDesktopMain with a command
 * line and looks at the exit status and stderr. The services are shared by the whole process, so
 * both loops reset them before the next pass.
 */
#include "app/AppLifecycle.h"
#include "app/DesktopProgram.h"

#include "game/mine/GroundTile.h"
#include "game/mine/KRGamePlay.h"

#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"
#include "game/core/KRPlayerProfileData.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TilesReplyBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Looks only at the scene's first child; no scene, an empty scene or another type of node there
// all give null.
KRGamePlay* runningMine()
{
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    return running && !running->getChildren().empty() ? dynamic_cast<KRGamePlay*>(running->getChildren().front())
                                                       : nullptr;
}

// The program opened in the mine from a tiles reply on disk, headless, for a
// player who is signed in (the reply answers the mine's own request) and for one
// who is not (the reply is handed over directly).
TEST(MineFromFileTest, TheMineOpensLoadedFromTheFile)
{
    for (const bool signedIn : { true, false }) {
        test::TemporaryFolder folder;
        const std::string tiles = folder.file("tiles.json");
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the program reads it.
        std::ofstream(tiles) << test::TilesReplyBuilder({ ".G", "..", "L" }).json();
        korvel::DesktopOptions options;
        options.headless = true;
        options.dataDir = folder.path();
        options.mineTilesFile = tiles;
        korvel::DesktopProgram program(options, korvel::mineLifecycle(tiles), { "--settings", folder.file("none.conf") });
        std::string error;
        ASSERT_TRUE(program.start(error)) << error;
        // Set after start() and before the first frame, in both passes, since the profile is
        // reached through a global instance.
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(signedIn ? "a-token-long-enough" : "");
        for (int i = 0; i < 4; ++i)
            program.runFrame();

        KRGamePlay* mine = runningMine();
        ASSERT_NE(mine, nullptr) << signedIn;
        EXPECT_TRUE(mine->isTilesLoaded()) << signedIn;
        EXPECT_EQ(mine->getTileByIndex(1633)->getTileType(), TILE_GOLD) << signedIn;
        EXPECT_EQ(mine->getLanternCount(), 1) << signedIn;
        program.stop();
        gameApplicationOwner().reset();
        eng::Services::reset();
    }
}

} // namespace

namespace {

// A start the program cannot make from its files ends it with status 2 and says why.
TEST(StartFilesTest, AMineFileThatIsNotATilesReplyOrAJournalThatCannotBeWrittenEndsTheProgramWithStatusTwo)
{
    test::TemporaryFolder folder;
    test::writeFileBytes(folder.file("none.conf"), "");
    // Each of these three gets one stage further: no JSON at all, then JSON whose top level is a
    // list, then an object whose contents the mine refuses.
    test::writeFileBytes(folder.file("not-json.json"), "the mine");
    test::writeFileBytes(folder.file("list.json"), "[1, 2]");
    test::writeFileBytes(folder.file("refused.json"), R"({"items":1,"tiles":[],"props":[]})");
    struct Case {
        std::vector<std::string> options;
        const char* said;
    };
    const Case cases[] {
        { { "--mine", folder.file("not-json.json") }, "not JSON" },
        { { "--mine", folder.file("list.json") }, "not a JSON object" },
        { { "--mine", folder.file("refused.json") }, "not a tiles reply the mine can load" },
        { { "--store-journal", folder.file("no-such-folder/journal") }, "cannot be opened for writing" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> words { "korvel-miner", "--headless", "--seconds", "0.1", "--data-dir",
            folder.file("data"), "--settings", folder.file("none.conf") };
        words.insert(words.end(), c.options.begin(), c.options.end());
        // The pointers lead into the strings of words, so words must be complete before this loop
        // and outlive the call.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        testing::internal::CaptureStderr();
        // An EXPECT, so that a wrong status still reaches the lines that end the capture and reset
        // the services.
        EXPECT_EQ(korvel::runDesktopMain(static_cast<int>(argv.size()), argv.data(), korvel::demoLifecycle()), 2)
            << c.said;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        eng::Services::reset();
    }
}

} // namespace
