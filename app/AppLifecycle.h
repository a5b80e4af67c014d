#pragma once

#include <functional>
#include <string>

namespace korvel {

// What the desktop program calls in the application, as the platform's Java side
// calls the native app: the app-init entry once the GL view exists (it sets the
// design resolution and runs the first scene; false stops the program), then the
// background and foreground hooks when the window is minimised and restored.
struct AppLifecycle {
    std::function<bool()> launch;
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
};

// Runs the engine's demo scene; background stops drawing and foreground starts it.
AppLifecycle demoLifecycle();

// The game: the app-init entry, then the application's own launch (the home
// screen first) and its background and foreground hooks.
AppLifecycle gameLifecycle();

// The game opened in the mine instead of the home screen, loaded from a tiles
// reply kept in a file (the file's text is the server's reply). Requests go
// nowhere: a signed-in player's tiles request is answered with the file.
AppLifecycle mineLifecycle(std::string tilesFile);

// Why the tiles file cannot open the mine ("" when it can): it is not a JSON
// object, or the mine's tiles reader refuses it.
std::string checkMineFile(const std::string& tilesFile);

} // namespace korvel
