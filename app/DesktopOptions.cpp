/*
 * Turns the command line and the settings file into DesktopOptions, then checks the paths they
 * name. One table describes the options, and a row's apply function converts and stores the value
 * wherever it came from, so both sources obey the same rules. Parsing applies the settings first
 * and the arguments over them; checkDesktopPaths comes afterwards, since it may fill in and create
 * the data folder. Problems travel back as message strings, with the empty string meaning success.
 */
#include "app/DesktopOptions.h"

#include "engine/base/Log.h"
#include "engine/services/AppFolders.h"
#include "engine/services/BuildSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>

namespace korvel {

namespace {

namespace fs = std::filesystem;

// Both limits are inclusive: a side of 16 or 8192 is taken, 15 or 8193 is refused.
constexpr int kMinFrameSide = 16;
constexpr int kMaxFrameSide = 8192;
constexpr mode_t kDataFolderMode = 0700;

// Returns an error message, or "" when the value was taken.
using Apply = std::function<std::string(DesktopOptions&, const std::string&)>;

// One row serves both sources: name is matched against the command line, settingsKey against the
// settings file.
struct OptionSpec {
    const char* name;
    const char* settingsKey; // null: the command line only
    bool takesValue;
    Apply apply;
};

// An empty value is refused, so --assets= is an error rather than a way back to the default.
std::string setText(std::string DesktopOptions::*field, DesktopOptions& options, const std::string& value)
{
    if (value.empty())
        return "needs a value";
    options.*field = value;
    return {};
}

Apply text(std::string DesktopOptions::*field)
{
    return [field](DesktopOptions& options, const std::string& value) { return setText(field, options, value); };
}

std::string setFrame(DesktopOptions& options, const std::string& value)
{
    if (!parseFrameSize(value, options.frameWidth, options.frameHeight))
        return "expected WxH with sides from " + std::to_string(kMinFrameSide) + " to "
            + std::to_string(kMaxFrameSide) + " pixels (for example 1136x640), got '" + value + "'";
    return {};
}

std::string setSeconds(DesktopOptions& options, const std::string& value)
{
    double seconds = 0;
    const char* end = value.data() + value.size();
    // The whole text has to be consumed: 2.5 passes, while 5s stops at the s and is refused.
    // from_chars also accepts inf and nan, hence the finite test.
    const auto [stop, failure] = std::from_chars(value.data(), end, seconds);
    if (value.empty() || failure != std::errc() || stop != end || !std::isfinite(seconds) || seconds < 0)
        return "expected a number of seconds of at least 0, got '" + value + "'";
    options.seconds = seconds;
    return {};
}

// The engine's build settings read these; they only have to parse here.
std::string passOn(DesktopOptions&, const std::string&)
{
    return {};
}

// Checks without storing: the build settings read the address for themselves, and a bad one is
// reported here before anything starts.
std::string checkServer(DesktopOptions&, const std::string& value)
{
    if (!eng::BuildSettings::isHttpAddress(value))
        return "expected an http:// or https:// address, got '" + value + "'";
    return {};
}

// The rows that store nothing are listed so that their names are not reported as unknown and their
// values are skipped properly.
const OptionSpec kOptions[] = {
    { "--frame", "frame", true, setFrame },
    { "--data-dir", "data_dir", true, text(&DesktopOptions::dataDir) },
    { "--assets", "assets", true, text(&DesktopOptions::assetsDir) },
    { "--script", nullptr, true, text(&DesktopOptions::scriptFile) },
    { "--screenshot", nullptr, true, text(&DesktopOptions::screenshotFile) },
    { "--mine", nullptr, true, text(&DesktopOptions::mineTilesFile) },
    { "--seconds", nullptr, true, setSeconds },
    { "--store-journal", nullptr, true, text(&DesktopOptions::storeJournalFile) },
    { "--headless", nullptr, false, [](DesktopOptions& o, const std::string&) { o.headless = true; return std::string(); } },
    { "--help", nullptr, false, [](DesktopOptions& o, const std::string&) { o.help = true; return std::string(); } },
    { "--server", nullptr, true, checkServer },
    { "--api-key", nullptr, true, passOn },
    { "--links", nullptr, true, passOn },
    { "--settings", nullptr, true, passOn },
};

const OptionSpec* findOption(const std::string& name)
{
    for (const OptionSpec& spec : kOptions)
        if (name == spec.name)
            return &spec;
    return nullptr;
}

// The first bad value is kept as the error and later pairs are not applied; options set before it
// stay set. A key that matches no row is passed over, because the same file also holds keys for
// the build settings.
std::string readSettings(DesktopOptions& options, const std::string& file)
{
    std::string error;
    eng::BuildSettings::readPairs(file, [&](const std::string& key, const std::string& value) {
        for (const OptionSpec& spec : kOptions)
            if (error.empty() && spec.settingsKey && key == spec.settingsKey)
                if (std::string problem = spec.apply(options, value); !problem.empty())
                    error = file + ": " + key + ": " + problem;
    });
    return error;
}

bool writableFolder(const fs::path& folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Takes the path by reference because an empty one is replaced by the default folder, and the
// folder lock and the store later use the result.
std::string checkDataDir(std::string& dataDir)
{
    if (dataDir.empty())
        dataDir = eng::AppFolders::writableFolder();
    if (dataDir.empty())
        return "no folder for the game's data: there is no home folder, so name one with --data-dir DIR";
    std::error_code failure;
    const fs::path folder(dataDir);
    // symlink_status looks at the link itself: a link to a missing target counts as existing, so
    // nothing is made through it and the stat below refuses it.
    if (!fs::exists(fs::symlink_status(folder, failure))) {
        // A folder the program makes holds the player's e-mail and name: this user's
        // alone. Its parents are made as any program makes them.
        if (folder.has_parent_path())
            fs::create_directories(folder.parent_path(), failure);
        // mkdir's mode is cut by the umask (0700 under a umask of 0177 gives 0600), so chmod sets
        // the exact bits, and just on a folder made here. A failed mkdir is not reported at this
        // point; the stat below finds out.
        if (::mkdir(folder.c_str(), kDataFolderMode) == 0)
            ::chmod(folder.c_str(), kDataFolderMode);
    }
    struct stat info { };
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return "--data-dir " + dataDir + ": not a folder and cannot be made one";
    if (!writableFolder(dataDir))
        return "--data-dir " + dataDir + ": the folder is not writable";
    // A folder that was there already is not ours to narrow (it may be shared, or
    // the current one); the store's files and secrets are private by themselves.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        eng::platformLog(eng::LogLevel::Warn, "desktop",
                         "the data folder %s is open to others (mode %04o); its store and secrets stay this user's",
                         dataDir.c_str(), static_cast<unsigned>(info.st_mode & 07777));
    return {};
}

std::string checkAssets(const std::string& assetsDir)
{
    std::error_code failure;
    if (assetsDir.empty())
        return {};
    if (!fs::is_directory(assetsDir, failure))
        return "--assets " + assetsDir + ": no such folder";
    if (::access(assetsDir.c_str(), R_OK | X_OK) != 0)
        return "--assets " + assetsDir + ": the folder cannot be read";
    return {};
}

std::string checkReadableFile(const char* option, const std::string& file)
{
    std::error_code failure;
    if (file.empty())
        return {};
    if (!fs::is_regular_file(file, failure) || ::access(file.c_str(), R_OK) != 0)
        return std::string(option) + " " + file + ": no readable file there";
    return {};
}

// The picture need not exist yet, so the check is on the folder it will go in.
std::string checkScreenshot(const std::string& screenshotFile)
{
    std::error_code failure;
    if (screenshotFile.empty())
        return {};
    if (fs::is_directory(screenshotFile, failure))
        return "--screenshot " + screenshotFile + ": that is a folder; name a .png file";
    // A bare name such as shot.png has no parent path; the current folder is used for it.
    fs::path folder = fs::path(screenshotFile).parent_path();
    if (folder.empty())
        folder = ".";
    if (!fs::is_directory(folder, failure))
        return "--screenshot " + screenshotFile + ": the folder " + folder.string() + " does not exist";
    if (!writableFolder(folder))
        return "--screenshot " + screenshotFile + ": the folder " + folder.string() + " is not writable";
    return {};
}

} // namespace

// width and height are written only on success, so a refused text leaves the caller's sizes as
// they were.
bool parseFrameSize(const std::string& text, int& width, int& height)
{
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* middle = begin + x;
    const char* end = begin + text.size();
    // Each number has to fill its side of the x. In 1136x640 the x is at index 4 and the halves
    // give 1136 and 640; x640 fails on the empty first half, 10x20x30 on the second x, and a
    // number too large for int comes back as an error.
    const auto first = std::from_chars(begin, middle, w);
    const auto second = std::from_chars(middle + 1, end, h);
    if (first.ec != std::errc() || first.ptr != middle || second.ec != std::errc() || second.ptr != end)
        return false;
    if (w < kMinFrameSide || h < kMinFrameSide || w > kMaxFrameSide || h > kMaxFrameSide)
        return false;
    width = w;
    height = h;
    return true;
}

OptionsResult parseDesktopOptions(const std::vector<std::string>& arguments, const std::string& settingsFile)
{
    OptionsResult result;
    // The default file may well be missing; one named on the command line must be there.
    if (const std::string named = eng::BuildSettings::namedFilePath(arguments, ""); !named.empty())
        if (const std::string problem = eng::BuildSettings::checkFile(named); !problem.empty()) {
            result.error = "--settings " + named + ": " + problem;
            return result;
        }
    // These values are applied before the arguments, so an argument for the same option overwrites
    // them.
    const std::string file = eng::BuildSettings::namedFilePath(arguments, settingsFile);
    if (!file.empty())
        result.error = readSettings(result.options, file);
    // An error from the settings file keeps the loop from starting. An option given twice ends
    // with its last value.
    for (std::size_t i = 0; i < arguments.size() && result.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        // The first equals sign splits, so --data-dir=a=b gives the value a=b. Without one, equals
        // is npos and substr returns the whole argument.
        const auto equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionSpec* spec = findOption(name);
        if (!spec) {
            result.error = "unknown option '" + argument + "' (see --help)";
            break;
        }
        std::string value;
        if (equals != std::string::npos) {
            if (!spec->takesValue) {
                result.error = name + " takes no value";
                break;
            }
            value = argument.substr(equals + 1);
        } else if (spec->takesValue) {
            if (i + 1 >= arguments.size()) {
                result.error = name + " needs a value (see --help)";
                break;
            }
            // The next argument is taken whatever it looks like: --script --headless names a
            // script called --headless. Advancing i keeps it from being read as an option too.
            value = arguments[++i];
        }
        if (std::string problem = spec->apply(result.options, value); !problem.empty())
            result.error = name + ": " + problem;
    }
    return result;
}

// The list is built in full, left to right, before the loop looks at it. The data folder may
// therefore be made even when a later path is refused, and the message returned is the first in
// this order.
std::string checkDesktopPaths(DesktopOptions& options)
{
    for (const std::string& problem : { checkDataDir(options.dataDir), checkAssets(options.assetsDir),
             checkReadableFile("--script", options.scriptFile), checkReadableFile("--mine", options.mineTilesFile),
             checkScreenshot(options.screenshotFile) })
        if (!problem.empty())
            return problem;
    return {};
}

std::string desktopUsage(const std::string& program)
{
    return "usage: " + program + R"( [options]
  --frame WxH        window size in device pixels (default 1136x640)
  --server URL       the game server's base address
  --api-key KEY      the key every request to the server carries
  --data-dir DIR     where the key-value store and protected storage live
  --assets DIR       the game's art, fonts and sounds
  --headless         no window: an off-screen frame, game time advancing one
                     animation interval per frame
  --script FILE      run a play script (see README.md)
  --screenshot FILE  write the last frame as PNG
  --mine FILE        open the mine first, loaded from a tiles reply in FILE
                     (for example app/demo/mine-tiles.json)
  --seconds N        quit after N seconds of game time
  --store-journal FILE
                     append to FILE each store write before it is made and an
                     acknowledgement once it has returned (for crash tests)
  --settings FILE    the settings file to read instead of
                     ~/.config/korvel-miner/settings.conf ("key = value" lines;
                     keys frame, data_dir, assets, server_url, api_key,
                     links_file, link.NAME)
  --help             this text

environment:
  KORVEL_SERVER_URL, KORVEL_API_KEY, KORVEL_LINKS_FILE
                     the server address, the API key and the links file; they
                     override the settings file, and the options override them
)";
}

} // namespace korvel
