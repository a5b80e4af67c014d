#include "engine/ui/Scale9Sprite.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Factory.h"
#include "engine/ui/TextureQuad.h"

#include <algorithm>

namespace eng {

namespace {

// Splits `length` into start border, centre and end border; borders shrink
// together when they do not fit.
void slice(float length, float startBorder, float endBorder, float out[3])
{
    const float borders = startBorder + endBorder;
    const float shrink = borders > length && borders > 0 ? length / borders : 1;
    out[0] = startBorder * shrink;
    out[2] = endBorder * shrink;
    out[1] = std::max(0.0f, length - out[0] - out[2]);
}

} // namespace

Scale9Sprite* Scale9Sprite::create()
{
    auto* sprite = new Scale9Sprite();
    return autoreleaseIfInitialized(sprite, sprite->init());
}

Scale9Sprite* Scale9Sprite::create(const std::string& fileName)
{
    return create(fileName, Rect());
}

Scale9Sprite* Scale9Sprite::create(const std::string& fileName, const Rect& capInsets)
{
    auto* sprite = new Scale9Sprite();
    sprite->m_capInsets = capInsets;
    return autoreleaseIfInitialized(sprite, sprite->initWithFile(fileName));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets)
{
    auto* sprite = new Scale9Sprite();
    sprite->m_capInsets = capInsets;
    return autoreleaseIfInitialized(
        sprite, sprite->initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameOrPlaceholder(frameName)));
}

Rect Scale9Sprite::getEffectiveCapInsets() const
{
    if (!m_capInsets.size.isEmpty())
        return m_capInsets;
    const Size original = getOriginalSize();
    return Rect(original.width / 3, original.height / 3, original.width / 3, original.height / 3);
}

void Scale9Sprite::getSlices(float columns[3], float rows[3]) const
{
    const Size original = getOriginalSize();
    const Rect caps = getEffectiveCapInsets();
    const Size content = getContentSize();
    slice(content.width, caps.getMinX(), original.width - caps.getMaxX(), columns);
    // Rows run up from the bottom in node space; insets are measured from the top.
    slice(content.height, original.height - caps.getMaxY(), caps.getMinY(), rows);
}

void Scale9Sprite::draw(Renderer& renderer, const DrawCommand& command)
{
    if (!getTexture() || getContentSize().isEmpty())
        return;
    const Rect region = getTextureRect();
    const Rect caps = getEffectiveCapInsets();
    // Source edges in the image (x right, y down) and destination edges in the node (x right, y up).
    const float srcX[4] = { 0, caps.getMinX(), caps.getMaxX(), region.size.width };
    const float srcY[4] = { region.size.height, caps.getMaxY(), caps.getMinY(), 0 };
    float columns[3], rows[3];
    getSlices(columns, rows);
    const float dstX[4] = { 0, columns[0], columns[0] + columns[1], columns[0] + columns[1] + columns[2] };
    const float dstY[4] = { 0, rows[0], rows[0] + rows[1], rows[0] + rows[1] + rows[2] };

    TextureQuad quad;
    quad.texture = getTexture();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            quad.nodeRect = Rect(dstX[column], dstY[row], dstX[column + 1] - dstX[column], dstY[row + 1] - dstY[row]);
            quad.textureRect = Rect(region.getMinX() + srcX[column], region.getMinY() + srcY[row + 1],
                srcX[column + 1] - srcX[column], srcY[row] - srcY[row + 1]);
            // A slice with no pixels (insets on the image's edge) has nothing to show.
            if (!quad.nodeRect.size.isEmpty() && !quad.textureRect.size.isEmpty())
                quad.draw(renderer, command);
        }
    }
}

} // namespace eng
