/*
 * Looks a message name up in a fixed table and calls the matching static function with one string
 * taken from the parameters. Nothing is kept between calls, and a name outside the table ends as a
 * logged warning.
 */
#include "engine/services/DesktopJavaBridge.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <cstdio>

namespace eng {

namespace {

const char* const kTag = "bridge";
const char* const kTextParameter = "Text";

struct Handler {
    const char* message;
    void (*handle)(const std::string& text);
};

} // namespace

void DesktopJavaBridge::sendMessage(const std::string& name, const Parameters& parameters)
{
    static const Handler handlers[] = {
        { "setTextToClipBoard", &DesktopJavaBridge::copyToClipboard },
        { "shareReferralCode", &DesktopJavaBridge::share },
    };
    // A missing parameter is not an error: the handler still runs, with an empty string.
    auto text = parameters.find(kTextParameter);
    for (const Handler& handler : handlers) {
        if (name == handler.message) {
            handler.handle(text == parameters.end() ? std::string() : text->second);
            return;
        }
    }
    platformLog(LogLevel::Warn, kTag, "no handler for the message %s", name.c_str());
}

void DesktopJavaBridge::copyToClipboard(const std::string& text)
{
    // The clipboard belongs to the video subsystem; headless runs have none.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        platformLog(LogLevel::Info, kTag, "no display: the clipboard was not set");
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0)
        platformLog(LogLevel::Warn, kTag, "cannot set the clipboard: %s", SDL_GetError());
}

void DesktopJavaBridge::share(const std::string& text)
{
    std::printf("Share: %s\n", text.c_str());
    // stdout is fully buffered when it is a pipe or a file, so without the flush the line could
    // appear much later.
    std::fflush(stdout);
}

} // namespace eng
