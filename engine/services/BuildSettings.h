#pragma once

#include "engine/services/AppFolders.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// What the build supplies and the repository never holds: the game server's base
// address, the API key every request carries and the outbound link addresses.
// Later sources override earlier ones: the settings file, then the environment
// (KORVEL_SERVER_URL, KORVEL_API_KEY, KORVEL_LINKS_FILE), then the program's
// options (--server, --api-key, --links, and --settings to name another file).
class BuildSettings {
public:
    using Environment = AppFolders::Environment; // empty: the system environment

    // The whole order above. Reports once what is missing or doubtful.
    static BuildSettings load(const std::vector<std::string>& arguments, const Environment& environment = {});
    // $XDG_CONFIG_HOME/korvel-miner/settings.conf, else ~/.config/korvel-miner/settings.conf.
    static std::string defaultFilePath(const Environment& environment = {});
    // The file the last "--settings FILE" or "--settings=FILE" names; `fallback`
    // when none does. The desktop program reads its own keys from the same file.
    static std::string namedFilePath(const std::vector<std::string>& arguments, const std::string& fallback);

    const std::string& getServerUrl() const { return m_serverUrl; }
    void setServerUrl(std::string url) { m_serverUrl = std::move(url); }
    const std::string& getApiKey() const { return m_apiKey; }
    void setApiKey(std::string key) { m_apiKey = std::move(key); }
    // "" when the build names no such link.
    std::string getLink(const std::string& name) const;
    void setLink(const std::string& name, std::string url) { m_links[name] = std::move(url); }
    const std::map<std::string, std::string>& getLinks() const { return m_links; }

    // "key = value" lines, '#' starts a comment: server_url, api_key, links_file
    // and link.<name>. Returns false when the file cannot be read.
    bool readFile(const std::string& path);
    // Each "key = value" line of a file in that format, for programs that keep
    // their own keys beside these. False when the file cannot be read.
    using PairHandler = std::function<void(const std::string& key, const std::string& value)>;
    static bool readPairs(const std::string& path, const PairHandler& pair);
    // "name = address" lines.
    bool readLinksFile(const std::string& path);
    void applyEnvironment(const Environment& environment);
    // Unknown options are left for the program.
    void applyOptions(const std::vector<std::string>& arguments);

    // The shape the server expects: six capital letters, '_', 41 lower-case
    // letters or digits, '_', five capital letters.
    static bool isWellFormedApiKey(const std::string& key);
    // An http:// or https:// address with a host.
    static bool isHttpAddress(const std::string& url);
    // A settings file is a few lines; anything longer (or not a regular file: a
    // FIFO, /dev/zero) is refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
    // "" when the file can be read as settings, else why not.
    static std::string checkFile(const std::string& path);
    // Logs (without any key) a missing or malformed key, a server address that is
    // not http(s), and plain http to a host outside loopback. Returns true when
    // nothing was wrong enough to stop requests reaching a server.
    bool report() const;

private:
    void assign(const std::string& key, const std::string& value, const std::string& folder);

    std::string m_serverUrl;
    std::string m_apiKey;
    std::map<std::string, std::string> m_links;
};

} // namespace eng
