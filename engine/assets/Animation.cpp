/*
 * Builds an autoreleased Animation from a list of frames, passing each one through addSpriteFrame
 * so that null entries are dropped and add nothing to getDuration.
 */
#include "engine/assets/Animation.h"

namespace eng {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops)
{
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->m_delayPerUnit = delayPerUnit;
    animation->m_loops = loops;
    animation->autorelease();
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (frame)
        m_frames.pushBack(frame);
}

} // namespace eng
