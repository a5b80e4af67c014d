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
        std::ofstream(tiles) << test::TilesReplyBuilder({ ".G", "..", "L" }).json();
        korvel::DesktopOptions options;
        options.headless = true;
        options.dataDir = folder.path();
        options.mineTilesFile = tiles;
        korvel::DesktopProgram program(options, korvel::mineLifecycle(tiles), { "--settings", folder.file("none.conf") });
        std::string error;
        ASSERT_TRUE(program.start(error)) << error;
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
