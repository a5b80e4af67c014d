/*
 * Checks how a command line and a settings file turn into DesktopOptions, and how the paths in
 * them are then judged. The parsing cases come from a table whose rows give arguments and either a
 * piece of the expected error or the expected frame size. The other tests write real files and
 * folders in a temporary folder, then parse or check against them. Parsing and checkDesktopPaths
 * both report a problem as text that is empty on success, so failures are matched by a fragment.
 */
#include "app/DesktopOptions.h"
#include "tests/support/TemporaryFolder.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

using korvel::DesktopOptions;
using korvel::parseDesktopOptions;

struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* error; // "" when the options parse
    // Width and height are compared only when the error is empty, so failing rows just hold 0.
    int width;
    int height;
};

class OptionsTest : public ::testing::TestWithParam<OptionCase> { };

TEST_P(OptionsTest, ParsesOrSaysWhatIsWrong)
{
    const OptionCase& c = GetParam();
    const korvel::OptionsResult result = parseDesktopOptions(c.arguments, "");
    // A failing row ends here: the options beside an error are not looked at.
    if (*c.error) {
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        return;
    }
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.options.frameWidth, c.width);
    EXPECT_EQ(result.options.frameHeight, c.height);
}

// Some rows mark a boundary. "1136x640px" begins with a valid size, so the whole value has to
// match. /dev/zero never reaches an end, so it has to be refused for its kind before anything
// tries to read it all. The row names become part of the test names, so they must be unique and
// free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Cases, OptionsTest,
    ::testing::Values(OptionCase { "defaults", {}, "", 1136, 640 },
        OptionCase { "wide", { "--frame", "2340x1080" }, "", 2340, 1080 },
        OptionCase { "withEquals", { "--frame=1024x768" }, "", 1024, 768 },
        OptionCase { "serverOptionsPassOn", { "--server", "http://127.0.0.1:1", "--api-key", "K" }, "", 1136, 640 },
        OptionCase { "unknown", { "--fullscreen" }, "unknown option '--fullscreen'", 0, 0 },
        OptionCase { "missingValue", { "--frame" }, "--frame needs a value", 0, 0 },
        OptionCase { "badFrame", { "--frame", "1136*640" }, "expected WxH", 0, 0 },
        OptionCase { "frameTrailing", { "--frame", "1136x640px" }, "expected WxH", 0, 0 },
        OptionCase { "frameZero", { "--frame", "0x640" }, "expected WxH", 0, 0 },
        OptionCase { "frameHuge", { "--frame", "100000x640" }, "expected WxH", 0, 0 },
        OptionCase { "negativeSeconds", { "--seconds", "-1" }, "--seconds: expected a number", 0, 0 },
        OptionCase { "wordSeconds", { "--seconds", "two" }, "--seconds: expected a number", 0, 0 },
        OptionCase { "flagWithValue", { "--headless=yes" }, "--headless takes no value", 0, 0 },
        OptionCase { "serverOfAnotherScheme", { "--server", "ftp://127.0.0.1" }, "--server: expected an http", 0, 0 },
        OptionCase { "serverWithoutScheme", { "--server=127.0.0.1:4000" }, "--server: expected an http", 0, 0 },
        OptionCase { "settingsMissing", { "--settings", "/nonexistent/settings.conf" }, "no such file", 0, 0 },
        OptionCase { "settingsFolder", { "--settings", "/tmp" }, "/tmp: not a regular file", 0, 0 },
        OptionCase { "settingsEndless", { "--settings=/dev/zero" }, "/dev/zero: not a regular file", 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsFileTest, SettingsFileGivesDefaultsThatOptionsOverride)
{
    test::TemporaryFolder folder;
    test::writeFileBytes(folder.file("settings.conf"),
        "# desktop\nframe = 1024x768\ndata_dir = /tmp/somewhere\nserver_url = http://127.0.0.1:9\n");
    // The file arrives here as the second argument and in the next call through --settings; both
    // routes must deliver its data_dir.
    const auto fromFile = parseDesktopOptions({}, folder.file("settings.conf"));
    EXPECT_EQ(fromFile.error, "");
    EXPECT_EQ(fromFile.options.frameWidth, 1024);
    EXPECT_EQ(fromFile.options.dataDir, "/tmp/somewhere");
    const auto overridden = parseDesktopOptions(
        { "--settings", folder.file("settings.conf"), "--frame", "2340x1080", "--seconds", "2.5", "--headless" }, "");
    EXPECT_EQ(overridden.error, "");
    // Overriding works option by option: --frame replaces the file's 1024, while data_dir, not
    // given on the command line, keeps the file's value.
    EXPECT_EQ(overridden.options.frameWidth, 2340);
    EXPECT_EQ(overridden.options.dataDir, "/tmp/somewhere");
    EXPECT_TRUE(overridden.options.headless);
    EXPECT_DOUBLE_EQ(overridden.options.seconds.value_or(0), 2.5);

    // This is 1,048,577 bytes, one more than 1 MiB. The content is a single comment line, so the
    // size alone can be the reason for the error.
    test::writeFileBytes(folder.file("huge.conf"), std::string((1u << 20) + 1, '#'));
    EXPECT_NE(parseDesktopOptions({ "--settings", folder.file("huge.conf") }, "").error.find("larger than"),
        std::string::npos);

    // A bad value in a file must be reported with the file and the key, since the user typed no
    // option to look back at.
    test::writeFileBytes(folder.file("bad.conf"), "frame = big\n");
    EXPECT_NE(parseDesktopOptions({}, folder.file("bad.conf")).error.find("bad.conf: frame: expected WxH"),
        std::string::npos);
}

TEST(OptionsPathsTest, UnusablePathsAreNamedAndAMissingDataFolderIsMade)
{
    test::TemporaryFolder folder;
    test::writeFileBytes(folder.file("play.txt"), "wait 1\n");
    const auto with = [&](std::string DesktopOptions::*field, std::string value, std::string dataDir = {}) {
        DesktopOptions options;
        options.dataDir = dataDir.empty() ? folder.path() : dataDir;
        // Set after dataDir, so a row about dataDir itself replaces the usable folder put there
        // first, and the other rows fail only for their own field.
        options.*field = std::move(value);
        return options;
    };
    const struct {
        DesktopOptions options;
        // Empty when the paths are usable. A screenshot file need not exist yet, but its folder
        // must, hence "no/shot.png".
        const char* error;
    } cases[] = {
        { with(&DesktopOptions::dataDir, folder.file("new/data")), "" },
        { with(&DesktopOptions::dataDir, folder.file("play.txt")), "not a folder" },
        { with(&DesktopOptions::assetsDir, folder.file("art")), "--assets" },
        { with(&DesktopOptions::scriptFile, folder.file("none.txt")), "--script" },
        { with(&DesktopOptions::screenshotFile, folder.file("no/shot.png")), "does not exist" },
        { with(&DesktopOptions::screenshotFile, folder.path()), "that is a folder" },
    };
    for (auto c : cases) {
        const std::string problem = korvel::checkDesktopPaths(c.options);
        if (*c.error)
            EXPECT_NE(problem.find(c.error), std::string::npos) << problem;
        else
            EXPECT_EQ(problem, "");
    }
    // Neither "new" nor "new/data" existed before, so the check must have made both levels.
    struct stat info { };
    EXPECT_EQ(::stat(folder.file("new/data").c_str(), &info), 0);
}

TEST(OptionsPathsTest, AMadeDataFolderIsPrivateAndAnExistingOneKeepsItsMode)
{
    test::TemporaryFolder folder;
    // Under 022 a folder made with mode 0777 would end as 0755, so finding 0700 below shows that
    // the program itself asks for a private folder. The mask belongs to the whole process and is
    // put back at the end.
    const mode_t previousMask = ::umask(022);
    const auto modeOf = [](const std::string& path) {
        // Zeroed, so that a path that cannot be read gives mode 0 and matches none of the expected
        // modes.
        struct stat info { };
        ::stat(path.c_str(), &info);
        // Keeps the sticky bit along with the permissions and drops the file type, so 01777 can be
        // compared whole.
        return info.st_mode & 07777;
    };
    const auto check = [](std::string dataDir) {
        korvel::DesktopOptions options;
        options.dataDir = std::move(dataDir);
        return korvel::checkDesktopPaths(options);
    };

    EXPECT_EQ(check(folder.file("made/data")), "");
    EXPECT_EQ(modeOf(folder.file("made/data")), 0700u);

    const std::string shared = folder.file("shared");
    // The mode is set by chmod afterwards because mkdir applies the mask: 01777 under 022 would
    // lose the write bits of group and others.
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ::chmod(shared.c_str(), 01777);
    ASSERT_EQ(::symlink(shared.c_str(), folder.file("link").c_str()), 0);
    const std::string current = std::filesystem::current_path();
    const std::string here = folder.file("here");
    ASSERT_EQ(::mkdir(here.c_str(), 0755), 0);
    ::chmod(here.c_str(), 0755);
    // The same rule is tried on a folder named directly, through a link and as ".". Mode 0755 also
    // counts as open to others, though they can only read and enter it.
    for (const auto& [dataDir, mode] : { std::pair<std::string, mode_t> { shared, 01777 },
             std::pair<std::string, mode_t> { folder.file("link"), 01777 },
             std::pair<std::string, mode_t> { ".", 0755 } }) {
        // The working folder is changed just for the check, which is what gives "." its meaning.
        std::filesystem::current_path(here);
        // A new capture for each row, so one row's warning cannot satisfy the next.
        eng::LogCapture log;
        EXPECT_EQ(check(dataDir), "") << dataDir;
        std::filesystem::current_path(current);
        // For the link this reads the target's mode, which would show a change made through the
        // link.
        EXPECT_EQ(modeOf(dataDir == "." ? here : shared), mode) << dataDir;
        EXPECT_TRUE(log.contains("is open to others")) << dataDir;
    }
    ::umask(previousMask);
}

} // namespace
