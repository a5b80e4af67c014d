#include "game/core/GameApplication.h"

#include "game/core/GameUtils.h"
#include "game/core/KRAds.h"
#include "game/core/KRGameState.h"
#include "game/core/MINESaveManage.h"
#include "game/core/MineDataManager.h"
#include "game/core/MineStart.h"
#include "game/core/SoundManager.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/ScriptedRewardedVideo.h"
#include "engine/services/Services.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/SceneHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::director;

using Names = std::vector<std::string>;

// Each service below writes what the launch asks of it into one shared timeline.
struct TimelineAudio : eng::RecordingAudioEngine {
    explicit TimelineAudio(Names& timeline)
        : timeline(timeline)
    {
    }
    void preloadEffect(const std::string& file) override
    {
        // Notes the request, then passes it on, so the recording engine still keeps its own
        // record.
        timeline.push_back("effect:" + file);
        RecordingAudioEngine::preloadEffect(file);
    }
    void preloadBackgroundMusic(const std::string& file) override
    {
        timeline.push_back("music:" + file);
        RecordingAudioEngine::preloadBackgroundMusic(file);
    }
    Names& timeline;
};

struct TimelineVideo : eng::ScriptedRewardedVideo {
    explicit TimelineVideo(Names& timeline)
        : timeline(timeline)
    {
    }
    void initialize() override
    {
        // The state is read before the base call, so only a request made while the service is not
        // yet initialized gets an entry.
        if (!isInitialized())
            timeline.push_back("ads:initialize");
        ScriptedRewardedVideo::initialize();
    }
    void setListener(eng::RewardedVideoListener* listener) override
    {
        // The listener is compared by address with the existing ads object, so the entry tells who
        // registered and not merely that someone did.
        timeline.push_back(listener == KRAds::existingInstance() ? "ads:listener KRAds" : "ads:listener other");
        ScriptedRewardedVideo::setListener(listener);
    }
    Names& timeline;
};

// Notes the two start-up flags, and whether the save singletons exist by then.
struct TimelineStore : eng::MemoryKeyValueStore {
    explicit TimelineStore(Names& timeline)
        : timeline(timeline)
    {
    }
    void setBool(const std::string& key, bool value) override
    {
        // Other keys are stored without a note. The suffix is worked out at the moment of writing,
        // which shows whether the save object came before the flags.
        if (key == "ExitMine" || key == "TAndCStatus")
            timeline.push_back("set:" + key + (MINESaveManage::_currInstance ? " (saves made)" : " (no saves)"));
        MemoryKeyValueStore::setBool(key, value);
    }
    Names& timeline;
};

// The order counts: the launch test builds the first part of its expected timeline from this list.
const Names kSheets { "playerwalk.plist", "headHit.plist", "playerDie.plist", "noLightPlayer.plist",
    "playerStoneBreak.plist", "LadderClimb.plist", "playerPickBreak.plist", "minerBriskoFrames.plist",
    "minerTumlowFrames.plist", "minerGorvinFrames.plist", "minerPellamFrames.plist", "minerYarlinFrames.plist",
    "mineIdleBrisko.plist", "mineIdleTumlow.plist", "mineIdleGorvin.plist", "mineIdlePellam.plist" };

class GameApplicationTest : public ::testing::Test {
protected:
    GameApplicationTest()
    {
        // Clears what an earlier test may have left in the shared objects before the services of
        // this one go in.
        director().reset();
        MineStart::appEnd();
        eng::Services::setAudio(audio);
        eng::Services::setRewardedVideo(video);
        eng::Services::setStore(store);
        // Sheets are noticed through the log: the asset folder has none of them, so each request
        // logs a line with the file's name. The sink returned here is the one to put back at the
        // end.
        previousSink = eng::setLogSink([this](const eng::LogLine& line) {
            for (const std::string& sheet : kSheets)
                if (line.text.find(sheet) != std::string::npos)
                    timeline.push_back("sheet:" + sheet);
        });
        GameApplication::setFirstSceneFactory([this] {
            timeline.push_back("scene");
            firstScene = eng::Scene::create();
            return firstScene;
        });
    }
    ~GameApplicationTest() override
    {
        // The factory and the sink both capture this fixture, so they are removed first; a later
        // scene request or log line would otherwise reach a destroyed object.
        GameApplication::setFirstSceneFactory(nullptr);
        eng::setLogSink(previousSink);
        director().reset();
        MineStart::appEnd();
        eng::Services::reset();
        // Drained after the director and services have been reset, so that objects they handed to
        // the pool are released within this test.
        eng::ReleasePool::instance().drain();
        // Launching can set these global flags, and the next test must not start with them.
        GameUtils::ipad = false;
        GameUtils::iphoneUHD = false;
    }


    test::AssetFolder folder;
    // Declared before the services, which hold references to it: members are destroyed in reverse
    // order, so the list outlives them.
    Names timeline;
    std::shared_ptr<TimelineAudio> audio = std::make_shared<TimelineAudio>(timeline);
    std::shared_ptr<TimelineVideo> video = std::make_shared<TimelineVideo>(timeline);
    std::shared_ptr<TimelineStore> store = std::make_shared<TimelineStore>(timeline);
    eng::LogSink previousSink;
    eng::Scene* firstScene { nullptr };
};

TEST_F(GameApplicationTest, LaunchRunsItsStepsInOrderAndShowsTheFirstScene)
{
    // The settings up to the pop-up flag start with values the launch must change; left at their
    // defaults, the checks below could pass without it doing anything.
    director().setDisplayStats(true);
    director().setAnimationInterval(1.0f / 30);
    eng::Application::setGLContextAttrs({ 1, 1, 1, 1, 1, 1, 4 });
    MineDataManager::getInstance()->isPopUpOpen = true;
    MineStart::appEnd();
    // A run that ended in the mine and had answered its reset-session request.
    KRGameState::setMineExited(true);
    KRGameState::setResetSessionStatus(false);
    KRGameState::setCoins(12.5f);
    // The state written just above may already have left flag entries, which would come before
    // those of the launch.
    timeline.clear();

    GameApplication application;
    EXPECT_TRUE(application.launch());

    EXPECT_EQ(eng::Application::getGLContextAttrs(), (eng::GLContextAttrs { 8, 8, 8, 8, 24, 8, 0 }));
    ASSERT_NE(director().getOpenGLView(), nullptr);
    EXPECT_EQ(director().getOpenGLView()->getViewName(), "TheKorvelMiner");
    EXPECT_FALSE(director().isDisplayStats());
    EXPECT_FLOAT_EQ(director().getAnimationInterval(), 1.0f / 60);

    // The groups must come in this order: sheets, music, effects, ads, the two flags and last the
    // scene. The sound names are read from the game's own lists, so a new track needs no change
    // here, but moving a whole group does.
    Names expected;
    // No sheet exists here, so each is logged as it is asked for.
    for (const std::string& sheet : kSheets)
        expected.push_back("sheet:" + sheet);
    for (const std::string& track : SoundManager::musicPreloadList())
        expected.push_back("music:" + track);
    for (const std::string& effect : SoundManager::effectsPreloadList())
        expected.push_back("effect:" + effect);
    // Both flags must be written once the save object exists, and the scene comes last, so it
    // starts with the flags already reset.
    expected.insert(expected.end(), { "ads:initialize", "ads:listener KRAds", "set:ExitMine (saves made)",
                                        "set:TAndCStatus (saves made)", "scene" });
    EXPECT_EQ(timeline, expected);

    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    EXPECT_FALSE(KRGameState::isMineExited());
    EXPECT_TRUE(KRGameState::getResetSessionStatus());
    // The launch resets the two flags only; progress such as the coins must survive it.
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 12.5f);

    // A step of zero seconds lets the director put the new scene in place without moving time on.
    director().step(0);
    ASSERT_NE(firstScene, nullptr);
    EXPECT_EQ(director().getRunningScene(), firstScene);
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(GameApplicationTest, LaunchKeepsAViewTheProgramMadeAndSetsItUp)
{
    // 2340 x 1080 is about 2.17 times as wide as high, close to the 2436 x 1125 design size
    // expected below. The name "desktop" shows whether the launch kept this view or made its own.
    eng::GLView* view = eng::GLView::createWithFrameSize("desktop", { 2340, 1080 });
    director().setOpenGLView(view);

    GameApplication application;
    application.launch();

    EXPECT_EQ(director().getOpenGLView(), view);
    EXPECT_EQ(view->getViewName(), "desktop");
    EXPECT_EQ(view->getDesignResolutionSize(), eng::Size(2436, 1125));
    EXPECT_TRUE(GameUtils::iphoneUHD);
}

TEST_F(GameApplicationTest, BackgroundAndForegroundOnlyStopAndStartDrawing)
{
    GameApplication application;
    application.launch();
    director().step(0);
    eng::Scene* running = director().getRunningScene();
    // The store, the music history and the playing state are copied here and compared at the end,
    // to show that neither switch saves anything or touches the sound.
    const auto stored = store->values();
    const Names played = audio->playedMusic();
    const bool musicPlaying = audio->isBackgroundMusicPlaying();
    int ticks = 0;
    running->schedule([&ticks](float) { ++ticks; }, "tick");
    const std::size_t drawn = director().getNullRenderer().getTotalCounts().frames;

    application.applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    // In the background the scheduler still runs, so the tick count reaches 1, while the number of
    // drawn frames stays where it was.
    director().step(1.0f / 60);
    EXPECT_EQ(director().getNullRenderer().getTotalCounts().frames, drawn);
    EXPECT_EQ(ticks, 1);

    application.applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    // One step adds exactly one frame: those missed in the background are not made up.
    director().step(1.0f / 60);
    EXPECT_EQ(director().getNullRenderer().getTotalCounts().frames, drawn + 1);

    EXPECT_EQ(director().getRunningScene(), running);
    EXPECT_FALSE(director().isPaused());
    EXPECT_EQ(store->values(), stored);
    EXPECT_EQ(audio->playedMusic(), played);
    EXPECT_EQ(audio->isBackgroundMusicPlaying(), musicPlaying);
}

TEST_F(GameApplicationTest, DestructionDeletesTheSaveSingletonsAndLeavesNoCurrentApplication)
{
    {
        // The inner block ends the application's life before the last two checks, which look at
        // what its destructor leaves behind.
        GameApplication application;
        application.launch();
        EXPECT_EQ(eng::Application::getInstance(), &application);
        EXPECT_NE(MINESaveManage::_currInstance, nullptr);
    }
    EXPECT_EQ(MINESaveManage::_currInstance, nullptr);
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
}

} // namespace
