#pragma once

#include "engine/assets/Texture.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace eng {

// A region of a texture that a sprite shows, as a sprite sheet describes it.
//
// - rect: in texture pixels, origin at the texture's top-left, y down; its size is
//   the frame's trimmed size as drawn. When rotated, the pixels in the texture lie
//   turned 90 degrees clockwise and cover rect.size.height x rect.size.width
//   from rect.origin.
// - originalSize: the untrimmed size (the sprite's content size).
// - offset: where the trimmed rect's centre lies from the untrimmed centre, in
//   pixels, y up.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    // The whole texture, untrimmed.
    static SpriteFrame* createWithTexture(Texture* texture);

    Texture* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    Vec2 getOffset() const { return m_offset; }
    Size getOriginalSize() const { return m_originalSize; }

protected:
    SpriteFrame() = default;

private:
    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated { false };
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace eng
