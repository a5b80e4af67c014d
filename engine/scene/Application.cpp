/*
 * Holds the current application and the GL context attributes in function-local statics, created
 * on first use.
 */
#include "engine/scene/Application.h"

namespace eng {

namespace {

Application*& current()
{
    static Application* application = nullptr;
    return application;
}

GLContextAttrs& contextAttrs()
{
    static GLContextAttrs attrs;
    return attrs;
}

} // namespace

Application::Application()
{
    current() = this;
}

Application::~Application()
{
    // A newer instance may have taken the place; it stays current.
    if (current() == this)
        current() = nullptr;
}

Application* Application::getInstance()
{
    return current();
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs)
{
    contextAttrs() = attrs;
}

GLContextAttrs Application::getGLContextAttrs()
{
    return contextAttrs();
}

bool Application::launch()
{
    // Runs first, so the launch handler already sees attributes this hook sets.
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

} // namespace eng
