/*
 * Plays a mine accident from start to finish in one headless program and saves a picture at each
 * stage. The tiles come from a temporary file, the collapse is injected as a server response, and
 * the debris hit is staged by hand, so neither a server nor luck is involved in reaching the next
 * scene. The stages depend on one another: debris must exist before the hit, and the hit must
 * leave the miner dying before the hospital can replace the mine.
 */
#include "app/AppLifecycle.h"
#include "app/DesktopProgram.h"

#include "game/mine/Debris.h"
#include "game/mine/KRGamePlay.h"
#include "game/mine/KRHospitalScene.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/server/ServerRequest.h"

#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TilesReplyBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Looks only at the running scene's first child. Null covers three cases: no running scene, a
// scene without children, or a first child of another type, so it also tells which scene is
// showing.
template <typename Layer>
Layer* runningLayer()
{
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    return running && !running->getChildren().empty() ? dynamic_cast<Layer*>(running->getChildren().front())
                                                       : nullptr;
}

// The text must hold a JSON object, since that is the type get asks for; parse errors are not
// passed on to the caller.
picojson::object parse(const std::string& json)
{
    picojson::value value;
    picojson::parse(value, json);
    return value.get<picojson::object>();
}

// The real program, headless and without the game art, through a collapse, a
// debris hit that knocks the miner out and the hospital's cut-scene, with a
// picture of each. Set KORVEL_KEEP_SCREENSHOTS to a folder to keep them.
TEST(MineDeathPicturesTest, TheCollapseThePassOutAndTheHospitalDrawWithoutTheArt)
{
    // A fixed seed makes the random draws repeat from run to run, which the debris count and the
    // pictures rely on.
    eng::Random::seed(18);
    test::TemporaryFolder folder;
    const std::string tiles = folder.file("tiles.json");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program opens it.
    std::ofstream(tiles) << test::TilesReplyBuilder({ ".", "H...", "##.#", "##.#" }).json();
    korvel::DesktopOptions options;
    options.headless = true;
    options.frameWidth = 568;
    options.frameHeight = 320;
    options.dataDir = folder.path();
    options.mineTilesFile = tiles;
    korvel::DesktopProgram program(options, korvel::mineLifecycle(tiles), { "--settings", folder.file("none.conf") });
    std::string error;
    ASSERT_TRUE(program.start(error)) << error;
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("a-token-long-enough");
    // Counts 60 frames to the second and drops any fraction: 0.4 gives 24 frames, 6.0 gives 360.
    const auto frames = [&program](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            program.runFrame();
    };
    // The picture is written to the temporary folder, which goes away with the test; a copy is
    // made only when the variable is set, replacing an older one of the same name.
    const auto picture = [&](const std::string& name) {
        const std::string path = folder.file(name);
        std::string failure;
        EXPECT_TRUE(program.saveScreenshot(path, failure)) << failure;
        EXPECT_GT(std::filesystem::file_size(path), 0u);
        if (const char* keep = std::getenv("KORVEL_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    };
    frames(0.5f);
    KRGamePlay* mine = runningLayer<KRGamePlay>();
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->isTilesLoaded());

    // Handed straight to the mine as if the server had answered a mining request, with the mined
    // tile reported as a collapse.
    mine->serverResponseCompletedWithData(
        REQ_TILE_MINE, parse(R"({"statusCode":200,"updatedTiles":[{"status":"mined","index":1500,"itemId":"tile-Collapse"}]})"));
    frames(0.4f);
    picture("collapse-banner.png");
    frames(6.0f);
    // Also guarantees that the at(0) below has a piece to return.
    ASSERT_GT(mine->getFallingDebris().size(), 10u);
    picture("collapse-debris.png");

    mine->getHudLayer()->setHealthPercentage(50);
    // Placing a piece on the miner and calling the check directly makes the hit certain, instead
    // of waiting for one to fall there.
    mine->getFallingDebris().at(0)->setPosition(mine->getPlayer()->getPosition());
    mine->checkIfDebrisAttack();
    ASSERT_TRUE(mine->isDying());
    frames(0.4f);
    picture("pass-out.png");
    frames(2.0f);
    // The mine pointer is not used from here on, because the hospital layer has taken its place.
    ASSERT_NE(runningLayer<KRHospitalScene>(), nullptr);
    frames(1.0f);
    picture("hospital-carry.png");
    frames(5.0f);
    picture("hospital-flight.png");
    frames(7.0f);
    picture("hospital-arrival.png");
    program.stop();
    gameApplicationOwner().reset();
    eng::Services::reset();
}

} // namespace
