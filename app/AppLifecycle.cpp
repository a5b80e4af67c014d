#include "app/AppLifecycle.h"

#include "engine/scene/DemoScene.h"
#include "engine/scene/Director.h"

namespace korvel {

AppLifecycle demoLifecycle()
{
    AppLifecycle lifecycle;
    lifecycle.launch = [] {
        eng::Director::getInstance().runWithScene(eng::DemoScene::create());
        return true;
    };
    lifecycle.enterBackground = [] { eng::Director::getInstance().stopAnimation(); };
    lifecycle.enterForeground = [] { eng::Director::getInstance().startAnimation(); };
    return lifecycle;
}

} // namespace korvel
