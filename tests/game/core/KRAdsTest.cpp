/*
 * Drives KRAds through the life of a rewarded video with a scripted plugin, a recording audio
 * engine and a fixed clock. A test offers a video as a screen would, then makes the plugin report
 * a finish, click or error, and runs the main-thread queue so that the report arrives. Checks
 * follow on the stored ad type, the running flag, the next offer time, the music and the
 * delegate's rewards. KRAds, the scene manager and the queue are shared by the whole process, so
 * the fixture resets them around each test.
 */
#include "game/core/KRAds.h"

#include "RecordingStore.h"

#include "game/core/KRAdsDelegate.h"
#include "game/core/KRGameState.h"
#include "game/core/WBXAppManager.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/ScriptedRewardedVideo.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using eng::RewardedVideoFinishState;

constexpr int64_t kNow = 3'000'000'000; // beyond 2^31, so the time must stay 64-bit
constexpr const char* kPlacement = "rewardedVideo";

// Stands in for a screen. It keeps each payment in a list, so a test can tell one reward from two
// or none.
struct RecordingDelegate : KRAdsDelegate {
    void adsDidFinish(int reward) override { rewards.push_back(reward); }
    std::vector<int> rewards;
};

class KRAdsTest : public ::testing::Test {
protected:
    // The services are installed before KRAds is fetched, because fetching it registers with the
    // plugin and initialises it. The queue is cleared first so that work left by an earlier test
    // cannot run against these services.
    KRAdsTest()
    {
        eng::MainThreadQueue::instance().clear();
        eng::Services::setAudio(audio);
        eng::Services::setRewardedVideo(video);
        // The clock source counts in milliseconds while the stored offer time is in seconds, hence
        // the factor of 1000.
        eng::WallClock::setSource([] { return kNow * 1000; });
        ads = KRAds::getInstance();
        ads->setAdsDelegate(nullptr);
        WBXAppManager::sharedInstance()->currentScene = SCENE_TOWN;
        video->setReady(kPlacement, true);
        // Delivers whatever is queued so far, so a test body starts with an empty queue.
        runMainThread();
    }

    // This body runs before the members are destroyed, so the shared objects are put back while
    // the store and both service objects still exist.
    ~KRAdsTest() override
    {
        ads->setAdsDelegate(nullptr);
        WBXAppManager::sharedInstance()->currentScene = SCENE_START;
        eng::WallClock::setSource({});
        eng::MainThreadQueue::instance().clear();
    }

    static void runMainThread() { eng::MainThreadQueue::instance().runPending(); }

    // What a screen does to offer a video, up to the plugin's start report.
    void offer(int adType, KRAdsDelegate* delegate)
    {
        // The type has to be stored before the video is shown, because the finish later reads it
        // to decide whether to pay.
        KRGameState::setAdType(adType);
        ads->setAdsDelegate(delegate);
        ads->showRewardedVideoAds(true);
        runMainThread();
    }

    void finish(RewardedVideoFinishState state = RewardedVideoFinishState::Completed)
    {
        video->finish(kPlacement, state);
        runMainThread();
    }

    StoreScope scope;
    std::shared_ptr<eng::RecordingAudioEngine> audio = std::make_shared<eng::RecordingAudioEngine>();
    std::shared_ptr<eng::ScriptedRewardedVideo> video = std::make_shared<eng::ScriptedRewardedVideo>();
    KRAds* ads = nullptr;
};

TEST_F(KRAdsTest, FirstUseRegistersWithThePluginAndInitialisesIt)
{
    // Fetching the instance again returns the same object and must not initialise the plugin a
    // second time.
    EXPECT_EQ(KRAds::getInstance(), ads);
    EXPECT_EQ(video->getListener(), ads);
    EXPECT_EQ(video->getInitializeCount(), 1);
}

TEST_F(KRAdsTest, StartStopsTheMusicAndMarksTheVideoRunning)
{
    // Music has to be playing first, or the check that it stopped would pass without any work by
    // KRAds.
    audio->playBackgroundMusic("GamePlay.mp3", true);
    offer(AD_REWARD_COINS, nullptr);

    EXPECT_EQ(video->shownPlacements(), std::vector<std::string> { kPlacement });
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(KRGameState::getAdRunningStatus());
}

TEST_F(KRAdsTest, FinishPaysOnlyForCoinsAndSetsTheNextOfferTimeWithOrWithoutADelegate)
{
    struct Case {
        const char* name;
        int adType;
        bool withDelegate;
        RewardedVideoFinishState state;
        std::vector<int> rewards;
        int64_t nextOffer;
    };
    // The finish state has no influence here: a skipped coins video pays 1 just like a completed
    // one. The next offer is 1800 seconds after kNow, so 3000001800, and is set even with nobody
    // to pay. The other types leave the time at 0.
    const Case cases[] {
        { "coins completed", AD_REWARD_COINS, true, RewardedVideoFinishState::Completed, { 1 }, kNow + 1800 },
        { "coins skipped", AD_REWARD_COINS, true, RewardedVideoFinishState::Skipped, { 1 }, kNow + 1800 },
        { "coins without delegate", AD_REWARD_COINS, false, RewardedVideoFinishState::Completed, {}, kNow + 1800 },
        { "none", AD_NONE, true, RewardedVideoFinishState::Completed, {}, 0 },
        { "mine return", AD_MINE_RETURN, true, RewardedVideoFinishState::Completed, {}, 0 },
        { "reward 50", AD_REWARD_50, true, RewardedVideoFinishState::Completed, {}, 0 },
    };
    for (const Case& c : cases) {
        // Puts the offer time back to 0, so a case that must not set it cannot pass or fail on the
        // value left by the case before.
        KRGameState::setRewardLoadInitTime(0);
        RecordingDelegate delegate;
        offer(c.adType, c.withDelegate ? &delegate : nullptr);
        finish(c.state);

        EXPECT_EQ(delegate.rewards, c.rewards) << c.name;
        EXPECT_EQ(KRGameState::getRewardLoadInitTime(), c.nextOffer) << c.name;
        EXPECT_EQ(KRGameState::getAdType(), AD_NONE) << c.name;
        EXPECT_FALSE(KRGameState::getAdRunningStatus()) << c.name;
        EXPECT_EQ(ads->getLastFinishState(), c.state) << c.name;

        // A second report finds the type already reset.
        finish();
        EXPECT_EQ(delegate.rewards, c.rewards) << c.name;
        // The delegate lives for one round of the loop, so it is unregistered before it goes.
        ads->setAdsDelegate(nullptr);
    }
}

TEST_F(KRAdsTest, ClickEndsTheRunningFlagButTheFinishStillPays)
{
    RecordingDelegate delegate;
    offer(AD_REWARD_COINS, &delegate);
    // A click clears the running flag but leaves the ad type alone. That is why the finish that
    // follows still recognises a coins video and pays.
    video->click(kPlacement);
    runMainThread();
    EXPECT_FALSE(KRGameState::getAdRunningStatus());

    finish();
    EXPECT_EQ(delegate.rewards, std::vector<int> { 1 });
}

TEST_F(KRAdsTest, ErrorResetsTheTypeAndTheFlagAndPaysNothingNorRestartsMusic)
{
    RecordingDelegate delegate;
    offer(AD_REWARD_COINS, &delegate);
    video->fail(3, "no fill");
    runMainThread();

    EXPECT_EQ(KRGameState::getAdType(), AD_NONE);
    EXPECT_FALSE(KRGameState::getAdRunningStatus());
    EXPECT_TRUE(delegate.rewards.empty());
    // No music was started before the offer, so any entry in the list would come from a restart
    // made by the error path.
    EXPECT_TRUE(audio->playedMusic().empty());
    EXPECT_EQ(KRGameState::getRewardLoadInitTime(), 0);
}

TEST_F(KRAdsTest, FinishRestartsTheRunningScenesMusicLooped)
{
    // An empty optional marks a scene where no music may start. Only the town and the mine have a
    // track.
    const std::pair<int, std::optional<std::string>> cases[] { { SCENE_TOWN, "GamePlay.mp3" },
        { SCENE_MINE, "MineScene.mp3" }, { SCENE_HOSPITAL, std::nullopt }, { SCENE_START, std::nullopt } };
    for (const auto& [scene, track] : cases) {
        // A new engine for each scene starts with an empty list, so a track played for the scene
        // before cannot be mistaken for this one.
        auto fresh = std::make_shared<eng::RecordingAudioEngine>();
        eng::Services::setAudio(fresh);
        WBXAppManager::sharedInstance()->currentScene = scene;
        // With AD_NONE there is nothing to pay, which shows that restarting the music does not
        // depend on a reward.
        offer(AD_NONE, nullptr);
        finish();

        if (track) {
            EXPECT_EQ(fresh->playedMusic(), std::vector<std::string> { *track }) << scene;
            EXPECT_TRUE(fresh->isMusicLooping()) << scene;
        } else {
            EXPECT_TRUE(fresh->playedMusic().empty()) << scene;
        }
    }
}

TEST_F(KRAdsTest, NothingIsShownWhenNotAskedOrNotReady)
{
    KRGameState::setAdType(AD_REWARD_COINS);
    // The plugin is still ready at this point, so the false argument alone must prevent the video.
    // After that readiness is withdrawn, and asking with true must have no effect either.
    ads->showRewardedVideoAds(false);
    video->setReady(kPlacement, false);
    runMainThread();
    EXPECT_FALSE(ads->AdsReady(kPlacement));
    ads->showRewardedVideoAds(true);
    runMainThread();

    EXPECT_TRUE(video->shownPlacements().empty());
    EXPECT_FALSE(KRGameState::getAdRunningStatus());
    // A video that was not shown keeps the stored type. Only a finish or an error sets it back to
    // AD_NONE.
    EXPECT_EQ(KRGameState::getAdType(), AD_REWARD_COINS);
}

TEST_F(KRAdsTest, ADelegateThatLeftIsNotCalled)
{
    RecordingDelegate later;
    {
        RecordingDelegate leaving;
        offer(AD_REWARD_COINS, &leaving);
        ads->setAdsDelegate(&later);
        // The screen that left first is no longer the delegate: clearing leaves the later one.
        ads->clearAdsDelegate(&leaving);
        EXPECT_EQ(ads->getAdsDelegate(), &later);
        // The delegate registered at the time of the finish is paid, not the one that was there
        // when the video was offered.
        finish();
        EXPECT_TRUE(leaving.rewards.empty());
    }
    EXPECT_EQ(later.rewards, std::vector<int> { 1 });

    // Clearing with the pointer that is registered does remove it, so the next finish adds nothing
    // to the one reward already listed.
    ads->clearAdsDelegate(&later);
    offer(AD_REWARD_COINS, nullptr);
    finish();
    EXPECT_EQ(later.rewards, std::vector<int> { 1 });

    // A delegate destroyed while registered is dropped, not called.
    {
        RecordingDelegate gone;
        offer(AD_REWARD_COINS, &gone);
    }
    EXPECT_EQ(ads->getAdsDelegate(), nullptr);
    finish();
    EXPECT_EQ(KRGameState::getRewardLoadInitTime(), kNow + 1800);
}

} // namespace
