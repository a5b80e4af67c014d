#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <string>

namespace eng {

// A node that shows an image: a whole texture, a sprite frame, or a rectangle of
// a texture. Its content size is the image's (a frame's untrimmed size) until the
// caller sets one, which stretches the image over it; showing another image
// (setTexture, setSpriteFrame, setTextureRect) takes that image's size again.
// Anchored at its centre. A missing image shows its placeholder texture, so the
// sprite keeps the size the art would have; an empty file name gives a sprite
// with no texture and no size.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& fileName);
    // Only the given rectangle of the image (pixels from its top-left).
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame from SpriteFrameCache, else the image of that name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // By file name through TextureCache; the whole image.
    virtual void setTexture(const std::string& fileName);
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture; }
    // The file the image came from ("" without a texture).
    const std::string& getFileName() const;

    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame shown now (made from the texture and rectangle when none was set).
    SpriteFrame* getSpriteFrame() const;
    // The frame shown is `frame`, or one of the same texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // A rectangle of the texture, pixels from its top-left; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rotated; }

    bool isFlippedX() const { return m_flippedX; }
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    bool isFlippedY() const { return m_flippedY; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }

    // Where the image is drawn in node space: the trimmed rectangle inside the
    // untrimmed one, both stretched to the content size.
    Rect getDrawRect() const;
    // The image's alpha (0..1) under a point of node space: -1 outside the drawn
    // rectangle, 1 over a placeholder (it has no pixels to ask).
    float getAlphaAt(Vec2 point) const;

    void draw(Renderer& renderer, const DrawCommand& command) override;
    std::optional<Rect> getDrawBounds() const override { return getDrawRect(); }

protected:
    Sprite() = default;

private:
    void showRegion(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size untrimmed);

    RefPtr<Texture> m_texture;
    mutable RefPtr<SpriteFrame> m_frame;
    Rect m_rect;
    bool m_rotated { false };
    Vec2 m_offset;
    Size m_untrimmedSize;
    bool m_flippedX { false };
    bool m_flippedY { false };
};

} // namespace eng
