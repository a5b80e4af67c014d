#pragma once

#include <memory>

// The Java environment of the platform's native calls; the desktop program has
// none and passes null.
struct JNIEnv;
class GameApplication;

// The library's app-init entry, called once the library is loaded: makes a new
// application object, hands it to the process-wide owner, then deletes the one
// an earlier call made. The platform launches the application afterwards
// (eng::Application::getInstance()->launch()).
extern "C" void korvel_app_init(JNIEnv* env);

// Empty until the entry runs; destroyed at process exit with the object it holds.
std::unique_ptr<GameApplication>& gameApplicationOwner();
