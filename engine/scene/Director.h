#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/GLView.h"
#include "engine/scene/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"

#include <cstdint>

namespace eng {

class TransitionScene;

// The scene manager and the frame loop. One frame, `step(dt)`, runs in this order:
//   0. a scene change asked for since the last frame takes effect (frame boundary)
//   1. queued input events (dropped while a transition runs)
//   2. queued main-thread tasks
//   3. scheduler timers          } skipped while paused
//   4. actions                   }
//   5. physics contact checks    }
//   6. transition progress       }
//   7. drawing through the current renderer (skipped while animation is stopped)
//   8. the release pool is drained
class Director {
public:
    static Director& getInstance();

    // ---- scenes
    // Both take effect at the start of the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The scene being run: a transition while one is in progress.
    Scene* getRunningScene() const { return m_runningScene.get(); }
    bool isInTransition() const;
    // A scene change has been asked for and takes effect at the next frame.
    bool hasPendingScene() const { return m_nextScene.get() != nullptr; }
    // True while the node belongs to a scene on its way out: from the moment a
    // scene change takes effect (its touches are cancelled then) until the scene
    // has ended, and for the whole of a transition that takes it out. Such a node
    // starts no timer or action until it is cleaned up, and a cancel taken as a
    // release must open nothing on it.
    bool isLeaving(const Node* node) const;

    // ---- frame
    void step(float dt);
    void stepMicroseconds(int64_t dt);
    // Runs frames of `frameLength` seconds (the animation interval when 0) until
    // `seconds` have passed; returns how many frames ran.
    int advance(float seconds, float frameLength = 0);
    uint64_t getTotalFrames() const { return m_totalFrames; }

    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Nodes whose own drawing misses the window are left out of the frame (on by
    // default; off draws everything, for comparing the two).
    void setCullingEnabled(bool enabled) { m_culling = enabled; }
    bool isCullingEnabled() const { return m_culling; }
    float getAnimationInterval() const { return m_animationInterval; }
    void setAnimationInterval(float interval);
    bool isDisplayStats() const { return m_displayStats; }
    void setDisplayStats(bool display) { m_displayStats = display; }

    // ---- view
    GLView* getOpenGLView() const { return m_view.get(); }
    void setOpenGLView(GLView* view) { m_view = view; }
    // The design size once a view exists (exact fit), else the default frame.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    void setContentScaleFactor(float factor) { m_contentScaleFactor = factor; }

    // ---- services of the frame
    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actionManager; }
    TouchDispatcher& getTouchDispatcher() { return m_touchDispatcher; }
    // Not owned; null restores the built-in null renderer.
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer& getRenderer() const { return m_renderer ? *m_renderer : const_cast<NullRenderer&>(m_nullRenderer); }
    NullRenderer& getNullRenderer() { return m_nullRenderer; }

    // Ends the running scene, forgets every timer, action, touch and task, and
    // restores the defaults: a clean engine for the next test.
    void reset();

private:
    Director() = default;

    void applyPendingScene();
    void finishTransition();
    Scene* activeScene() const;
    TransitionScene* runningTransition() const;
    void drawFrame();

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    // The scene whose touches are being cancelled and which is ending, during a change.
    Scene* m_leavingScene { nullptr };
    RefPtr<GLView> m_view;
    Scheduler m_scheduler;
    ActionManager m_actionManager;
    TouchDispatcher m_touchDispatcher;
    NullRenderer m_nullRenderer;
    Renderer* m_renderer { nullptr };
    DrawList m_drawList;
    bool m_paused { false };
    bool m_animating { true };
    bool m_culling { true };
    bool m_displayStats { false };
    float m_animationInterval { 1.0f / 60 };
    float m_contentScaleFactor { 1 };
    uint64_t m_totalFrames { 0 };
};

} // namespace eng
