/*
 * Fills in AppLifecycle callbacks for three runs: the engine's demo scene, the game from its home
 * screen, and the game opened in the mine with a stored tiles reply. Both game launches set the
 * first scene factory, install the screen factories, run korvel_app_init and then launch the
 * application, so the factories are in place before a scene is asked for. The mine run keeps the
 * game's background and foreground hooks and replaces launch, feeding the stored text to the mine
 * once its scene exists.
 */
#include "app/AppLifecycle.h"

#include "game/mine/MineTilesReply.h"

#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"
#include "game/core/ScreenFactories.h"
#include "game/mine/KRGamePlay.h"
#include "game/screens/KRCustomerSupport.h"
#include "game/screens/KRLeaderboard.h"
#include "game/screens/KRSettingsScreen.h"
#include "game/server/ServerRequest.h"
#include "game/town/KRAuthenticationScene.h"
#include "game/town/KRHomeScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/DemoScene.h"
#include "engine/scene/Director.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/Services.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace korvel {

namespace {

// The screens that lower subsystems open without seeing them.
void installScreenFactories()
{
    using Factories = ScreenFactories;
    Factories::setSceneFactory(Factories::SceneId::HOME, &KRHomeScene::createScene);
    Factories::setSceneFactory(Factories::SceneId::TOWN, &KRAuthenticationScene::createScene);
    // The delegate is attached after creation; a screen that could not be made is passed on as
    // null.
    Factories::setSettingsFactory([](KRSettingsScreenDelegate* delegate) -> BaseLayer* {
        KRSettingsScreen* screen = KRSettingsScreen::createScreen();
        if (screen)
            screen->settingsScreenDelegate = delegate;
        return screen;
    });
    Factories::setLayerFactory(Factories::LayerId::SUPPORT, [] { return KRCustomerSupport::createScreen(); });
    Factories::setLayerFactory(Factories::LayerId::LEADERBOARD, [] { return KRLeaderboard::createScreen(); });
}

} // namespace

AppLifecycle demoLifecycle()
{
    AppLifecycle lifecycle;
    lifecycle.launch = [] {
        eng::Director::getInstance().runWithScene(eng::DemoScene::create());
        return true;
    };
    lifecycle.enterBackground = [] { eng::Director::getInstance().stopAnimation(); };
    lifecycle.enterForeground = [] { eng::Director::getInstance().startAnimation(); };
    return lifecycle;
}

namespace {

constexpr const char* kTilesPath = "/v1/tiles";

// A path that cannot be opened gives an empty string rather than an error; the JSON parser that
// receives the text then refuses it.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Hands the mine the file's reply: as the answer to its tiles request when it sent
// one, else straight to its reply handler.
void feedTiles(KRGamePlay* mine, eng::RecordingHttpClient& http, const std::string& body)
{
    // The first recorded request whose address ends in the tiles path gets the answer, and the
    // search stops there. The match is on the end of the URL, so one with a query after /v1/tiles
    // would not be found.
    const auto& requests = http.requests();
    for (std::size_t index = 0; index < requests.size(); ++index)
        if (requests[index].getUrl().ends_with(kTilesPath)) {
            http.respondWithBody(index, body);
            return;
        }
    picojson::value reply;
    if (const std::string error = picojson::parse(reply, body); !error.empty() || !reply.is<picojson::object>()) {
        eng::log("--mine: the file is not a JSON object: %s", error.c_str());
        return;
    }
    mine->serverResponseCompletedWithData(REQ_GET_TILES, reply.get<picojson::object>());
}

} // namespace

// Runs before any display opens, so a bad file ends the program with a message. Text such as [1]
// parses but stops at the object test, and an object still has to pass the reader.
std::string checkMineFile(const std::string& tilesFile)
{
    picojson::value reply;
    if (const std::string error = picojson::parse(reply, readFile(tilesFile)); !error.empty())
        return "--mine " + tilesFile + ": not JSON (" + error + ")";
    if (!reply.is<picojson::object>())
        return "--mine " + tilesFile + ": not a JSON object";
    if (!MineTilesReply::read(reply.get<picojson::object>()))
        return "--mine " + tilesFile + ": not a tiles reply the mine can load (\"items\", \"tiles\" and \"props\" "
               "are lists, and the start tile's and the entrance's entries are whole)";
    return {};
}

AppLifecycle gameLifecycle()
{
    AppLifecycle lifecycle;
    lifecycle.launch = [] {
        GameApplication::setFirstSceneFactory(&KRHomeScene::createScene);
        installScreenFactories();
        korvel_app_init(nullptr);
        return eng::Application::getInstance()->launch();
    };
    lifecycle.enterBackground = [] {
        if (eng::Application* application = eng::Application::getInstance())
            application->applicationDidEnterBackground();
    };
    lifecycle.enterForeground = [] {
        if (eng::Application* application = eng::Application::getInstance())
            application->applicationWillEnterForeground();
    };
    return lifecycle;
}

AppLifecycle mineLifecycle(std::string tilesFile)
{
    AppLifecycle lifecycle = gameLifecycle();
    lifecycle.launch = [tilesFile] {
        // launch runs after the program has installed its desktop services, so this client
        // replaces whatever they set. The callbacks below share it and keep it alive until the
        // tiles are fed.
        auto http = std::make_shared<eng::RecordingHttpClient>();
        eng::Services::setHttpClient(http);
        const std::string body = readFile(tilesFile);
        GameApplication::setFirstSceneFactory([http, body] {
            eng::Scene* scene = KRGamePlay::createScene();
            // The mine has to be the scene's first child; with another type there the cast gives
            // null and the scene is returned without the tiles being fed.
            auto* mine = scene ? dynamic_cast<KRGamePlay*>(scene->getChildren().front()) : nullptr;
            // The zero delay leaves the feeding to the scheduler, so the scene is handed back
            // first.
            if (mine)
                mine->scheduleOnce([mine, http, body](float) { feedTiles(mine, *http, body); }, 0, "mineFromFile");
            return scene;
        });
        installScreenFactories();
        korvel_app_init(nullptr);
        return eng::Application::getInstance()->launch();
    };
    return lifecycle;
}

} // namespace korvel
