#include "engine/services/UrlOpener.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

const char* const kOpenableSchemes[] = { "http://", "https://" };

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

// A control character or a blank could make the browser (or a helper script it
// runs) read the text as more than one address.
bool hasUnsafeCharacter(const std::string& url)
{
    return std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

} // namespace

bool UrlOpener::isOpenable(const std::string& url)
{
    if (hasUnsafeCharacter(url))
        return false;
    for (const char* scheme : kOpenableSchemes) {
        const std::string prefix(scheme);
        // The host must follow the scheme at once: "http:///x" names none.
        if (startsWithIgnoringCase(url, prefix) && url.size() > prefix.size() && url[prefix.size()] != '/')
            return true;
    }
    return false;
}

bool UrlOpener::openUrl(const std::string& url)
{
    if (url.empty()) {
        platformLog(LogLevel::Warn, "url", "the link is not set (a link.NAME line of the settings file sets it)");
        return false;
    }
    if (!isOpenable(url)) {
        platformLog(LogLevel::Warn, "url", "refused to open a link that is not an http or https address");
        return false;
    }
    return launch(url);
}

} // namespace eng
