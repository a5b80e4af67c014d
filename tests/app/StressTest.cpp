#include "app/AppLifecycle.h"
#include "app/DesktopOptions.h"
#include "app/DesktopProgram.h"
#include "app/NodeInfo.h"

#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/MineDataManager.h"

#include "PlayerMoves.h"

#include "tests/support/DummyApiKey.h"
#include "tests/support/FaultyHttpClient.h"
#include "tests/support/GameServerReplies.h"
#include "tests/support/InjectedFault.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/game/StoredGameState.h"
#include "tests/support/TemporaryFolder.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/SecureStore.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using test::InjectedFault;
using test::ScriptedReply;

const std::string kToken = "stress-token-0123456789";
constexpr unsigned kDefaultSeed = 25;
constexpr int kDefaultSteps = 1000;
// Of the requests, the share that fails in one of the injected ways.
constexpr double kFaultShare = 0.5;
// Of the steps, the share that is a player's move in the town or the mine (a walk to a
// building, a dig beside the miner) when one of them is shown.
constexpr int kMovePercent = 35;
// A small frame: the software renderer costs by the pixel, and only what the taps reach matters.
constexpr int kFrameWidth = 284;
constexpr int kFrameHeight = 160;
// A completion reaches the screen in the frame after the transfer ends.
constexpr int kOverlayGraceFrames = 3;
constexpr int kMaxFramesPerStep = 12;
// Drawing costs far more than the game's own step: one frame in so many is drawn
// (the others run with the animation stopped), so the drawing of every screen
// stays in the run and the run goes further.
constexpr int kDrawEvery = 10;
constexpr int kDragMoves = 6;
constexpr int kHoldFrames = 120;
constexpr int kTouchId = 7;
constexpr int kFrontTargets = 3;
constexpr int kTraceEvery = 50;
// Steps the popup flag may stay up with nothing shown that holds it.
constexpr int kHeldFlagSteps = 100;
// The scenes and the HUD: shown under every popup, they hold no popup flag.
const std::set<std::string> kUnderPopups { "KRAuthenticationScene", "KRGamePlay", "KRHUDLayer", "KRHospitalScene",
                                           "KRHomeScene", "KRIntro", "KRGameStartScene" };
// Enough frames for the slowest transfer (a time-out) to end, however fast frames run.
constexpr int kDrainFrames = 1000000;
// Below the injected time-out's delay, so that a time-out fails as one.
constexpr std::chrono::milliseconds kClientTimeout { 400 };

int envInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

bool hasOverlay(const eng::Node* node)
{
    for (const eng::Node* child : node->getChildren())
        if (child->getTag() == KRActivityIndicator::TAG_OVERLAY || hasOverlay(child))
            return true;
    return false;
}

// A random stream of taps, drags and typing over the real program from its real
// start, mixed with a player's walks in the town and digs in the mine, against
// the scripted server answering as a live one would, with a share of the
// requests failing in every injected way. After every frame no busy overlay may be up while
// no request (nor a sign-in's write) is out, after every step the popup flag may not stay up with nothing to hold it,
// and at the end the stored numbers must be well-formed.
// KORVEL_STRESS_STEPS and KORVEL_STRESS_SEED make a longer or another run;
// KORVEL_STRESS_TRACE prints what is shown every kTraceEvery steps and every
// request the server saw.
TEST(StressTest, RandomPlayAgainstAFailingServerLeavesNoOverlayAndAWellFormedStore)
{
    const unsigned seed = static_cast<unsigned>(envInt("KORVEL_STRESS_SEED", kDefaultSeed));
    const int steps = envInt("KORVEL_STRESS_STEPS", kDefaultSteps);
    test::TemporaryFolder folder;
    test::ScriptedServer server;
    test::RefusingPort refusing;
    test::GameServerReplies::install(server, kToken);
    server.setFallback(ScriptedReply::json(R"({"statusCode":200,"msg":"ok"})"));

    korvel::DesktopOptions options;
    options.headless = true;
    options.frameWidth = kFrameWidth;
    options.frameHeight = kFrameHeight;
    options.dataDir = folder.path();
    korvel::DesktopProgram program(options, korvel::gameLifecycle(),
        { "--settings", folder.file("none.conf"), "--server", server.baseUrl(), "--api-key", test::kDummyApiKey });
    std::string error;
    ASSERT_TRUE(program.start(error)) << error;
    eng::CurlHttpClient::Settings http;
    http.connectTimeout = kClientTimeout;
    http.totalTimeout = kClientTimeout;
    auto client = std::make_shared<test::FaultyHttpClient>(std::make_shared<eng::CurlHttpClient>(http),
        server.baseUrl(), "http://127.0.0.1:" + std::to_string(refusing.port()), seed, kFaultShare);
    eng::Services::setHttpClient(client);

    std::mt19937 random(seed);
    auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto point = [&] {
        return program.toWindowPoint({ static_cast<float>(uniform(0, kFrameWidth - 1)),
                                       static_cast<float>(uniform(0, kFrameHeight - 1)) });
    };
    // Half the taps anywhere; of the rest, half on any shown button and half on one of
    // the few in front, as a player answers the popup before him.
    auto target = [&] {
        std::vector<eng::Vec2> targets;
        if (eng::Scene* running = eng::Director::getInstance().getRunningScene())
            apptest::PlayerMoves::collectTargets(running, targets);
        if (targets.empty() || uniform(0, 1))
            return point();
        const int count = static_cast<int>(targets.size());
        const int first = uniform(0, 1) ? 0 : std::max(0, count - kFrontTargets);
        return targets[static_cast<std::size_t>(uniform(first, count - 1))];
    };
    eng::TouchDispatcher& touches = eng::Director::getInstance().getTouchDispatcher();
    std::set<std::string> screens;
    int touchesPlayed = 0;
    int stuck = 0;
    int stuckFlags = 0;
    int flagSteps = 0;
    int overlayFrames = 0;
    eng::Director& director = eng::Director::getInstance();
    int framesRun = 0;
    auto frame = [&] {
        const bool drawn = ++framesRun % kDrawEvery == 0;
        drawn ? director.startAnimation() : director.stopAnimation();
        program.runFrame();
        eng::Scene* running = director.getRunningScene();
        if (!running)
            return;
        // A screen reached is one that was drawn.
        if (drawn)
            korvel::NodeInfo::collectShownScreens(running, screens);
        // A sign-in's overlay also waits for its token's write to the disk.
        const bool waiting = client->inFlight() > 0 || eng::Services::secureStore().pendingCount() > 0;
        overlayFrames = hasOverlay(running) && !waiting ? overlayFrames + 1 : 0;
        if (overlayFrames == kOverlayGraceFrames) {
            ++stuck;
            ADD_FAILURE() << "a busy overlay outlived its request, step " << touchesPlayed;
        }
    };

    apptest::PlayerMoves moves(frame, uniform, [&](const std::string& text) {
        program.typeText(text, error);
        program.pressKey("Enter", error);
    }, kTouchId);
    for (int step = 0; step < steps; ++step) {
        // A player whose token a 401 took signs in again.
        if (!KRPlayerProfileData::getInstance()->isPlayerLoggedIn())
            KRPlayerProfileData::getInstance()->setPlayerAuthToken(kToken);
        const int action = uniform(0, 99);
        if (uniform(0, 99) < kMovePercent && (moves.playMine() || moves.playTown())) {
            // A walk or a dig, played with the scene's own controls.
        } else if (action < 70) {
            // A tap, or (one in seven) a press held for a while, as the walking arrows want.
            const eng::Vec2 at = target();
            touches.touchBegan(kTouchId, at);
            for (int i = action < 60 ? 1 : uniform(kHoldFrames / 4, kHoldFrames); i > 0; --i)
                frame();
            touches.touchEnded(kTouchId, at);
        } else if (action < 85) {
            touches.touchBegan(kTouchId, point());
            for (int move = 0; move < kDragMoves; ++move) {
                frame();
                touches.touchMoved(kTouchId, point());
            }
            frame();
            touches.touchEnded(kTouchId, point());
        } else if (action < 95) {
            std::string text;
            for (int i = uniform(1, 12); i > 0; --i)
                text += static_cast<char>(uniform(32, 126));
            program.typeText(text, error);
        } else {
            program.pressKey(uniform(0, 1) ? "Backspace" : "Enter", error);
        }
        ++touchesPlayed;
        // The popup flag silences the HUD and holds the street: it may be up only while a
        // screen or popup over the scene, or the shopkeeper talking, holds it.
        if (eng::Scene* running = director.getRunningScene()) {
            std::set<std::string> shown;
            korvel::NodeInfo::collectShownScreens(running, shown);
            const bool held = std::any_of(shown.begin(), shown.end(),
                                          [](const std::string& name) { return !kUnderPopups.count(name); })
                || apptest::PlayerMoves::isShopkeeperTalking();
            flagSteps = MineDataManager::getInstance()->isPopUpOpen && !held ? flagSteps + 1 : 0;
            if (flagSteps == kHeldFlagSteps) {
                ++stuckFlags;
                ADD_FAILURE() << "the popup flag stayed up with nothing to hold it, step " << touchesPlayed;
            }
        }
        if (std::getenv("KORVEL_STRESS_TRACE") && step % kTraceEvery == 0) {
            std::set<std::string> now;
            if (eng::Scene* running = eng::Director::getInstance().getRunningScene())
                korvel::NodeInfo::collectShownScreens(running, now);
            std::string names;
            for (const std::string& name : now)
                names += " " + name;
            std::printf("step %d: %d requests, %d out, popup flag %d, shown:%s\n", step, client->sent(),
                        client->inFlight(), MineDataManager::getInstance()->isPopUpOpen, names.c_str());
        }
        for (int i = uniform(1, kMaxFramesPerStep); i > 0; --i)
            frame();
    }
    // Whatever is still out comes back or times out.
    for (int i = 0; i < kDrainFrames && client->inFlight() > 0; ++i)
        frame();
    for (int i = 0; i < kOverlayGraceFrames + 1; ++i)
        frame();

    const std::vector<std::string> malformed = test::malformedStoredGameState();
    EXPECT_TRUE(malformed.empty()) << malformed.front();
    EXPECT_EQ(stuck, 0);
    EXPECT_EQ(stuckFlags, 0);
    std::string reached;
    for (const std::string& name : screens)
        reached += " " + name;
    std::string faults;
    int injected = 0;
    for (int kind = 0; kind < InjectedFault::KIND_COUNT; ++kind) {
        const auto fault = static_cast<InjectedFault::Kind>(kind);
        faults += std::string(" ") + InjectedFault::name(fault) + "=" + std::to_string(client->injected(fault));
        injected += client->injected(fault);
    }
    std::map<std::string, int> routes;
    for (const test::RecordedRequest& request : server.requests()) {
        ++routes[request.method + " " + request.path];
        if (std::getenv("KORVEL_STRESS_TRACE"))
            std::printf("  %s %s?%s\n", request.method.c_str(), request.path.c_str(), request.query.c_str());
    }
    std::string served;
    for (const auto& [route, count] : routes)
        served += " " + route + "=" + std::to_string(count);
    std::printf("stress: seed %u, %d steps (%d walks, %d sign-ins, %d digs, %d climbs out), %d requests, %d faults injected (%s ), "
                "%d stuck overlays, %d stuck popup flags, %zu screens reached:%s\nrequests by route:%s\n",
                seed, touchesPlayed, moves.walks(), moves.signIns(), moves.digs(), moves.climbs(), client->sent(), injected, faults.c_str(), stuck, stuckFlags,
                screens.size(), reached.c_str(), served.c_str());
    director.startAnimation();
    program.stop();
    gameApplicationOwner().reset();
    eng::Services::reset();
}

} // namespace
