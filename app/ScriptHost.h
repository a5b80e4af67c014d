#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace korvel {

// What a play script drives: the program's frames and its screen and keyboard.
// Touches and the scene tree are reached through the director, as the program's
// own mouse handling reaches them.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // One frame of the program, with its pending events.
    virtual void runFrame() = 0;
    virtual float getFrameSeconds() const = 0;
    // The window was closed while the script ran.
    virtual bool isQuitRequested() const = 0;
    // A frame pixel (origin top-left, y down) as the scene tree's window point.
    virtual eng::Vec2 toWindowPoint(eng::Vec2 framePixel) const = 0;
    virtual bool saveScreenshot(const std::string& path, std::string& error) const = 0;
    // Text and keys as the keyboard types them; false with `error` set when
    // nothing takes them.
    virtual bool typeText(const std::string& text, std::string& error) = 0;
    virtual bool pressKey(const std::string& name, std::string& error) = 0;
    // Holds the game's time until every request sent has had its reply handled,
    // for at most `seconds` of real time; false with `error` set when one has not.
    virtual bool waitForReplies(double seconds, std::string& error) = 0;
};

} // namespace korvel
