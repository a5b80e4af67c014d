/*
 * Gathers the server address, API key and named links from a settings file, then environment
 * variables, then program options; a later source overrides an earlier one. The variables and
 * options are mapped by two tables onto the file's own keys, so all three sources end in `assign`.
 * Files are read through `forEachPair`, which applies `checkFile` before opening anything.
 * `report` runs last, on the merged values, and only logs: `load` returns the settings even when
 * they are unusable.
 */
#include "engine/services/BuildSettings.h"

#include "engine/base/Log.h"
#include "engine/services/AppFolders.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

namespace eng {

namespace {

const char* const kTag = "settings";
const char* const kLinkPrefix = "link.";

struct Option {
    const char* name;
    const char* settingsKey;
};

// Program options and environment variables, each onto the settings file's key.
const Option kOptions[] = {
    { "--server", "server_url" },
    { "--api-key", "api_key" },
    { "--links", "links_file" },
};
const Option kVariables[] = {
    { "KORVEL_SERVER_URL", "server_url" },
    { "KORVEL_API_KEY", "api_key" },
    { "KORVEL_LINKS_FILE", "links_file" },
};
const char* const kSettingsOption = "--settings";

// Carriage return counts as blank, so files with CRLF line ends give the same values as those with
// LF.
std::string trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Absolute paths stay as they are. With an empty folder a relative path is left to the working
// directory.
std::string resolve(const std::string& path, const std::string& folder)
{
    if (path.empty() || path[0] == '/' || folder.empty())
        return path;
    return folder + "/" + path;
}

// Calls `line` with each "key = value" pair of the file.
template <class Handler>
bool forEachPair(const std::string& path, Handler line)
{
    if (!BuildSettings::checkFile(path).empty())
        return false;
    std::ifstream in(path);
    if (!in)
        return false;
    std::string text;
    while (std::getline(in, text)) {
        const std::string content = trim(text);
        // A '#' marks a comment only at the start of a line; later in the line it stays part of
        // the value, as in a URL with a fragment.
        if (content.empty() || content[0] == '#')
            continue;
        const auto equals = content.find('=');
        if (equals == std::string::npos)
            continue;
        line(trim(content.substr(0, equals)), trim(content.substr(equals + 1)));
    }
    return true;
}

struct ServerAddress {
    std::string scheme;
    std::string host;
};

std::optional<ServerAddress> parseServerUrl(const std::string& url)
{
    const auto separator = url.find("://");
    if (separator == std::string::npos)
        return std::nullopt;
    ServerAddress address;
    address.scheme = url.substr(0, separator);
    std::transform(address.scheme.begin(), address.scheme.end(), address.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string rest = url.substr(separator + 3);
    // An IPv6 host has colons of its own, so its end is the closing bracket and not the first ':'.
    if (!rest.empty() && rest[0] == '[') {
        const auto close = rest.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        address.host = rest.substr(1, close - 1);
    } else {
        address.host = rest.substr(0, rest.find_first_of(":/?#"));
    }
    if (address.host.empty())
        return std::nullopt;
    return address;
}

// An address of 127.0.0.0/8 written as one, not a name that merely starts with "127.".
bool isLoopback(const std::string& host)
{
    in_addr address {};
    return host == "localhost" || host == "::1"
        || (::inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127);
}

bool isAll(const std::string& text, std::size_t from, std::size_t count, int (*test)(int))
{
    for (std::size_t i = from; i < from + count; ++i)
        if (!test(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

int isLowerOrDigit(int c)
{
    return std::islower(c) || std::isdigit(c);
}

} // namespace

BuildSettings BuildSettings::load(const std::vector<std::string>& arguments, const Environment& environment)
{
    // The file's path has to be settled from the arguments before the other options are applied,
    // since those must override what the file says.
    const std::string file = namedFilePath(arguments, defaultFilePath(environment));
    BuildSettings settings;
    if (!file.empty() && !settings.readFile(file))
        platformLog(LogLevel::Info, kTag, "no settings file at %s", file.c_str());
    settings.applyEnvironment(environment);
    settings.applyOptions(arguments);
    settings.report();
    return settings;
}

std::string BuildSettings::defaultFilePath(const Environment& environment)
{
    const std::string folder = AppFolders::configFolder(environment);
    return folder.empty() ? folder : folder + "/settings.conf";
}

// The last `--settings` wins, in either the "--settings path" or the "--settings=path" form. One
// at the very end with no value is ignored; "--settings=" gives an empty path, and `load` then
// reads no file.
std::string BuildSettings::namedFilePath(const std::vector<std::string>& arguments, const std::string& fallback)
{
    std::string file = fallback;
    const std::string prefix = std::string(kSettingsOption) + "=";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == kSettingsOption && i + 1 < arguments.size())
            file = arguments[++i];
        else if (arguments[i].rfind(prefix, 0) == 0)
            file = arguments[i].substr(prefix.size());
    }
    return file;
}

std::string BuildSettings::getLink(const std::string& name) const
{
    auto it = m_links.find(name);
    return it == m_links.end() ? std::string() : it->second;
}

bool BuildSettings::readFile(const std::string& path)
{
    // A relative `links_file` inside the settings file is taken from that file's folder; one given
    // by a variable or option is not.
    const std::string folder = folderOf(path);
    return forEachPair(path, [&](const std::string& key, const std::string& value) { assign(key, value, folder); });
}

bool BuildSettings::readPairs(const std::string& path, const PairHandler& pair)
{
    return forEachPair(path, pair);
}

bool BuildSettings::readLinksFile(const std::string& path)
{
    // Names here carry no "link." prefix. Entries merge into the links already held, replacing
    // those of the same name.
    const bool read = forEachPair(path, [this](const std::string& name, const std::string& url) {
        m_links[name] = url;
    });
    if (!read)
        platformLog(LogLevel::Warn, kTag, "cannot read the links file %s", path.c_str());
    return read;
}

void BuildSettings::applyEnvironment(const Environment& environment)
{
    const Environment get = AppFolders::orSystem(environment);
    for (const Option& variable : kVariables)
        if (const char* value = get(variable.name); value && *value)
            assign(variable.settingsKey, value, {});
}

void BuildSettings::applyOptions(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        for (const Option& option : kOptions) {
            const std::string name = option.name;
            if (arguments[i] == name && i + 1 < arguments.size())
                assign(option.settingsKey, arguments[++i], {});
            else if (arguments[i].rfind(name + "=", 0) == 0)
                assign(option.settingsKey, arguments[i].substr(name.size() + 1), {});
        }
    }
}

// Unknown keys are ignored without a message. "link.shop" is stored as "shop". A links file is
// read at once, so between it and "link." entries the later one wins for a shared name.
void BuildSettings::assign(const std::string& key, const std::string& value, const std::string& folder)
{
    if (key == "server_url")
        m_serverUrl = value;
    else if (key == "api_key")
        m_apiKey = value;
    else if (key == "links_file")
        readLinksFile(resolve(value, folder));
    else if (key.rfind(kLinkPrefix, 0) == 0)
        m_links[key.substr(std::char_traits<char>::length(kLinkPrefix))] = value;
}

bool BuildSettings::isWellFormedApiKey(const std::string& key)
{
    // 54 characters: 6 capitals, '_', 41 lowercase letters or digits, '_', 5 capitals. The size is
    // compared first because the checks after it index up to position 53.
    static const std::size_t kLength = 6 + 1 + 41 + 1 + 5;
    return key.size() == kLength && isAll(key, 0, 6, std::isupper) && key[6] == '_'
        && isAll(key, 7, 41, isLowerOrDigit) && key[48] == '_' && isAll(key, 49, 5, std::isupper);
}

bool BuildSettings::isHttpAddress(const std::string& url)
{
    const std::optional<ServerAddress> address = parseServerUrl(url);
    return address && (address->scheme == "http" || address->scheme == "https");
}

// Returns the reason a file is refused, or an empty string when it may be read. Links are
// followed, so a symbolic link to a regular file passes.
std::string BuildSettings::checkFile(const std::string& path)
{
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    if (!std::filesystem::exists(status))
        return "no such file";
    if (!std::filesystem::is_regular_file(status))
        return "not a regular file";
    const std::uintmax_t size = std::filesystem::file_size(path, failure);
    if (failure || size > kMaxFileBytes)
        return "larger than a settings file can be (" + std::to_string(kMaxFileBytes) + " bytes at most)";
    return {};
}

bool BuildSettings::report() const
{
    bool usable = true;
    if (m_apiKey.empty()) {
        platformLog(LogLevel::Error, kTag,
                    "no API key: set api_key in the settings file, KORVEL_API_KEY or --api-key; "
                    "the server will refuse every request");
        // Only a missing key makes the settings unusable; an odd shape is just a warning, which
        // logs the key's length and not the key.
        usable = false;
    } else if (!isWellFormedApiKey(m_apiKey)) {
        platformLog(LogLevel::Warn, kTag, "the API key does not have the expected shape (%zu characters; README.md, "
                    "\"The API key\", gives the shape)",
                    m_apiKey.size());
    }

    const std::optional<ServerAddress> address = parseServerUrl(m_serverUrl);
    if (m_serverUrl.empty()) {
        platformLog(LogLevel::Error, kTag,
                    "no server address: set server_url in the settings file, KORVEL_SERVER_URL or --server");
        usable = false;
    } else if (!isHttpAddress(m_serverUrl)) {
        platformLog(LogLevel::Error, kTag, "the server address %s is not an http or https address",
                    m_serverUrl.c_str());
        usable = false;
    } else if (address->scheme == "http" && !isLoopback(address->host)) {
        platformLog(LogLevel::Warn, kTag, "the server %s is reached over plain http: requests are not encrypted",
                    address->host.c_str());
    }
    return usable;
}

} // namespace eng
