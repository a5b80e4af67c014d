/*
 * Holds both scenes and a microsecond clock while one replaces the other. The outgoing scene has
 * to be set before onEnter, which freezes it and then enters the incoming one; advance moves the
 * clock and finish releases both.
 */
#include "engine/scene/TransitionScene.h"

#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace eng {

namespace {

void pauseSubtree(Node* node)
{
    node->pause();
    // The real children: a scroll view answers getChildren for its inner container.
    for (Node* child : node->getSortedChildren())
        pauseSubtree(child);
}

} // namespace

bool TransitionScene::initWithDuration(float duration, Scene* inScene)
{
    if (!inScene || !Scene::init())
        return false;
    m_inScene = inScene;
    m_duration = Scheduler::toMicroseconds(duration);
    return true;
}

float TransitionScene::getDuration() const
{
    return static_cast<float>(static_cast<double>(m_duration) / 1e6);
}

float TransitionScene::getProgress() const
{
    // A zero duration counts as complete, which also avoids dividing by zero.
    if (m_duration <= 0)
        return 1;
    return static_cast<float>(std::min(1.0, static_cast<double>(m_elapsed) / static_cast<double>(m_duration)));
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    if (m_outScene) {
        m_outScene->onExitTransitionDidStart();
        pauseSubtree(m_outScene);
    }
    m_inScene->onEnter();
}

bool TransitionScene::advance(int64_t dt)
{
    m_elapsed += dt;
    return m_elapsed >= m_duration;
}

void TransitionScene::finish()
{
    // Both getters return null from here on, so a caller that still needs a scene takes it
    // beforehand.
    m_inScene = nullptr;
    m_outScene = nullptr;
    if (isRunning())
        onExit();
    cleanup();
}

} // namespace eng
