/*
 * Runs the launch and the moves to and from the background. The launch makes the view and tunes
 * the director, then sets up resources, sounds, rewarded video, ads and stored state, and starts
 * the first scene last, so that scene finds all of it in place. The scene comes from a factory
 * held in this file, which has to be installed before the launch reaches that last step.
 */
#include "game/core/GameApplication.h"

#include "game/core/KRAds.h"
#include "game/core/KRGameState.h"
#include "game/core/MineStart.h"
#include "game/core/ResourceSetup.h"
#include "game/core/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/services/RewardedVideo.h"
#include "engine/services/Services.h"

namespace {

constexpr const char* kViewName = "TheKorvelMiner";
constexpr float kAnimationInterval = 1.0f / 60;

constexpr eng::GLContextAttrs kContextAttrs {
    .redBits = 8,
    .greenBits = 8,
    .blueBits = 8,
    .alphaBits = 8,
    .depthBits = 24,
    .stencilBits = 8,
    .multisamplingCount = 0,
};

// The function-local static is built on first use, so a factory can be installed even while other
// globals are still being initialised.
GameApplication::SceneFactory& firstSceneFactory()
{
    static GameApplication::SceneFactory factory;
    return factory;
}

} // namespace

GameApplication::~GameApplication()
{
    MineStart::appEnd();
}

void GameApplication::setFirstSceneFactory(SceneFactory factory)
{
    firstSceneFactory() = std::move(factory);
}

void GameApplication::initGLContextAttrs()
{
    setGLContextAttrs(kContextAttrs);
}

bool GameApplication::applicationDidFinishLaunching()
{
    eng::Director& director = eng::Director::getInstance();
    // A view the director already has is kept. The resource setup below dereferences the view, so
    // this must come first.
    if (!director.getOpenGLView())
        director.setOpenGLView(eng::GLView::create(kViewName));
    director.setDisplayStats(false);
    director.setAnimationInterval(kAnimationInterval);

    ResourceSetup::apply(*director.getOpenGLView());

    SoundManager::preloadBGMusic();
    SoundManager::preloadEffects();

    eng::Services::rewardedVideo().initialize();
    KRAds::getInstance();

    MineStart::appStart();

    KRGameState::setMineExited(false);
    // The home screen sends its reset-session request while this is set.
    KRGameState::setResetSessionStatus(true);

    // An empty std::function tests false, so the factory is called only when one was installed.
    if (const SceneFactory& factory = firstSceneFactory())
        director.runWithScene(factory());
    else
        eng::platformLog(eng::LogLevel::Error, "GameApplication", "no first scene installed");
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    eng::Director::getInstance().stopAnimation();
}

void GameApplication::applicationWillEnterForeground()
{
    eng::Director::getInstance().startAnimation();
}
