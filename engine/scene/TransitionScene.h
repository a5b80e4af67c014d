#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

#include <cstdint>

namespace eng {

// A scene change that takes time. The director runs it in place of the incoming
// scene: the incoming scene is entered when the transition starts and runs its
// timers and actions; the outgoing scene is frozen (no timers, no actions) and is
// exited and cleaned up when the transition ends. Touches are ignored meanwhile.
class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* inScene);

    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    float getDuration() const;
    // 0..1 of the duration.
    float getProgress() const;
    bool isTransition() const override { return true; }

    // Called by the director.
    void setOutScene(Scene* scene) { m_outScene = scene; }
    void onEnter() override;
    // Advances the clock; true once the duration has passed.
    bool advance(int64_t dtMicroseconds);
    // Lets go of both scenes and ends the transition node itself.
    void finish();

protected:
    TransitionScene() = default;

private:
    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    int64_t m_duration { 0 };
    int64_t m_elapsed { 0 };
};

} // namespace eng
