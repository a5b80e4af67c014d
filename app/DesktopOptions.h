#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvel {

// What the desktop program is asked to do, from its command line and the
// settings file (keys frame, data_dir, assets; the options win). The server
// address and the API key are read by the engine's build settings from the same
// sources; they are accepted here so the command line parses as one.
struct DesktopOptions {
    int frameWidth { 1136 };
    int frameHeight { 640 };
    std::string dataDir;
    std::string assetsDir;
    bool headless { false };
    std::string scriptFile;
    std::string screenshotFile;
    // A tiles reply of the game server: the program opens the mine with it instead of the home screen.
    std::string mineTilesFile;
    // Game time after which the program quits, a script or not; none: until the
    // window closes or the script ends (headless without a script:
    // kDefaultHeadlessSeconds).
    std::optional<double> seconds;
    // A file where the store keeps the journal of its writes (for the kill test); empty: none.
    std::string storeJournalFile;
    bool help { false };

    static constexpr double kDefaultHeadlessSeconds = 5;
};

struct OptionsResult {
    DesktopOptions options;
    // Empty when the options are usable.
    std::string error;
};

// Reads "--name value" and "--name=value". `settingsFile` supplies defaults
// ("" or a missing file: none).
OptionsResult parseDesktopOptions(const std::vector<std::string>& arguments, const std::string& settingsFile);
// Checks the paths the options name (folders exist or can be made, files can be
// read or written); the first problem as a message, else empty.
std::string checkDesktopPaths(DesktopOptions& options);
// Parses "WxH"; false when it is not two positive sizes the program can draw.
bool parseFrameSize(const std::string& text, int& width, int& height);
std::string desktopUsage(const std::string& program);

} // namespace korvel
