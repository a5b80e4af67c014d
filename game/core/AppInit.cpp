#include "game/core/AppInit.h"

#include "game/core/GameApplication.h"

#include "engine/base/Log.h"

std::unique_ptr<GameApplication>& gameApplicationOwner()
{
    static std::unique_ptr<GameApplication> owner;
    return owner;
}

extern "C" void korvel_app_init(JNIEnv*)
{
    eng::platformLog(eng::LogLevel::Debug, "main", "%s", __func__);
    // The new object is made and in place before the earlier one goes, so it is
    // already the current application while the old one is torn down.
    auto application = std::make_unique<GameApplication>();
    gameApplicationOwner().swap(application);
}
