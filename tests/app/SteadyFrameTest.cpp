#include "ProgramFixture.h"

#include "app/AppLifecycle.h"
#include "app/ScriptRunner.h"

#include "game/mine/KRGamePlay.h"

#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Services.h"

#include "tests/support/AllocationCount.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/DummyApiKey.h"
#include "tests/support/PlayScript.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/ScriptedTown.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TilesReplyBuilder.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.steady-frames";
// Two dug rows with a lantern in the second: the miner's light, the lantern's
// and the darkness they cut are all drawn.
const std::vector<std::string> kMine { "........", "...L...." };

// What a run of frames allocated on the main thread, counting only the frames
// with no request out and no reply arriving (the mine reports the miner's water
// every few seconds; that frame and the reply's are not steady).
struct FrameCounts {
    int steadyFrames { 0 };
    std::size_t allocations { 0 };
    std::size_t worstFrame { 0 };
};

// The real program, headless at the design size, drawing every frame through
// the software renderer, on the road from the home screen through the town into
// the mine against the scripted server: once each scene has settled, its frames
// with no input and no reply arriving allocate nothing. Without the game's art,
// and with the tiles' and the street's art of the real sizes (textured copies).
class SteadyFrameTest : public apptest::ProgramFixture, public ::testing::WithParamInterface<bool> {
protected:
    SteadyFrameTest()
    {
        frameWidth = 1136;
        frameHeight = 640;
        test::ScriptedTown::signIn(server, kToken);
        test::ScriptedTown::answer(server, "{}", "{}", kMine);
    }
    void TearDown() override { endGame(); }

    // The options, with art of the real sizes when the case asks for it: the
    // mine's tiles and the town's street, so both draw textured copies.
    korvel::DesktopOptions options()
    {
        struct Picture {
            const char* name;
            int width;
            int height;
        };
        static constexpr Picture kArt[] {
            { "Ground_tile.png", 128, 128 }, { "Underground_tile.png", 128, 128 }, { "Water_tile.png", 128, 128 },
            { "Gold_tile1.png", 128, 128 }, { "Silver_tile1.png", 128, 128 }, { "Coal_tile1.png", 128, 128 },
            { "Rock.png", 128, 128 }, { "ladder_1.png", 100, 128 }, { "Ground_tile_grass.png", 128, 128 },
            { "green_stripe.png", 256, 40 }, { "sky.png", 568, 320 }, { "sky_up.png", 568, 320 },
            { "cloud_1.png", 220, 110 }, { "cloud_2.png", 260, 120 }, { "Mine_Front.png", 400, 360 },
            { "Mine_Back.png", 400, 360 }, { "Home.png", 500, 300 }, { "Shop.png", 600, 400 },
            { "Board.png", 300, 400 }, { "noLightPlayer_5.png", 80, 120 },
        };
        korvel::DesktopOptions chosen = headlessOptions();
        if (GetParam()) {
            art.emplace();
            unsigned char shade = 60;
            for (const Picture& picture : kArt)
                art->writePng(picture.name, picture.width, picture.height, { shade += 9, 90, 60, 255 });
            chosen.assetsDir = art->root();
        }
        return chosen;
    }
    void run(const korvel::DesktopOptions& chosen, korvel::AppLifecycle lifecycle, std::vector<std::string> arguments)
    {
        program = std::make_unique<korvel::DesktopProgram>(chosen, std::move(lifecycle), std::move(arguments));
        std::string error;
        ASSERT_TRUE(program->start(error)) << error;
    }
    void startGame()
    {
        run(options(), korvel::gameLifecycle(),
            { "--settings", folder.file("none"), "--server", server.baseUrl(), "--api-key", test::kDummyApiKey });
    }
    void play(const test::PlayScript& script)
    {
        korvel::ScriptRunner runner(*program);
        const korvel::ScriptRunner::Outcome outcome = runner.run(script.text(), "steady");
        ASSERT_TRUE(outcome.ok) << outcome.message;
    }
    FrameCounts frames(int count)
    {
        FrameCounts counts;
        const eng::HttpClient& http = eng::Services::httpClient();
        for (int i = 0; i < count; ++i) {
            const bool quietBefore = http.pendingCount() == 0;
            test::AllocationCount::reset();
            test::AllocationCount::startOnThisThread();
            program->runFrame();
            const std::size_t allocated = test::AllocationCount::stop();
            if (!quietBefore || http.pendingCount() != 0)
                continue;
            ++counts.steadyFrames;
            counts.allocations += allocated;
            counts.worstFrame = std::max(counts.worstFrame, allocated);
        }
        return counts;
    }
    // Frames enough for one water report and its reply, and most of them steady.
    void expectSteady(const char* scene, int count = 360)
    {
        SCOPED_TRACE(scene);
        const FrameCounts counts = frames(count);
        EXPECT_GE(counts.steadyFrames, count * 5 / 6);
        EXPECT_EQ(counts.allocations, 0u) << "worst frame " << counts.worstFrame;
    }
    // The road into the town for a new player, whose first walk ends at the
    // shopkeeper's welcome: the miner stands at rest.
    void expectTheTownSteady()
    {
        ASSERT_NO_FATAL_FAILURE(play(test::PlayScript()
                                         .newGameToTown()
                                         .signInInTown("miner@mail.com", "secret1")
                                         .walkRightInTown(1.2)
                                         .answerTheShopkeepersWelcome()
                                         .wait(2)));
        expectSteady("town");
    }
    static bool inTheMine()
    {
        const eng::Scene* running = eng::Director::getInstance().getRunningScene();
        return running && !running->getChildren().empty()
            && dynamic_cast<KRGamePlay*>(running->getChildren().front()) != nullptr;
    }

    test::ScriptedServer server;
    std::optional<test::AssetFolder> art;
};

TEST_P(SteadyFrameTest, TheSettledTownAndMineAllocateNothingAFrame)
{
    if (!test::AllocationCount::available())
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(expectTheTownSteady());

    ASSERT_NO_FATAL_FAILURE(play(test::PlayScript().walkRightInTown(0.7).wait(0.5).walkIntoTheMine().wait(2)));
    ASSERT_TRUE(inTheMine());
    expectSteady("mine");

    // A walk moves the miner's light, the darkness it cuts and the vignette; once
    // he stands again, the moved lights cost nothing either.
    ASSERT_NO_FATAL_FAILURE(play(test::PlayScript().moveInTheMine("right", 3).wait(2)));
    expectSteady("mine after a walk");
}

// The town on the large phone's frame: its design area is 2436 x 1125, the
// street and the HUD laid out and drawn larger.
TEST_P(SteadyFrameTest, TheSettledTownAtTheLargeSizeAllocatesNothingAFrame)
{
    if (!test::AllocationCount::available())
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    frameWidth = 2340;
    frameHeight = 1080;
    ASSERT_NO_FATAL_FAILURE(startGame());
    expectTheTownSteady();
}

// The large phone's frame draws the same mine through other paths (tiles and
// lights stretched further, frame-sized shades): the mine opened from a tiles
// file, for a player who is not signed in. Its water report, tried every five
// seconds, is not sent then but is not a steady frame either: the frames counted
// lie between the entry's and the first report.
TEST_P(SteadyFrameTest, TheSettledMineAtTheLargeSizeAllocatesNothingAFrame)
{
    if (!test::AllocationCount::available())
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    frameWidth = 2340;
    frameHeight = 1080;
    const std::string tiles = folder.file("tiles.json");
    test::writeFileBytes(tiles, test::TilesReplyBuilder(kMine).json());
    korvel::DesktopOptions chosen = options();
    chosen.mineTilesFile = tiles;
    ASSERT_NO_FATAL_FAILURE(run(chosen, korvel::mineLifecycle(tiles), { "--settings", folder.file("none") }));
    frames(60);
    ASSERT_TRUE(inTheMine());
    expectSteady("mine", 200);
}

INSTANTIATE_TEST_SUITE_P(Art, SteadyFrameTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithArt" : "WithoutArt";
                         });

} // namespace
