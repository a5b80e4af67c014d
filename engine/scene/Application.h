#pragma once

#include "engine/scene/GLContextAttrs.h"

namespace eng {

// The base of the program's application object: the hooks the platform calls.
// The newest application is the process-wide current one; a destructor clears
// that only while it is still itself, because a second start makes the new
// object before it deletes the old one.
class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    static Application* getInstance();

    // Called before the surface is made; overrides record theirs with setGLContextAttrs.
    virtual void initGLContextAttrs() { }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Asks for the context attributes, then finishes launching; false when launching failed.
    bool launch();
};

} // namespace eng
