#include "app/AppLifecycle.h"

#include "game/core/AppInit.h"
#include "game/core/GameApplication.h"
#include "game/core/ScreenFactories.h"
#include "game/screens/KRCustomerSupport.h"
#include "game/screens/KRLeaderboard.h"
#include "game/screens/KRSettingsScreen.h"
#include "game/town/KRHomeScene.h"

#include "engine/scene/Application.h"
#include "engine/scene/DemoScene.h"
#include "engine/scene/Director.h"

namespace korvel {

namespace {

// The screens that lower subsystems open without seeing them.
void installScreenFactories()
{
    using Factories = ScreenFactories;
    Factories::setSceneFactory(Factories::SceneId::HOME, &KRHomeScene::createScene);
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

} // namespace korvel
