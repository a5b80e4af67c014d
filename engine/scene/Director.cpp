/*
 * Runs the program frame by frame and swaps scenes only at a frame's start. replaceScene merely
 * stores the request; applyPendingScene then ends the old scene and enters the new one, or hands
 * the old one to a transition. While a transition runs, m_runningScene holds the transition
 * itself, and activeScene gives the scene coming in. finishTransition puts that scene in its place
 * once advance reports the end or another change cuts in.
 */
#include "engine/scene/Director.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/TransitionScene.h"

#include <cmath>

namespace eng {

namespace {

constexpr Size kDefaultWinSize { 960, 640 };

// A scene that is not running skips onExit but is still cleaned up; null is accepted.
void endScene(Scene* scene)
{
    if (!scene)
        return;
    if (scene->isRunning())
        scene->onExit();
    scene->cleanup();
}

} // namespace

Director& Director::getInstance()
{
    // Never destroyed: nodes freed during static destruction still reach it.
    static Director* director = new Director();
    return *director;
}

void Director::runWithScene(Scene* scene)
{
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    // Null leaves an earlier request standing; a second scene asked for in the same frame replaces
    // the first.
    if (scene)
        m_nextScene = scene;
}

bool Director::isInTransition() const
{
    return m_runningScene && m_runningScene->isTransition();
}

TransitionScene* Director::runningTransition() const
{
    return dynamic_cast<TransitionScene*>(m_runningScene.get());
}

bool Director::isLeaving(const Node* node) const
{
    const TransitionScene* transition = runningTransition();
    // m_leavingScene covers a direct change, where no transition exists to name the outgoing
    // scene.
    const Scene* out = m_leavingScene ? m_leavingScene : transition ? transition->getOutScene() : nullptr;
    return node && out && (node == out || out->isAncestorOf(node));
}

Scene* Director::activeScene() const
{
    if (TransitionScene* transition = runningTransition())
        return transition->getInScene();
    return m_runningScene.get();
}

void Director::applyPendingScene()
{
    if (!m_nextScene)
        return;
    // The request is taken out before any handler runs, so a replaceScene made by a handler below
    // waits for the next frame instead of being lost.
    RefPtr<Scene> next = std::move(m_nextScene);
    m_nextScene = nullptr;
    // Cutting a running transition short first makes its incoming scene the previous one, so a
    // transition never becomes another's outgoing scene.
    if (isInTransition())
        finishTransition();
    RefPtr<Scene> previous = m_runningScene;
    // The old scene's touches end while its nodes are alive and still running, so
    // that their handlers read live state; a cancel taken as a release sees the
    // scene as leaving and opens nothing on it.
    m_leavingScene = previous.get();
    m_touchDispatcher.cancelAll();
    if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
        m_leavingScene = nullptr;
        transition->setOutScene(previous);
        m_runningScene = next;
        transition->onEnter();
        return;
    }
    endScene(previous);
    m_leavingScene = nullptr;
    m_runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::finishTransition()
{
    // These references keep both alive: assigning m_runningScene drops the director's hold on the
    // transition, which is still needed for finish().
    RefPtr<TransitionScene> transition = runningTransition();
    RefPtr<Scene> in = transition->getInScene();
    endScene(transition->getOutScene());
    m_runningScene = in;
    if (in)
        in->onEnterTransitionDidFinish();
    transition->finish();
}

void Director::step(float dt)
{
    stepMicroseconds(Scheduler::toMicroseconds(dt));
}

void Director::stepMicroseconds(int64_t dt)
{
    const float seconds = static_cast<float>(static_cast<double>(dt) / 1e6);
    ++m_totalFrames;
    // This comes before touches are dispatched, so input queued since the last frame goes to the
    // new scene.
    applyPendingScene();
    if (isInTransition())
        m_touchDispatcher.discardPending();
    else
        m_touchDispatcher.dispatchPending(m_runningScene.get());
    MainThreadQueue::instance().runPending();
    if (!m_paused) {
        m_scheduler.update(dt);
        m_actionManager.update(dt);
        if (Scene* scene = activeScene(); scene && scene->getPhysics())
            scene->getPhysics()->step(seconds);
        if (TransitionScene* transition = runningTransition())
            if (transition->advance(dt))
                finishTransition();
    }
    if (m_animating)
        drawFrame();
    // Drained last, so objects autoreleased during the frame stay valid through its drawing.
    ReleasePool::instance().drain();
}

void Director::drawFrame()
{
    Renderer& renderer = getRenderer();
    renderer.beginFrame(getWinSize());
    if (m_runningScene) {
        // One list kept across frames, so that a steady scene allocates nothing.
        m_drawList.commands.clear();
        m_drawList.hasGlobalZ = false;
        m_drawList.cullRect = m_culling ? std::optional<Rect>(Rect(Vec2(), getWinSize())) : std::nullopt;
        m_runningScene->collectDraws(m_drawList, AffineTransform::identity(), 255, Color3B::WHITE);
        Node::drawList(renderer, m_drawList);
    }
    renderer.endFrame();
}

int Director::advance(float seconds, float frameLength)
{
    const int64_t frame = Scheduler::toMicroseconds(frameLength > 0 ? frameLength : m_animationInterval);
    // A frame that rounds to zero microseconds would divide by zero below.
    if (frame <= 0)
        return 0;
    const int64_t total = Scheduler::toMicroseconds(seconds);
    // Rounds to the nearest whole frame: with 10000 microsecond frames, 24000 gives 2 and 25000
    // gives 3.
    const int frames = static_cast<int>((total + frame / 2) / frame);
    for (int i = 0; i < frames; ++i)
        stepMicroseconds(frame);
    return frames;
}

void Director::pause()
{
    m_paused = true;
}

void Director::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
}

void Director::setAnimationInterval(float interval)
{
    if (interval > 0)
        m_animationInterval = interval;
}

Size Director::getWinSize() const
{
    return m_view ? m_view->getDesignResolutionSize() : kDefaultWinSize;
}

Size Director::getVisibleSize() const
{
    return m_view ? m_view->getVisibleSize() : kDefaultWinSize;
}

Vec2 Director::getVisibleOrigin() const
{
    return m_view ? m_view->getVisibleOrigin() : Vec2();
}

void Director::reset()
{
    m_nextScene = nullptr;
    m_leavingScene = nullptr;
    // A transition's two scenes are ended here, since the endScene call after this block is given
    // only the transition itself.
    if (TransitionScene* transition = runningTransition()) {
        endScene(transition->getOutScene());
        endScene(transition->getInScene());
        transition->finish();
    }
    endScene(m_runningScene.get());
    m_runningScene = nullptr;
    m_touchDispatcher.reset();
    m_scheduler.unscheduleAll();
    m_scheduler.update(0);
    m_actionManager.removeAllActions();
    m_actionManager.update(0);
    MainThreadQueue::instance().clear();
    m_view = nullptr;
    m_renderer = nullptr;
    m_nullRenderer.resetCounts();
    m_paused = false;
    m_animating = true;
    m_displayStats = false;
    m_animationInterval = 1.0f / 60;
    m_contentScaleFactor = 1;
    m_totalFrames = 0;
    ReleasePool::instance().drain();
}

} // namespace eng
