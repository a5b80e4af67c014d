#pragma once

#include "app/AppLifecycle.h"
#include "app/DesktopDisplay.h"
#include "app/DesktopOptions.h"
#include "app/KeyboardInput.h"
#include "app/ScriptHost.h"
#include "engine/render/SdlRenderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace korvel {

// The desktop stand-in for the platform's side of the app: it opens the window
// (or the headless frame), sets the GL view's frame size, calls the app-init
// entry, runs frames at the animation interval and turns window, mouse and
// keyboard events into the engine's hooks, touches and typing.
//
// Game time advances one animation interval per frame, windowed or not; a window
// only waits for the wall clock between frames, so a headless run is repeatable.
// While the window is minimised no frame runs, as on a phone whose activity is
// paused.
class DesktopProgram : public ScriptHost {
public:
    DesktopProgram(DesktopOptions options, AppLifecycle lifecycle, std::vector<std::string> arguments = {});
    ~DesktopProgram() override;
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    // The whole program: start, the script or the frame loop, the screenshot,
    // stop. Returns the exit status.
    int run();

    // Opens the display, installs the services and launches the app; false with
    // `error` set when the program cannot run.
    bool start(std::string& error);
    // One frame: pending events, the director's step, showing it (windowed).
    void runFrame() override;
    void stop();

    void handleEvent(const SDL_Event& event);
    void requestQuit() { m_quit = true; }
    bool isQuitRequested() const override { return m_quit; }
    float getFrameSeconds() const override;
    // Game time run so far, in seconds.
    double getGameTime() const { return m_gameTime; }
    bool isHeadless() const { return m_display && m_display->isHeadless(); }
    bool isInBackground() const { return m_background; }
    eng::SdlRenderer* getRenderer() const { return m_renderer.get(); }
    const DesktopOptions& getOptions() const { return m_options; }

    // A frame pixel (origin top-left, y down) as the scene tree's window point.
    eng::Vec2 toWindowPoint(eng::Vec2 framePixel) const override;
    bool saveScreenshot(const std::string& path, std::string& error) const override;
    bool typeText(const std::string& text, std::string& error) override;
    bool pressKey(const std::string& name, std::string& error) override;
    bool waitForReplies(double seconds, std::string& error) override;

private:
    void pumpEvents();
    void handleWindowEvent(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    int runScript();
    bool reachedTimeLimit() const;
    int runLoop();

    DesktopOptions m_options;
    AppLifecycle m_lifecycle;
    std::vector<std::string> m_arguments;
    std::unique_ptr<DesktopDisplay> m_display;
    std::unique_ptr<eng::SdlRenderer> m_renderer;
    KeyboardInput m_keyboard;
    double m_gameTime { 0 };
    bool m_started { false };
    bool m_quit { false };
    bool m_background { false };
    bool m_mouseDown { false };
};

// main(): options, then the program. `lifecycle` is the application it runs.
int runDesktopMain(int argc, char** argv, AppLifecycle lifecycle);
// The same with a lifecycle chosen by the options.
int runDesktopMain(int argc, char** argv, const std::function<AppLifecycle(const DesktopOptions&)>& chooseLifecycle);

} // namespace korvel
