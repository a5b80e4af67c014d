/*
 * Turns a button tag into a setting name through the screen's own table, and the setting name into
 * its value in the build settings. Showing and opening take the same two steps, and nothing is
 * cached between them. An empty string stands for an unknown tag as well as for a setting without
 * a value.
 */
#include "game/screens/InfoLinks.h"

#include "engine/base/Log.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/Services.h"
#include "engine/services/UrlOpener.h"

#include <algorithm>

namespace {

// The first entry wins when a tag occurs twice. The result points into the caller's table and
// lives only as long as that does.
const InfoLinks::Link* find(std::span<const InfoLinks::Link> links, int tag)
{
    const auto found = std::find_if(links.begin(), links.end(), [tag](const InfoLinks::Link& link) {
        return link.tag == tag;
    });
    return found == links.end() ? nullptr : &*found;
}

} // namespace

std::string InfoLinks::text(const char* setting)
{
    return eng::Services::buildSettings().getLink(setting);
}

std::string InfoLinks::text(const char* setting, const std::string& before, const std::string& after)
{
    const std::string value = text(setting);
    return value.empty() ? value : before + value + after;
}

std::string InfoLinks::text(std::span<const Link> links, int tag)
{
    const Link* link = find(links, tag);
    return link ? text(link->setting) : std::string();
}

bool InfoLinks::open(std::span<const Link> links, int tag)
{
    const Link* link = find(links, tag);
    if (!link)
        return false;
    const std::string address = text(link->setting);
    // An unknown tag was turned away silently above; a known link without an address leaves a log
    // line.
    if (address.empty()) {
        eng::log("No address is configured for the link %s", link->setting);
        return false;
    }
    // The opener's answer is not the screen's business: it stays as it was.
    eng::Services::urlOpener().openUrl(address);
    return true;
}

bool InfoLinks::contains(std::span<const Link> links, int tag)
{
    return find(links, tag) != nullptr;
}
