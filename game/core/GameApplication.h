#pragma once

#include "engine/scene/Application.h"

#include <functional>

namespace eng {
class Scene;
}

// The game's application object: the engine calls it before the surface is
// made, when launching has finished and when the app leaves or returns to the
// foreground. It holds no data of its own.
class GameApplication : public eng::Application {
public:
    // Makes the scene the launch runs first.
    using SceneFactory = std::function<eng::Scene*()>;

    GameApplication() = default;
    // Deletes the save singletons.
    ~GameApplication() override;

    // The home screen lives above this library, so the program installs its
    // factory before it launches; the last call wins.
    static void setFirstSceneFactory(SceneFactory factory);

    void initGLContextAttrs() override;
    // Always true: every step is left to succeed or to log by itself.
    bool applicationDidFinishLaunching() override;
    // Only drawing stops and starts: sounds, timers and stored values stay.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
