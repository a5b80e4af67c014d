/*
 * Shows a file's image, a texture or a sprite frame as one rectangle of a texture. The create
 * functions that take an image set up the node first, then hand the image to a setter. Every image
 * setter ends in showRegion, which replaces texture, rectangle, rotation, offset and untrimmed
 * size together and resets the content size. draw and getAlphaAt both start from getDrawRect, so
 * alpha is read where the picture is drawn.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Numbers.h"
#include "engine/ui/TextureQuad.h"
#include "engine/ui/WidgetImage.h"

#include <algorithm>

namespace eng {

namespace {

const std::string kNoFile;

Rect wholeTexture(const Texture* texture)
{
    return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

} // namespace

Sprite* Sprite::create()
{
    auto* sprite = new Sprite();
    return autoreleaseIfInitialized(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& fileName)
{
    auto* sprite = new Sprite();
    return autoreleaseIfInitialized(sprite, sprite->initWithFile(fileName));
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect)
{
    Sprite* sprite = create(fileName);
    // The whole image is set first; this narrows it to rect and shrinks the content size to match.
    if (sprite)
        sprite->setTextureRect(rect);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    auto* sprite = new Sprite();
    return autoreleaseIfInitialized(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    auto* sprite = new Sprite();
    return autoreleaseIfInitialized(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameOrPlaceholder(frameName));
}

bool Sprite::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint({ 0.5f, 0.5f });
    return true;
}

bool Sprite::initWithFile(const std::string& fileName)
{
    if (!init())
        return false;
    setTexture(fileName);
    return true;
}

bool Sprite::initWithTexture(Texture* texture)
{
    if (!init())
        return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!init())
        return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(const std::string& fileName)
{
    // An empty name loads as null, which clears the image and its size.
    setTexture(loadWidgetImage(fileName));
}

void Sprite::setTexture(Texture* texture)
{
    const Rect whole = wholeTexture(texture);
    showRegion(texture, whole, false, Vec2(), whole.size);
}

const std::string& Sprite::getFileName() const
{
    return m_texture ? m_texture->getFileName() : kNoFile;
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        setTexture(nullptr);
        return;
    }
    showRegion(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize());
    // Must follow showRegion, which clears m_frame; set earlier, it would be lost and
    // getSpriteFrame would build another frame.
    m_frame = frame;
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameOrPlaceholder(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    // Made on the first request and kept. showRegion drops it, so a frame made for an earlier
    // region is not returned. With neither frame nor texture the result is null.
    if (!m_frame && m_texture)
        m_frame = SpriteFrame::create(m_texture, m_rect, m_rotated, m_offset, m_untrimmedSize);
    return m_frame;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    if (!frame)
        return false;
    // Rotation and offset are not compared, so separately made frames of one region match.
    return frame == m_frame.get() || (frame->getTexture() == m_texture.get() && frame->getRect() == m_rect);
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize)
{
    showRegion(m_texture, rect, rotated, Vec2(), untrimmedSize);
}

void Sprite::showRegion(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size untrimmed)
{
    m_texture = texture;
    m_frame = nullptr;
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_untrimmedSize = untrimmed;
    // Any stretch the caller had set ends here. The qualified call runs Node's version, not a
    // subclass override.
    Node::setContentSize(untrimmed);
}

// The trimmed part is centred in the untrimmed size, moved by the offset, then scaled. Untrimmed
// 100x80, trimmed 60x40, offset (5, -10) and content 200x80 give origin (25, 10) and scales 2 and
// 1, so the result is (50, 10, 120, 40).
Rect Sprite::getDrawRect() const
{
    const Size content = getContentSize();
    if (m_untrimmedSize.isEmpty())
        return Rect(Vec2(), content);
    const float sx = content.width / m_untrimmedSize.width;
    const float sy = content.height / m_untrimmedSize.height;
    const Size trimmed = m_rect.size;
    const Vec2 origin((m_untrimmedSize.width - trimmed.width) / 2 + m_offset.x,
        (m_untrimmedSize.height - trimmed.height) / 2 + m_offset.y);
    return Rect(origin.x * sx, origin.y * sy, trimmed.width * sx, trimmed.height * sy);
}

float Sprite::getAlphaAt(Vec2 point) const
{
    const Rect drawn = getDrawRect();
    // A sprite without a texture also answers -1. The empty-size test keeps the divisions below
    // from dividing by zero.
    if (!m_texture || drawn.size.isEmpty() || !drawn.containsPoint(point))
        return -1;
    const auto& pixels = m_texture->getPixels();
    if (pixels.empty())
        return 1;
    // Share of the way across the drawn rectangle, from the image's top-left.
    float u = (point.x - drawn.getMinX()) / drawn.size.width;
    // Node space has y up and the image has y down, hence the 1 minus.
    float v = 1 - (point.y - drawn.getMinY()) / drawn.size.height;
    if (m_flippedX)
        u = 1 - u;
    if (m_flippedY)
        v = 1 - v;
    float x = m_rect.getMinX() + u * m_rect.size.width;
    float y = m_rect.getMinY() + v * m_rect.size.height;
    // m_rect.size stays upright, so the stored region is size.height wide. For a 30x40 frame at
    // (10, 20), the top-left corner (u 0, v 0) reads (50, 20) and the top-right (u 1, v 0) reads
    // (50, 50).
    if (m_rotated) {
        // Stored turned clockwise: the frame's top edge runs down the region's right side.
        x = m_rect.getMinX() + (1 - v) * m_rect.size.height;
        y = m_rect.getMinY() + u * m_rect.size.width;
    }
    // A frame rectangle from a sheet may hold anything, NaN included.
    const auto pixel = [](float at, int count) { return std::clamp(truncatedInt(at).value_or(0), 0, count - 1); };
    // On a whole texture 64 pixels wide, u = 1 gives x = 64, one past the last column, and is
    // clamped to 63.
    const int px = pixel(x, m_texture->getPixelsWide());
    const int py = pixel(y, m_texture->getPixelsHigh());
    constexpr std::size_t kAlphaByte = 3;
    // Pixels lie row by row; the sum is done in size_t so a large image does not overflow int.
    const std::size_t index = (static_cast<std::size_t>(py) * static_cast<std::size_t>(m_texture->getPixelsWide())
                                  + static_cast<std::size_t>(px)) * Image::kBytesPerPixel + kAlphaByte;
    return static_cast<float>(pixels[index]) / 255.0f;
}

void Sprite::draw(Renderer& renderer, const DrawCommand& command)
{
    if (!m_texture)
        return;
    TextureQuad quad;
    quad.texture = m_texture;
    quad.textureRect = m_rect;
    quad.rotated = m_rotated;
    quad.nodeRect = getDrawRect();
    quad.flippedX = m_flippedX;
    quad.flippedY = m_flippedY;
    quad.draw(renderer, command);
}

} // namespace eng
