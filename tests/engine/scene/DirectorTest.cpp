/*
 * Drives the director one step at a time and compares what happens with an expected list. Small
 * probes for an action, physics, a renderer, a pooled object and a scene append words to one log
 * owned by the fixture, so a frame's order shows as the order of the entries. The tests clear the
 * log after their set-up and then cover pausing, scene replacement, the fade transition and the
 * view settings. Renderers are locals of a test, so they are unset from the director before the
 * test returns.
 */
#include "SceneFixture.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Action.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/TouchListener.h"
#include "engine/scene/TransitionFade.h"

#include <memory>
#include <string>

using namespace eng;
using scenetest::kFrame;
using scenetest::SceneFixture;

namespace {

using Log = std::vector<std::string>;

struct RecordingAction : Action {
    explicit RecordingAction(Log* log)
        : log(log)
    {
    }
    void step(int64_t) override { log->push_back("action"); }
    // Staying unfinished keeps the action running, so it logs once in each frame that steps
    // actions.
    bool isDone() const override { return false; }
    Log* log;
};

struct RecordingPhysics : ScenePhysics {
    explicit RecordingPhysics(Log* log)
        : log(log)
    {
    }
    void setGravity(Vec2 g) override { gravity = g; }
    Vec2 getGravity() const override { return gravity; }
    void step(float) override { log->push_back("physics"); }
    Log* log;
    Vec2 gravity;
};

struct FrameRenderer : scenetest::RecordingRenderer {
    explicit FrameRenderer(Log* log)
        : log(log)
    {
    }
    void beginFrame(Size size) override
    {
        // The base call empties the colour list for the new frame; the entry marks the start of
        // drawing, not a single quad.
        RecordingRenderer::beginFrame(size);
        log->push_back("draw");
    }
    Log* log;
};

struct PoolProbe : Ref {
    explicit PoolProbe(Log* log)
        : log(log)
    {
    }
    // Logged on destruction, so the entry shows when the release pool drops the last reference.
    ~PoolProbe() override { log->push_back("pool"); }
    Log* log;
};

// A scene that logs its lifecycle and ticks.
struct LoggingScene : Scene {
    static LoggingScene* create(Log* log, std::string name)
    {
        auto* scene = new LoggingScene();
        scene->init();
        // The lifecycle overrides write through log without a null check, so it has to be set
        // before the scene can enter.
        scene->log = log;
        scene->name = std::move(name);
        scene->autorelease();
        return scene;
    }
    void onEnter() override
    {
        Scene::onEnter();
        log->push_back(name + " enter");
        // Scheduled on entry, so ticks counts frames from the moment the scene enters.
        schedule([this](float) { ++ticks; }, "tick");
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        log->push_back(name + " finished");
    }
    void onExit() override
    {
        Scene::onExit();
        log->push_back(name + " exit");
    }
    void cleanup() override
    {
        Scene::cleanup();
        log->push_back(name + " cleanup");
    }
    Log* log { nullptr };
    std::string name;
    int ticks { 0 };
};

class DirectorTest : public SceneFixture {
protected:
    Log log;
};

TEST_F(DirectorTest, FrameRunsItsStepsInTheFixedOrder)
{
    scene->setPhysics(std::make_unique<RecordingPhysics>(&log));
    Node* node = Node::create();
    scene->addChild(node);
    TouchListener* listener = TouchListener::create();
    listener->onTouchBegan = [this](Touch*) {
        log.push_back("input");
        return false;
    };
    node->addTouchListener(listener);
    node->schedule([this](float) { log.push_back("timer"); }, "timer");
    auto* action = new RecordingAction(&log);
    action->autorelease();
    node->runAction(action);
    FrameRenderer renderer(&log);
    director().setRenderer(&renderer);
    frames(1); // let the new timer and action start counting
    log.clear();

    director().getTouchDispatcher().touchBegan(1, { 5, 5 });
    MainThreadQueue::instance().post([this] { log.push_back("task"); });
    (new PoolProbe(&log))->autorelease();
    frames(1);
    EXPECT_EQ(log, (Log { "input", "task", "timer", "action", "physics", "draw", "pool" }));

    log.clear();
    director().pause();
    director().stopAnimation();
    MainThreadQueue::instance().post([this] { log.push_back("task"); });
    frames(1);
    // With the director paused and animation stopped, a frame still runs posted tasks but no
    // timers, actions, physics or drawing.
    EXPECT_EQ(log, (Log { "task" }));
    director().resume();
    director().startAnimation();
    log.clear();
    frames(1);
    // No new touch, task or pooled probe was added, so only the steps that repeat by themselves
    // appear.
    EXPECT_EQ(log, (Log { "timer", "action", "physics", "draw" }));
    director().setRenderer(nullptr);
}

TEST_F(DirectorTest, ReplacementAskedInACallbackAppliesAtTheNextFrameBoundary)
{
    LoggingScene* next = LoggingScene::create(&log, "next");
    Scene* old = scene;
    // next is held only by the release pool, which drains at the end of a frame. The zero delay
    // makes the callback hand it to replaceScene within the first frame, before that drain.
    scene->scheduleOnce([&](float) { director().replaceScene(next); }, 0, "swap");
    frames(1);
    EXPECT_EQ(director().getRunningScene(), old);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(log, (Log { "next enter", "next finished" }));
}

TEST_F(DirectorTest, FadeTransitionOrderDurationTouchesAndTicks)
{
    // The reference keeps the scene readable after the fade has cleaned it up, since its tick
    // count is compared at the end.
    RefPtr<LoggingScene> first = LoggingScene::create(&log, "out");
    director().replaceScene(first);
    frames(2);
    const int outTicksBefore = first->ticks;
    Widget* button = Widget::create();
    // Covering the whole window means a touch that reached the outgoing scene would be counted
    // wherever it landed.
    button->setContentSize({ scenetest::kWinWidth, scenetest::kWinHeight });
    button->setTouchEnabled(true);
    int touches = 0;
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType) { ++touches; });
    first->addChild(button);
    log.clear();

    LoggingScene* second = LoggingScene::create(&log, "in");
    second->addChild(Widget::create());
    director().replaceScene(TransitionFade::create(0.3f, second));
    frames(1);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(log, (Log { "in enter" }));

    // The frame that applied the replacement already belongs to the fade, so counting starts at
    // one.
    int framesInTransition = 1;
    // The limit of 100 makes a fade that does not finish fail the count below instead of hanging
    // the test.
    while (director().isInTransition() && framesInTransition < 100) {
        director().getTouchDispatcher().touchBegan(1, { 10, 10 });
        director().getTouchDispatcher().touchEnded(1, { 10, 10 });
        frames(1);
        ++framesInTransition;
    }
    EXPECT_EQ(framesInTransition, 18); // 0.3 s at 1/60 s
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(first->ticks, outTicksBefore);
    EXPECT_EQ(second->ticks, 18) << "the incoming scene runs during the fade";
    // The outgoing scene exits and is cleaned up before the incoming one hears that the transition
    // finished.
    EXPECT_EQ(log, (Log { "in enter", "out exit", "out cleanup", "in finished" }));
    EXPECT_EQ(director().getRunningScene(), second);
}

TEST_F(DirectorTest, NothingNewStartsInTheOutgoingSceneDuringTheFade)
{
    // A task that lands during the fade (a reply for the old screen) starts a
    // timer and an action on one of its nodes, and adds a ticking child.
    RefPtr<Node> old = Node::create(); // outlives its scene, which goes with the fade
    scene->addChild(old);
    int ticks = 0;
    director().replaceScene(TransitionFade::create(0.3f, Scene::create()));
    frames(1);
    ASSERT_TRUE(director().isInTransition());
    // Posted only once the fade is under way, so the task runs against a scene that is already on
    // its way out.
    MainThreadQueue::instance().post([&] {
        old->schedule([&](float) { ++ticks; }, "late");
        old->runAction(MoveBy::create(0.1f, { 50, 0 }));
        Node* added = Node::create();
        // Adding 100 tells a tick of the new child from one of the old node's own timer.
        added->schedule([&](float) { ticks += 100; }, "late");
        old->addChild(added);
    });
    while (director().isInTransition())
        frames(1);
    EXPECT_EQ(ticks, 0);
    // The move lasts 0.1 s and the fade 0.3 s, so an action that was allowed to run would have
    // ended at 50.
    EXPECT_EQ(old->getPositionX(), 0);
}

TEST_F(DirectorTest, FadeDrawsTheOutgoingSceneThenTheIncomingUnderAColourCover)
{
    scene->addChild(LayerColor::create({ 255, 0, 0, 255 }));
    Scene* second = Scene::create();
    second->addChild(LayerColor::create({ 0, 0, 255, 255 }));
    scenetest::RecordingRenderer renderer;
    director().setRenderer(&renderer);
    director().replaceScene(TransitionFade::create(1.0f, second, Color3B::WHITE));
    director().step(0.25f);
    ASSERT_EQ(renderer.colors.size(), 2u);
    EXPECT_EQ(renderer.colors[0].r, 255);
    // The cover reaches full opacity at half time: 0.25 s of 0.5 s gives 0.5 x 255 = 127.5,
    // rounded to 128.
    EXPECT_EQ(renderer.colors[1], Color4B(255, 255, 255, 128));
    director().step(0.5f);
    ASSERT_EQ(renderer.colors.size(), 2u);
    EXPECT_EQ(renderer.colors[0].b, 255);
    // At 0.75 s the cover is halfway back to clear, so its alpha is 128 again, now over the
    // incoming scene.
    EXPECT_EQ(renderer.colors[1], Color4B(255, 255, 255, 128));
    director().step(0.25f);
    // At 1 s the fade is over and only the blue layer is drawn, without a cover.
    EXPECT_EQ(renderer.colors.size(), 1u);
    director().setRenderer(nullptr);
}

TEST_F(DirectorTest, ViewSettingsAndTheAdvanceHelper)
{
    director().setAnimationInterval(1.0f / 30);
    EXPECT_EQ(director().advance(1.0f), 30);
    // An explicit step replaces the animation interval: 0.5 s in steps of 0.01 s is 50 frames, not
    // 15.
    EXPECT_EQ(director().advance(0.5f, 0.01f), 50);
    director().resume(); // not paused: nothing happens
    EXPECT_FALSE(director().isPaused());
    director().setDisplayStats(true);
    EXPECT_TRUE(director().isDisplayStats());
    GLView* view = director().getOpenGLView();
    EXPECT_FLOAT_EQ(view->getScaleX(), 2);
    EXPECT_EQ(director().getWinSize(), Size(scenetest::kWinWidth, scenetest::kWinHeight));
    view->setFrameSize(480, 640); // exact fit keeps the design size whatever the frame
    EXPECT_EQ(director().getWinSize(), Size(scenetest::kWinWidth, scenetest::kWinHeight));
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.5f);
}

} // namespace
