/*
 * Checks how build settings are gathered from a configuration file, environment variables and
 * command line options, and what is reported about the result. The fixture gives the tests a
 * temporary configuration folder and a map that stands in for the process environment, so the
 * loading tests write files, fill the map and call load with both. The last two tests need no
 * files: they check the shape of a key, and the verdict and log lines of report. The key must stay
 * out of the log both when loading and when reporting.
 */
#include "tests/support/DummyApiKey.h"
#include "engine/base/Log.h"
#include "engine/services/BuildSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using eng::BuildSettings;

// Six capitals, '_', 41 lower-case letters and digits, '_', five capitals.
const std::string kDummyKey = test::kDummyApiKey;

class BuildSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from sharing, and
        // removing, each other's folder.
        folder = fs::temp_directory_path() / ("korvel-settings-" + std::to_string(::getpid()));
        fs::create_directories(folder / "korvel-miner");
        // Makes the loader look for korvel-miner/settings.conf under the temporary folder instead
        // of the user's own configuration.
        variables["XDG_CONFIG_HOME"] = folder.string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and a
    // load that follows reads the whole text.
    void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // Looks names up as getenv would, with null for an absent one. The result captures the fixture
    // and hands out pointers into the map's strings, so a pointer holds only until that entry is
    // changed or erased.
    BuildSettings::Environment environment()
    {
        return [this](const char* name) -> const char* {
            auto it = variables.find(name);
            return it == variables.end() ? nullptr : it->second.c_str();
        };
    }

    fs::path folder;
    std::map<std::string, std::string> variables;
};

TEST_F(BuildSettingsTest, FileThenEnvironmentThenOptions)
{
    // links_file is a bare name and its file lies beside settings.conf, so the first row gets its
    // chat link only if the name is resolved against that folder.
    write(folder / "korvel-miner" / "settings.conf",
          "# build settings\n"
          "server_url = http://file.example:4000\n"
          "api_key = " + kDummyKey + "\n"
          "links_file = links.conf\n"
          "link.terms = https://file.example/terms\n");
    write(folder / "korvel-miner" / "links.conf", "video = https://file.example/video\nchat=https://chat.example\n");
    write(folder / "env-links.conf", "chat = https://env.example/chat\n");

    struct Case {
        std::map<std::string, std::string> variables;
        std::vector<std::string> arguments;
        std::string server;
        std::string chat;
    };
    // Later sources win one setting at a time: in the third row the option beats the variable for
    // the server, while chat still comes from the file named in settings.conf.
    const Case cases[] = {
        { {}, {}, "http://file.example:4000", "https://chat.example" },
        { { { "KORVEL_SERVER_URL", "http://127.0.0.1:4000" },
            { "KORVEL_LINKS_FILE", (folder / "env-links.conf").string() } },
          {},
          "http://127.0.0.1:4000",
          "https://env.example/chat" },
        { { { "KORVEL_SERVER_URL", "http://127.0.0.1:4000" } },
          { "game", "--server", "https://opt.example:4000", "--fullscreen" },
          "https://opt.example:4000",
          "https://chat.example" },
        { {}, { "game", "--server=http://localhost:4000" }, "http://localhost:4000", "https://chat.example" },
    };
    for (const Case& c : cases) {
        for (const auto& [name, value] : c.variables)
            variables[name] = value;
        eng::LogCapture log;
        const BuildSettings settings = BuildSettings::load(c.arguments, environment());
        EXPECT_EQ(settings.getServerUrl(), c.server);
        EXPECT_EQ(settings.getApiKey(), kDummyKey);
        EXPECT_EQ(settings.getLink("chat"), c.chat);
        EXPECT_EQ(settings.getLink("terms"), "https://file.example/terms");
        EXPECT_EQ(settings.getLink("video"), "https://file.example/video");
        EXPECT_EQ(settings.getLink("nothing"), "");
        EXPECT_FALSE(log.contains(kDummyKey));
        // Takes back only what this row added, so the next row does not inherit its server or
        // links file; XDG_CONFIG_HOME stays set.
        for (const auto& [name, value] : c.variables)
            variables.erase(name);
    }
}

// The desktop program reads its own keys from the file these name, so both
// forms must reach the build settings too.
TEST_F(BuildSettingsTest, SettingsOptionNamesAnotherFileInEitherForm)
{
    write(folder / "korvel-miner" / "settings.conf", "server_url = http://default.example\n");
    const std::string other = (folder / "other.conf").string();
    write(other, "server_url = http://other.example\n");

    // In the last row the later of two options wins although its file does not exist, and the
    // server is then empty: neither the earlier file nor the default one fills in.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "game" }, "http://default.example" },
        { { "game", "--settings", other }, "http://other.example" },
        { { "game", "--settings=" + other }, "http://other.example" },
        { { "game", "--settings=" + other, "--settings", (folder / "none.conf").string() }, "" },
    };
    for (const auto& [arguments, server] : cases) {
        eng::LogCapture log;
        EXPECT_EQ(BuildSettings::load(arguments, environment()).getServerUrl(), server) << arguments.back();
    }
}

TEST_F(BuildSettingsTest, ApiKeyShape)
{
    // A key has 6 + 1 + 41 + 1 + 5 = 54 characters, with '_' at indexes 6 and 48. The bad rows
    // break one rule each: a missing first character, lower case in the leading block, a capital
    // at index 7, '-' at index 48, and a 55th character.
    const std::pair<std::string, bool> cases[] = {
        { kDummyKey, true },
        { "", false },
        { kDummyKey.substr(1), false },
        { "abcdef" + kDummyKey.substr(6), false },
        { kDummyKey.substr(0, 7) + "A" + kDummyKey.substr(8), false },
        { kDummyKey.substr(0, 48) + "-" + kDummyKey.substr(49), false },
        { kDummyKey + "Z", false },
    };
    for (const auto& [key, wellFormed] : cases)
        EXPECT_EQ(BuildSettings::isWellFormedApiKey(key), wellFormed) << key;
}

TEST_F(BuildSettingsTest, ReportNamesWhatIsMissingOrDoubtfulWithoutTheKey)
{
    struct Case {
        std::string server;
        std::string key;
        bool usable;
        std::string logged;
    };
    // Holds the whole dummy key, so the log check at the end of the loop also catches a report
    // that quotes a malformed key.
    const std::string badKey = "not-a-key-" + kDummyKey;
    // Only a missing key or an unusable address makes the settings unusable; an odd key or plain
    // http to another host is logged but accepted. The last row starts like a loopback address yet
    // names another host, so comparing prefixes would miss the warning.
    const Case cases[] = {
        { "http://127.0.0.1:4000", kDummyKey, true, "" },
        { "https://game.example:4000", kDummyKey, true, "" },
        { "http://[::1]:4000", kDummyKey, true, "" },
        { "http://127.0.0.1:4000", "", false, "no API key" },
        { "http://127.0.0.1:4000", badKey, true, "expected shape" },
        { "", kDummyKey, false, "no server address" },
        { "ftp://game.example", kDummyKey, false, "not an http or https address" },
        { "game.example:4000", kDummyKey, false, "not an http or https address" },
        { "http://game.example:4000", kDummyKey, true, "plain http" },
        { "http://127.0.0.1.game.example:4000", kDummyKey, true, "plain http" },
    };
    for (const Case& c : cases) {
        BuildSettings settings;
        settings.setServerUrl(c.server);
        settings.setApiKey(c.key);
        eng::LogCapture log;
        EXPECT_EQ(settings.report(), c.usable) << c.server << " " << c.key;
        if (c.logged.empty())
            EXPECT_TRUE(log.lines().empty()) << log.text();
        else
            EXPECT_EQ(log.count(c.logged), 1u) << log.text();
        EXPECT_FALSE(log.contains(kDummyKey));
    }
}

} // namespace
