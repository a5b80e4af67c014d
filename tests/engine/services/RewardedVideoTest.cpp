#include "engine/base/MainThreadQueue.h"
#include "engine/services/ScriptedRewardedVideo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using eng::MainThreadQueue;
using eng::RewardedVideoFinishState;
using eng::RewardedVideoPlacementState;
using eng::ScriptedRewardedVideo;

const std::string kPlacement = "rewardedVideo";

// Enum values are written as their integers, so the expected texts depend on the enums' numbering:
// Skipped appears as 1. For a state change only the new state is kept.
struct ListenerLog : eng::RewardedVideoListener {
    std::vector<std::string> calls;
    void onReady(const std::string& p) override { calls.push_back("ready " + p); }
    void onStart(const std::string& p) override { calls.push_back("start " + p); }
    void onFinish(const std::string& p, RewardedVideoFinishState s) override
    {
        calls.push_back("finish " + p + " " + std::to_string(static_cast<int>(s)));
    }
    void onError(int code, const std::string& text) override { calls.push_back("error " + std::to_string(code) + " " + text); }
    void onClick(const std::string& p) override { calls.push_back("click " + p); }
    void onPlacementStateChanged(const std::string& p, RewardedVideoPlacementState, RewardedVideoPlacementState s) override
    {
        calls.push_back("state " + p + " " + std::to_string(static_cast<int>(s)));
    }
};

class RewardedVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MainThreadQueue::instance().clear();
        video.initialize();
        video.setListener(&listener);
    }
    void TearDown() override { MainThreadQueue::instance().clear(); }

    // The video holds a plain pointer to the listener, and the listener, declared later, is
    // destroyed first. TearDown has emptied the queue by then, so no waiting report can reach it.
    ScriptedRewardedVideo video;
    ListenerLog listener;
};

TEST_F(RewardedVideoTest, ReportsArriveOnlyInsideTheFrameStep)
{
    video.initialize();
    // SetUp made the first call; a repeated initialize is counted and does no harm.
    EXPECT_EQ(video.getInitializeCount(), 2);
    EXPECT_TRUE(video.isInitialized());

    video.setReady(kPlacement, true);
    video.show(kPlacement);
    video.click(kPlacement);
    video.finish(kPlacement, RewardedVideoFinishState::Skipped);
    EXPECT_TRUE(listener.calls.empty());

    MainThreadQueue::instance().runPending();
    const std::vector<std::string> expected = {
        "state rewardedVideo 3", "ready rewardedVideo", "start rewardedVideo", "click rewardedVideo",
        "finish rewardedVideo 1",
    };
    EXPECT_EQ(listener.calls, expected);
    EXPECT_EQ(video.shownPlacements(), std::vector<std::string> { kPlacement });
}

TEST_F(RewardedVideoTest, ShowingAnUnreadyPlacementReportsNothing)
{
    // Shown once before anything is ready and once when only another placement is, so readiness
    // must be held for each placement by itself.
    video.show(kPlacement);
    video.setReady("video", true);
    video.show(kPlacement);
    MainThreadQueue::instance().runPending();
    EXPECT_EQ(listener.calls, (std::vector<std::string> { "state video 3", "ready video" }));
    EXPECT_TRUE(video.shownPlacements().empty());
}

TEST_F(RewardedVideoTest, ReportsGoToTheListenerSetWhenTheyRunAndNoneAfterTheStandInIsGone)
{
    ListenerLog later;
    video.fail(7, "no fill");
    // The error is already waiting when the listener changes, so the receiver is chosen at
    // delivery and not when the report is queued.
    video.setListener(&later);
    MainThreadQueue::instance().runPending();
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(later.calls, std::vector<std::string> { "error 7 no fill" });

    auto gone = std::make_unique<ScriptedRewardedVideo>();
    gone->setListener(&later);
    gone->setReady(kPlacement, true);
    // Destroyed before the queue runs: a report still waiting must not use the dead object, so the
    // later listener keeps just its one entry.
    gone.reset();
    MainThreadQueue::instance().runPending();
    EXPECT_EQ(later.calls.size(), 1u);
}

} // namespace
