#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/services/DesktopJavaBridge.h"
#include "engine/services/DesktopRewardedVideo.h"
#include "engine/services/DesktopUrlOpener.h"
#include "tests/support/FramePump.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using eng::DesktopRewardedVideo;
using eng::MainThreadQueue;
using eng::RewardedVideoFinishState;

struct FinishLog : eng::RewardedVideoListener {
    int started = 0;
    std::vector<RewardedVideoFinishState> finished;
    void onReady(const std::string&) override { }
    void onStart(const std::string&) override { ++started; }
    void onFinish(const std::string&, RewardedVideoFinishState state) override { finished.push_back(state); }
    void onError(int, const std::string&) override { }
    void onClick(const std::string&) override { }
    void onPlacementStateChanged(const std::string&, eng::RewardedVideoPlacementState,
                                 eng::RewardedVideoPlacementState) override
    {
    }
};

TEST(DesktopRewardedVideoTest, ShownVideoCompletesAfterItsLengthInFrames)
{
    MainThreadQueue::instance().clear();
    DesktopRewardedVideo::Settings settings;
    settings.videoSeconds = 0.5f;
    settings.frameSeconds = 0.1f;
    DesktopRewardedVideo video(settings);
    FinishLog listener;
    video.setListener(&listener);
    EXPECT_FALSE(video.isReady("rewardedVideo"));
    video.initialize();
    // A second call must do no harm: the video below still starts once and finishes once.
    video.initialize();
    EXPECT_TRUE(video.isReady("rewardedVideo"));

    video.show("rewardedVideo");
    int frames = 0;
    // The cap of 100 turns a video that never finishes into a failed check instead of a hang.
    while (listener.finished.empty() && frames < 100) {
        // One run counts as one frame of 0.1 s, so a video of 0.5 s takes five.
        MainThreadQueue::instance().runPending();
        ++frames;
    }
    EXPECT_EQ(listener.started, 1);
    EXPECT_EQ(listener.finished, std::vector<RewardedVideoFinishState> { RewardedVideoFinishState::Completed });
    // Five frames of video; the report itself goes out in the frame after.
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(video.isReady("rewardedVideo"));

    DesktopRewardedVideo::Settings none;
    // With ready off, initialize alone must not make a placement available.
    none.ready = false;
    DesktopRewardedVideo off(none);
    off.initialize();
    EXPECT_FALSE(off.isReady("rewardedVideo"));
    MainThreadQueue::instance().clear();
}

TEST(DesktopJavaBridgeTest, ShareIsPrintedAndClipboardNeedsADisplay)
{
    eng::DesktopJavaBridge bridge;
    eng::LogCapture log;
    // Redirects standard output until GetCapturedStdout is called, so the share text can be
    // compared exactly.
    testing::internal::CaptureStdout();
    bridge.sendMessage("shareReferralCode", { { "Text", "Join me, code ABC" } });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Share: Join me, code ABC\n");
    bridge.sendMessage("setTextToClipBoard", { { "Text", "ABC" } });
    bridge.sendMessage("somethingElse", {});
    // Without a display the copy request leads to one log line, and an unknown message is logged
    // by its name instead of being dropped silently.
    EXPECT_EQ(log.count("clipboard"), 1u);
    EXPECT_EQ(log.count("somethingElse"), 1u);
}

TEST(DesktopUrlOpenerTest, AddressReachesTheOpenerAsOneArgumentAndOthersAreRefused)
{
    test::TemporaryFolder folder;
    const std::string opener = folder.file("opener");
    const std::string out = folder.file("arguments");
    // The script writes the argument count and the first argument to a .tmp file, then renames it.
    // The rename puts the file in place in one step, so the polling below never reads half of it.
    test::writeFileBytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + out + ".tmp\" && mv \"" + out
                                     + ".tmp\" \"" + out + "\"\n");
    ::chmod(opener.c_str(), 0700);
    eng::DesktopUrlOpener links(opener);

    // A shell would have run the $(...) and the backquotes and split at ';'.
    const std::string url = "https://example.org/a?b=1&c=$(id);d|x`id`&e='\"";
    ASSERT_TRUE(links.openUrl(url));
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return !test::readFileBytes(out).empty(); }));
    // The leading 1 is the argument count: the address arrived whole and nothing was added to it.
    EXPECT_EQ(test::readFileBytes(out), "1\n" + url + "\n");
    EXPECT_TRUE(test::FramePump::pumpUntil([&] { return links.runningCount() == 0; }));

    eng::LogCapture log;
    // A file address is turned down before any program is started, so the running count stays 0.
    EXPECT_FALSE(links.openUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_EQ(links.runningCount(), 0u);
    // A program that cannot be started is reported by the call itself, not in a later frame.
    eng::DesktopUrlOpener missing(folder.file("no-such-opener"));
    EXPECT_FALSE(missing.openUrl("https://example.org"));
    EXPECT_TRUE(log.contains("cannot start"));
}

} // namespace
