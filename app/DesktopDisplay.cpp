#include "app/DesktopDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace korvel {

namespace {

// A window larger than this share of the usable screen is shown scaled down.
constexpr float kScreenShare = 0.92f;
const char* const kOffscreenDriver = "offscreen";

bool isOffscreenDriver(const std::string& driver)
{
    return driver == kOffscreenDriver || driver == "dummy";
}

} // namespace

std::unique_ptr<DesktopDisplay> DesktopDisplay::open(const std::string& title, int frameWidth, int frameHeight,
    bool headless, std::string& message)
{
    std::unique_ptr<DesktopDisplay> display(new DesktopDisplay());
    display->m_frameWidth = frameWidth;
    display->m_frameHeight = frameHeight;
    if (!headless && display->openWindow(title, false, message))
        return display;
    // The text still holds openWindow's reason here, and it is wrapped so the caller can tell the
    // user why the run went headless.
    if (!headless)
        message = "no display could be opened (" + message + "); running headless";
    // Later failures go to a separate text, so a hidden window that fails before the surface
    // succeeds does not overwrite the message above.
    std::string detail;
    if (display->openWindow(title, true, detail) || display->openSurface(detail))
        return display;
    message = "cannot make even a headless frame: " + detail;
    return nullptr;
}

bool DesktopDisplay::openWindow(const std::string& title, bool headless, std::string& message)
{
    if (headless) {
        // Above the environment: an SDL_VIDEODRIVER left set for a desktop must not
        // stop a headless run.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreenDriver, SDL_HINT_OVERRIDE);
        // The window's own framebuffer: presenting through a GL texture would load
        // the system's GL drivers for nothing and make frames depend on them.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    } else {
        // A desktop picks its own driver (an earlier headless display may have set one).
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        // With no display named and no driver asked for, SDL's search would end in
        // the Wayland library's own complaint about XDG_RUNTIME_DIR on stderr
        // before the program could say, in its words, that it runs headless.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            message = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        message = SDL_GetError();
        return false;
    }
    m_videoStarted = true;
    // SDL falls back on its off-screen drivers by itself; that is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!headless && driver && isOffscreenDriver(driver)) {
        message = std::string("SDL found no display, only its ") + driver + " driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoStarted = false;
        return false;
    }
    int width = m_frameWidth;
    int height = m_frameHeight;
    SDL_Rect usable;
    if (!headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float scale = std::min({ 1.0f, kScreenShare * static_cast<float>(usable.w) / static_cast<float>(width),
            kScreenShare * static_cast<float>(usable.h) / static_cast<float>(height) });
        width = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
        height = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
    }
    const Uint32 flags = headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (m_window) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        const Uint32 target = SDL_RENDERER_TARGETTEXTURE;
        if (!headless)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | target);
        if (!m_renderer)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | target);
    }
    if (!m_renderer) {
        message = SDL_GetError();
        if (m_window)
            SDL_DestroyWindow(std::exchange(m_window, nullptr));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoStarted = false;
        return false;
    }
    m_headless = headless;
    if (!headless)
        SDL_StartTextInput();
    return true;
}

bool DesktopDisplay::openSurface(std::string& message)
{
    // A plain surface needs no video subsystem, so this works where both drivers failed to start.
    // If the renderer fails, the surface is left to the destructor.
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, m_frameWidth, m_frameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
    if (!m_renderer) {
        message = SDL_GetError();
        return false;
    }
    m_headless = true;
    return true;
}

DesktopDisplay::~DesktopDisplay()
{
    // The renderer goes before the window or surface it draws into, and the video subsystem goes
    // last.
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_surface)
        SDL_FreeSurface(m_surface);
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

eng::Vec2 DesktopDisplay::toFramePixel(float windowX, float windowY) const
{
    int width = m_frameWidth;
    int height = m_frameHeight;
    if (m_window)
        SDL_GetWindowSize(m_window, &width, &height);
    // A size of zero would divide by zero below, so the point is returned unscaled.
    if (width <= 0 || height <= 0)
        return { windowX, windowY };
    // With a 1136 pixel wide frame shown in a 942 pixel wide window, x = 471 becomes 471 * 1136 /
    // 942 = 568, the middle of both. Without a window the two sizes are equal and the point is
    // unchanged.
    return { windowX * static_cast<float>(m_frameWidth) / static_cast<float>(width),
        windowY * static_cast<float>(m_frameHeight) / static_cast<float>(height) };
}

} // namespace korvel
