/*
 * Builds the settings and data folder paths from environment variables, read through the given
 * Environment or, when that is empty, std::getenv.
 */
#include "engine/services/AppFolders.h"

#include <cstdlib>

namespace eng::AppFolders {

namespace {

const char* const kAppFolderName = "/korvel-miner";

std::string folder(const Environment& environment, const char* variable, const char* underHome)
{
    const Environment get = orSystem(environment);
    // Only an absolute path counts; an unset, empty or relative one falls through to HOME. With
    // HOME=/home/a, configFolder gives /home/a/.config plus kAppFolderName.
    if (const char* base = get(variable); base && *base == '/')
        return base + std::string(kAppFolderName);
    if (const char* home = get("HOME"); home && *home)
        return home + std::string(underHome) + kAppFolderName;
    // With neither variable usable the result is empty, which callers have to expect.
    return {};
}

} // namespace

Environment orSystem(const Environment& environment)
{
    if (environment)
        return environment;
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string configFolder(const Environment& environment)
{
    return folder(environment, "XDG_CONFIG_HOME", "/.config");
}

std::string writableFolder(const Environment& environment)
{
    return folder(environment, "XDG_DATA_HOME", "/.local/share");
}

} // namespace eng::AppFolders
