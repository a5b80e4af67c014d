/*
 * Runs the demo scene through DesktopProgram without a display, and opens DesktopDisplay where no
 * display can be had. Some tests call run(), which plays to the end and returns an exit status;
 * others call start, runFrame and stop themselves to look at the program in between. The services
 * are shared by the whole process, so the tests that run a program reset them for the next one.
 * The display tests choose their conditions through environment variables.
 */
#include "app/DesktopDisplay.h"
#include "app/DesktopProgram.h"
#include "engine/assets/Image.h"
#include "engine/base/Log.h"
#include "engine/services/Services.h"
#include "engine/services/UrlOpener.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

struct FrameCase {
    int width;
    int height;
    // The limit on the run, in game time.
    double seconds;
};

class HeadlessRunTest : public ::testing::TestWithParam<FrameCase> {
protected:
    // Runs even when an ASSERT has left the test body early, and after the program in that body is
    // destroyed.
    void TearDown() override { eng::Services::reset(); }
};

// The demo scene through the whole program, as `--headless --seconds N
// --screenshot FILE` runs it.
TEST_P(HeadlessRunTest, WritesAFrameSizedScreenshotThatIsNotOneColour)
{
    const FrameCase& c = GetParam();
    test::TemporaryFolder folder;
    korvel::DesktopOptions options;
    options.frameWidth = c.width;
    options.frameHeight = c.height;
    options.headless = true;
    options.seconds = c.seconds;
    options.dataDir = folder.file("data");
    options.screenshotFile = folder.file("shot.png");
    // The check also makes the data folder, which does not exist yet, and an unusable path stops
    // the test before the run.
    ASSERT_EQ(korvel::checkDesktopPaths(options), "");
    korvel::DesktopProgram program(options, korvel::demoLifecycle(), { "--settings", folder.file("none.conf") });
    EXPECT_EQ(program.run(), 0);

    eng::Image shot;
    ASSERT_TRUE(shot.initWithFile(folder.file("shot.png")));
    EXPECT_EQ(shot.getWidth(), c.width);
    EXPECT_EQ(shot.getHeight(), c.height);
    std::set<std::uint32_t> colours;
    const auto& pixels = shot.getPixels();
    // Steps 388 bytes, or 97 pixels of four bytes, so each sample starts on a pixel's first byte.
    // 97 shares no factor with the widths used here, so the samples move to other columns from row
    // to row: at 1136 wide, a row later they are shifted and do not line up. The fourth byte is
    // left out, so a difference in alpha alone is not a new colour. The loop stops at the third
    // colour.
    for (std::size_t i = 0; i < pixels.size() && colours.size() < 3; i += 4 * 97)
        colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
    EXPECT_GE(colours.size(), 3u);
}

// At 60 frames a second, 2 seconds are about 120 frames and 0.2 seconds about 12. The size is the
// test's name, so two cases may not share one.
INSTANTIATE_TEST_SUITE_P(Frames, HeadlessRunTest,
    ::testing::Values(FrameCase { 1136, 640, 2 }, FrameCase { 2340, 1080, 0.2 }, FrameCase { 1024, 768, 0.2 }),
    [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

// The demo, headless on a temporary folder.
std::unique_ptr<korvel::DesktopProgram> headlessDemo(const test::TemporaryFolder& folder)
{
    // Neither a time limit nor a script is set: the callers start the program and step it
    // themselves.
    korvel::DesktopOptions options;
    options.headless = true;
    options.dataDir = folder.path();
    return std::make_unique<korvel::DesktopProgram>(options, korvel::demoLifecycle(),
        std::vector<std::string> { "--settings", folder.file("none.conf") });
}

TEST(HeadlessProgramTest, GameTimeAdvancesOneIntervalPerFrame)
{
    test::TemporaryFolder folder;
    const std::unique_ptr<korvel::DesktopProgram> started = headlessDemo(folder);
    korvel::DesktopProgram& program = *started;
    std::string error;
    ASSERT_TRUE(program.start(error)) << error;
    EXPECT_TRUE(program.isHeadless());
    for (int i = 0; i < 30; ++i)
        program.runFrame();
    // 30 frames make 0.5 s at 1/60 s each, however fast the machine runs them. The tolerance
    // leaves room for rounding but is far below one frame.
    EXPECT_NEAR(program.getGameTime(), 0.5, 1e-4);
    program.stop();
    eng::Services::reset();
}

TEST(HeadlessProgramTest, APressedLinkIsLoggedWithItsAddressNotOpened)
{
    test::TemporaryFolder folder;
    const std::unique_ptr<korvel::DesktopProgram> started = headlessDemo(folder);
    korvel::DesktopProgram& program = *started;
    std::string error;
    ASSERT_TRUE(program.start(error)) << error;
    // Opened after the start, so the start's own log lines stay out of it.
    const eng::LogCapture log;
    // True means that the address was accepted; the log line is the only sign of it, as no browser
    // is started.
    EXPECT_TRUE(eng::Services::urlOpener().openUrl("https://links.example/terms"));
    EXPECT_TRUE(log.contains("the link https://links.example/terms would open")) << log.text();
    EXPECT_FALSE(eng::Services::urlOpener().openUrl("file:///etc/passwd")) << "what is not a web address stays refused";
    program.stop();
    eng::Services::reset();
}

// At 60 frames a second, 36,000,000 seconds are 2,160,000,000 frames, above the 2,147,483,647 that
// a 32-bit int holds. A count that wrapped to a negative number could end the wait at once and let
// the script reach its expect line.
TEST(HeadlessProgramTest, SecondsCutAScriptShort)
{
    test::TemporaryFolder folder;
    // A wait longer than an int of frames still waits (until the limit).
    test::writeFileBytes(folder.file("long.txt"), "wait 36000000\nexpect name:never-reached\n");
    korvel::DesktopOptions options;
    options.headless = true;
    options.dataDir = folder.path();
    options.seconds = 1;
    options.scriptFile = folder.file("long.txt");
    korvel::DesktopProgram program(options, korvel::demoLifecycle(), { "--settings", folder.file("none.conf") });
    testing::internal::CaptureStderr();
    // Being cut short by the limit is not a failure, so the exit status stays 0; the notice on
    // stderr is what tells the user.
    EXPECT_EQ(program.run(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NEAR(program.getGameTime(), 1, 1e-3);
    EXPECT_NE(said.find("--seconds 1 ended the run before " + folder.file("long.txt") + ":2: expect name:never-reached"),
        std::string::npos) << said;
    eng::Services::reset();
}

TEST(HeadlessProgramTest, AScriptsFirstCommandSeesTheFirstFrame)
{
    test::TemporaryFolder folder;
    test::writeFileBytes(folder.file("first.txt"),
        "dump " + folder.file("first.json") + "\nscreenshot " + folder.file("first.png") + "\n");
    // No time limit here: the run ends when the script does.
    korvel::DesktopOptions options;
    options.headless = true;
    options.dataDir = folder.path();
    options.scriptFile = folder.file("first.txt");
    korvel::DesktopProgram program(options, korvel::demoLifecycle(), { "--settings", folder.file("none.conf") });
    EXPECT_EQ(program.run(), 0);
    eng::Services::reset();
    eng::Image shot;
    ASSERT_TRUE(shot.initWithFile(folder.file("first.png")));
    const auto& pixels = shot.getPixels();
    // A frame that nothing was drawn on, be it black, white or transparent, holds only the bytes 0
    // and 255. One value in between shows that the scene was already drawn when the script's
    // screenshot was taken.
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](std::uint8_t byte) { return byte != 0 && byte != 255; }));
}

} // namespace

namespace {

TEST(DisplayTest, WithNoDisplayNamedTheProgramSaysSoOnceInItsOwnWords)
{
    const test::EnvironmentScope x11("DISPLAY", nullptr);
    const test::EnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
    const test::EnvironmentScope driver("SDL_VIDEODRIVER", nullptr);
    // Cleared to give the libraries underneath a reason to complain on stderr; the last check
    // makes sure that the complaint does not reach the user.
    const test::EnvironmentScope runtime("XDG_RUNTIME_DIR", nullptr);
    std::string message;
    testing::internal::CaptureStderr();
    auto display = korvel::DesktopDisplay::open("test", 64, 32, false, message);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(display, nullptr) << message;
    EXPECT_TRUE(display->isHeadless());
    // The message is filled in although open() succeeded, since it also carries the reason for
    // falling back.
    EXPECT_NE(message.find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos) << message;
    EXPECT_EQ(said.find("XDG_RUNTIME_DIR"), std::string::npos) << said;
}

TEST(DisplayTest, NoDisplayFallsBackToHeadlessAndSaysSo)
{
    // SDL has no driver of this name, so opening fails even on a machine with a working display.
    const test::EnvironmentScope driver("SDL_VIDEODRIVER", "no-such-display");
    std::string message;
    auto display = korvel::DesktopDisplay::open("test", 64, 32, false, message);
    ASSERT_NE(display, nullptr) << message;
    EXPECT_TRUE(display->isHeadless());
    EXPECT_NE(message.find("no display could be opened"), std::string::npos) << message;
    EXPECT_NE(message.find("running headless"), std::string::npos);
    // The fallback must still be able to draw, as headless screenshots depend on it.
    EXPECT_NE(display->getRenderer(), nullptr);
}

} // namespace
