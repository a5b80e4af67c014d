#include "app/AppLifecycle.h"
#include "app/DesktopProgram.h"

#include "game/town/KRAuthenticationScene.h"
#include "game/town/KRHireMiner.h"
#include "game/town/KRHireMinerCell.h"
#include "game/town/KRMap.h"

#include "game/shop/KRBackPack.h"
#include "game/shop/KRShop.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/MineDataManager.h"
#include "game/core/PopupResult.h"

#include "tests/support/DummyApiKey.h"
#include "tests/support/FramePump.h"
#include "tests/support/NodeSearch.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/ScriptedTown.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TilesReplyBuilder.h"

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/services/FileSecureStore.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using test::ScriptedReply;
using Town = KRAuthenticationScene;

const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.town-sign-out";
const std::string kRefused = R"({"statusCode":401,"msg":"Session expired, sign in again."})";
// The game's data with the small backpack's id, and a player past the job board's threshold who carries it.
const std::string kData = R"({"allItems":[{"name":"Small_Backpack","_id":"bag-s","capacity":10}]})";
const std::string kStats = R"({"coins":4321,"totalMinedTilesCount":2500,"bagPackId":"bag-s"})";
const std::string kMiners
    = R"({"statusCode":200,"miners":[{"name":"Gorvin","_id":"g","price":10,"hoursToUse":8,"blocksPerHour":17.5}]})";
// Frames a walk may take before the test gives up on reaching a building.
constexpr int kWalkFrames = 1200;
constexpr int kTouchId = 7;

// A screen over the town whose request the server refuses with 401, from the
// real program's start against the scripted server: the sign-in must come
// back over the street, with the screen closed and the server's message shown.
class TownSignOutTest : public ::testing::Test {
protected:
    TownSignOutTest() { test::ScriptedTown::answer(server, kData, kStats, test::TilesReplyBuilder::entranceShaft()); }
    ~TownSignOutTest() override
    {
        program.reset();
        eng::Services::reset();
    }

    // The program started, the player signed in and past the tutorial, and the
    // town entered from the home screen's Continue with its data chain answered.
    void enterTheTown()
    {
        ASSERT_TRUE(eng::FileSecureStore(folder.file("protected")).set("authToken", kToken));
        korvel::DesktopOptions options;
        options.headless = true;
        options.frameWidth = 568;
        options.frameHeight = 320;
        options.dataDir = folder.path();
        program = std::make_unique<korvel::DesktopProgram>(options, korvel::gameLifecycle(),
            std::vector<std::string> { "--settings", folder.file("none"), "--server", server.baseUrl(), "--api-key",
                                       test::kDummyApiKey });
        std::string error;
        ASSERT_TRUE(program->start(error)) << error;
        MineDataManager::getInstance()->setShowTutorial(false);
        // The home screen's own request answered, so that no busy overlay takes the tap.
        ASSERT_TRUE(pumpUntil([this] {
            return homeButton() && server.requestsTo("/v1/reset-session") == 1 && !isBusy(homeButton()->getParent());
        }));
        tap(homeButton());
        ASSERT_TRUE(pumpUntil([this] {
            return town() && server.requestsTo("/v2/hiredMiners") == 1 && !isBusy(town());
        }));
    }

    bool pumpUntil(const std::function<bool()>& done)
    {
        test::FramePump::setStep([this] { program->runFrame(); });
        const bool reached = test::FramePump::pumpUntil(done);
        test::FramePump::setStep({});
        return reached;
    }
    static eng::Node* homeButton()
    {
        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        eng::Node* home = scene ? scene->getChildByName("KRHomeScene") : nullptr;
        return home ? home->getChildByTag(100) : nullptr;
    }
    static Town* town()
    {
        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        return scene ? scene->getChildByName<Town>(Town::kLayerName) : nullptr;
    }
    static bool isBusy(eng::Node* screen) { return test::findByTag(screen, KRActivityIndicator::TAG_OVERLAY) != nullptr; }
    static eng::Vec2 centreOf(const eng::Node* node)
    {
        return node->convertToWorldSpace({ node->getContentSize().width / 2, node->getContentSize().height / 2 });
    }
    void touch(bool began, eng::Vec2 at)
    {
        eng::TouchDispatcher& touches = eng::Director::getInstance().getTouchDispatcher();
        began ? touches.touchBegan(kTouchId, at) : touches.touchEnded(kTouchId, at);
        program->runFrame();
    }
    void tap(const eng::Node* node)
    {
        ASSERT_NE(node, nullptr);
        touch(true, centreOf(node));
        touch(false, centreOf(node));
    }
    // Holds a walk arrow until the miner stands at the building, as a player does.
    void walkTo(const char* building)
    {
        eng::Node* target = town()->getWorldLayer()->getChildByName(building);
        ASSERT_NE(target, nullptr);
        const auto there = [&] { return town()->getPlayer()->getBoundingBox().intersectsRect(target->getBoundingBox()); };
        if (there())
            return;
        const bool left = target->getBoundingBox().getMidX() < town()->getPlayer()->getPositionX();
        eng::Node* arrow = town()->getUiLayer()->getChildByName(left ? Town::kLeftArrowName : Town::kRightArrowName);
        ASSERT_NE(arrow, nullptr);
        touch(true, centreOf(arrow));
        for (int frame = 0; frame < kWalkFrames && !there(); ++frame)
            program->runFrame();
        touch(false, centreOf(arrow));
        ASSERT_TRUE(there()) << "the miner did not reach " << building;
        // The tick that shows the building's buttons.
        for (int frame = 0; frame < 5; ++frame)
            program->runFrame();
    }
    static eng::Node* onBuilding(const char* building, int tag)
    {
        eng::Node* node = town()->getWorldLayer()->getChildByName(building);
        return node ? node->getChildByTag(tag) : nullptr;
    }
    static eng::Node* onBoard(const char* name)
    {
        eng::Node* board = town()->getWorldLayer()->getChildByName(Town::kJobBoardName);
        return board ? board->getChildByName(name) : nullptr;
    }
    // The screen of that class over the street; null when none is.
    template <class Screen>
    static Screen* shown()
    {
        for (eng::Node* child : town()->getUiLayer()->getChildren())
            if (auto* screen = dynamic_cast<Screen*>(child))
                return screen;
        return nullptr;
    }
    // The screen over the town, once it is up and no longer waits for its first reply.
    template <class Screen>
    bool screenReady()
    {
        return pumpUntil([] { return shown<Screen>() && !isBusy(shown<Screen>()); });
    }
    // After the refusal: the sign-in form over the street, the message over it, the screen gone.
    template <class Screen>
    void expectTheSignInBack()
    {
        ASSERT_TRUE(pumpUntil([] { return town() && town()->getUiLayer()->getChildByTag(Town::TAG_LOGIN_POPUP); }));
        eng::Layer* ui = town()->getUiLayer();
        EXPECT_EQ(shown<Screen>(), nullptr);
        EXPECT_NE(ui->getChildByTag(POPUP_MESSAGE), nullptr);
        EXPECT_TRUE(test::showsText(ui, "Session expired, sign in again."));
        EXPECT_FALSE(KRPlayerProfileData::getInstance()->isPlayerLoggedIn());
        EXPECT_TRUE(MineDataManager::getInstance()->isPopUpOpen);
        EXPECT_FALSE(isBusy(town()));
        // The message answered, the form is what the player has before him.
        tap(test::findByTag(ui->getChildByTag(POPUP_MESSAGE), TAG_POPUP_OK));
        EXPECT_EQ(ui->getChildByTag(POPUP_MESSAGE), nullptr);
        EXPECT_NE(ui->getChildByTag(Town::TAG_LOGIN_POPUP), nullptr);
    }

    test::TemporaryFolder folder;
    test::ScriptedServer server;
    std::unique_ptr<korvel::DesktopProgram> program;
};

TEST_F(TownSignOutTest, ARefusedHireBringsTheSignInBack)
{
    server.setStandingReply("GET", "/v1/miners", ScriptedReply::json(kMiners));
    server.setStandingReply("POST", "/v1/hire-miner", ScriptedReply::json(kRefused));
    enterTheTown();
    walkTo(Town::kJobBoardName);
    tap(onBoard(Town::kHireButtonName));
    ASSERT_TRUE(screenReady<KRHireMiner>());
    tap(test::findByTag(shown<KRHireMiner>(), KRHireMinerCell::TAG_HIRE));
    expectTheSignInBack<KRHireMiner>();
    EXPECT_EQ(server.requestsTo("/v1/hire-miner"), 1u);
}

TEST_F(TownSignOutTest, ARefusedMapBringsTheSignInBack)
{
    // The town's own request for the miners is answered; the map's is refused.
    server.script("GET", "/v1/miners", ScriptedReply::json(kMiners));
    server.script("GET", "/v1/miners", ScriptedReply::json(kRefused));
    enterTheTown();
    walkTo(Town::kJobBoardName);
    tap(onBoard(Town::kMapButtonName));
    expectTheSignInBack<KRMap>();
    EXPECT_EQ(server.requestsTo("/v1/miners"), 2u);
}

TEST_F(TownSignOutTest, ARefusedShopBringsTheSignInBack)
{
    server.setStandingReply("GET", std::string("/v1/game-data") + KRShop::kGameDataQuery, ScriptedReply::json(kRefused));
    enterTheTown();
    walkTo(Town::kShopName);
    tap(onBuilding(Town::kShopName, Town::TAG_ENTER_SHOP));
    expectTheSignInBack<KRShop>();
}

TEST_F(TownSignOutTest, ARefusedBackpackBringsTheSignInBack)
{
    server.setStandingReply("GET", std::string("/v1/game-data") + KRBackPack::kGameDataQuery,
                            ScriptedReply::json(kRefused));
    enterTheTown();
    walkTo(Town::kCaravanName);
    tap(onBuilding(Town::kCaravanName, Town::TAG_SMALL_BAG));
    expectTheSignInBack<KRBackPack>();
}

} // namespace
