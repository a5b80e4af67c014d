/*
 * Builds autoreleased frames that tie a texture to a region of it; without a texture the result is
 * null.
 */
#include "engine/assets/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
{
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    // A caller that keeps the frame must hold its own reference, as SpriteFrameCache does with a
    // RefPtr.
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture)
{
    if (!texture)
        return nullptr;
    const Size size = texture->getContentSize();
    return create(texture, Rect({ 0, 0 }, size), false, {}, size);
}

} // namespace eng
