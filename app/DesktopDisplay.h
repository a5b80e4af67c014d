#pragma once

#include "engine/base/Geometry.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace korvel {

// The window (or its headless stand-in) and the SDL renderer that draws into it.
// Headless uses SDL's offscreen video driver with the software renderer, so no
// display server is needed; without that driver it draws into a plain surface.
// A desktop that cannot open a window falls back to headless, saying why.
class DesktopDisplay {
public:
    // Null only when not even a headless frame can be made; `message` says why, or
    // what was fallen back to.
    static std::unique_ptr<DesktopDisplay> open(const std::string& title, int frameWidth, int frameHeight,
        bool headless, std::string& message);
    ~DesktopDisplay();
    DesktopDisplay(const DesktopDisplay&) = delete;
    DesktopDisplay& operator=(const DesktopDisplay&) = delete;

    bool isHeadless() const { return m_headless; }
    SDL_Renderer* getRenderer() const { return m_renderer; }
    SDL_Window* getWindow() const { return m_window; }
    // A window pixel as a pixel of the frame (the window may be shown smaller
    // than the frame when the frame does not fit the screen).
    eng::Vec2 toFramePixel(float windowX, float windowY) const;

private:
    DesktopDisplay() = default;
    bool openWindow(const std::string& title, bool headless, std::string& message);
    bool openSurface(std::string& message);

    int m_frameWidth { 0 };
    int m_frameHeight { 0 };
    bool m_headless { false };
    bool m_videoStarted { false };
    SDL_Window* m_window { nullptr };
    SDL_Surface* m_surface { nullptr };
    SDL_Renderer* m_renderer { nullptr };
};

} // namespace korvel
