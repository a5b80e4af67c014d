/*
 * Maps the progress of a timed action to a frame of an animation and puts that frame on the target
 * sprite. The loop count is fixed at initialisation and stretches the duration, so one run from 0
 * to 1 covers all the loops.
 */
#include "engine/ui/Animate.h"

#include "engine/scene/Factory.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

Animate* Animate::create(Animation* animation)
{
    auto* action = new Animate();
    return autoreleaseIfInitialized(action, action->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation)
{
    if (!animation)
        return false;
    m_animation = animation;
    m_loops = std::max(1u, animation->getLoops());
    return ActionInterval::initWithDuration(animation->getDuration() * static_cast<float>(m_loops));
}

Sprite* Animate::sprite() const
{
    return dynamic_cast<Sprite*>(m_target);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Forgets the last run's frame, and saves the sprite's own frame before update(0) replaces it
    // with the first one.
    m_shownIndex = -1;
    Sprite* s = sprite();
    m_originalFrame = s && m_animation->getRestoreOriginalFrame() ? s->getSpriteFrame() : nullptr;
    update(0);
}

void Animate::update(float progress)
{
    Sprite* s = sprite();
    const auto& frames = m_animation->getFrames();
    if (!s || frames.empty())
        return;
    const std::size_t count = frames.size();
    const std::size_t total = count * m_loops;
    // The small bias keeps a frame boundary that falls exactly on a step from
    // rounding down to the previous frame.
    const double position = static_cast<double>(progress) * static_cast<double>(total) + 1e-6;
    // With 4 frames and 2 loops, progress 0.5 gives step 4, which is frame 0 of the second loop.
    // Progress 1 gives step 8, held to 7, so the run ends on frame 3.
    const std::size_t step = std::min(total - 1, static_cast<std::size_t>(std::max(0.0, std::floor(position))));
    const int index = static_cast<int>(step % count);
    // The index alone is not enough: if something else changed the sprite's frame meanwhile, it is
    // set again.
    if (index == m_shownIndex && s->isFrameDisplayed(frames.at(static_cast<std::size_t>(index))))
        return;
    m_shownIndex = index;
    s->setSpriteFrame(frames.at(static_cast<std::size_t>(index)));
}

void Animate::stop()
{
    if (Sprite* s = sprite(); s && m_originalFrame)
        s->setSpriteFrame(m_originalFrame);
    m_originalFrame = nullptr;
    ActionInterval::stop();
}

} // namespace eng
