/*
 * Logs the link before the recording base class handles it, and returns that class's result
 * unchanged.
 */
#include "app/HeadlessUrlOpener.h"

#include "engine/base/Log.h"

namespace korvel {

bool HeadlessUrlOpener::launch(const std::string& url)
{
    eng::platformLog(eng::LogLevel::Info, "links", "headless, no browser: the link %s would open", url.c_str());
    return RecordingUrlOpener::launch(url);
}

} // namespace korvel
