/*
 * Shows part of an image in proportion to a percentage. Loading a texture sets the content size,
 * and later setters change just the direction and the clamped percent. Each draw derives both
 * rectangles of one quad from these values, so no geometry is cached.
 */
#include "engine/ui/LoadingBar.h"

#include "engine/ui/TextureQuad.h"
#include "engine/ui/WidgetImage.h"

#include <algorithm>

namespace eng {

LoadingBar* LoadingBar::create()
{
    auto* bar = new LoadingBar();
    return autoreleaseIfInitialized(bar, bar->init());
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percent)
{
    return create(textureName, Direction::LEFT, percent);
}

LoadingBar* LoadingBar::create(const std::string& textureName, Direction direction, float percent)
{
    LoadingBar* bar = create();
    if (bar) {
        bar->loadTexture(textureName);
        bar->setDirection(direction);
        bar->setPercent(percent);
    }
    return bar;
}

bool LoadingBar::init()
{
    if (!Widget::init())
        return false;
    setAnchorPoint({ 0.5f, 0.5f });
    return true;
}

void LoadingBar::loadTexture(const std::string& fileName)
{
    m_texture = loadWidgetImage(fileName);
    setContentSize(m_texture ? m_texture->getContentSize() : Size());
}

void LoadingBar::setPercent(float percent)
{
    m_percent = std::clamp(percent, 0.0f, kFullPercent);
}

// The width scales with the percent and RIGHT moves the left edge. A bar 200 wide at 25 percent
// fills 50 units, from 0 for LEFT or from 150 for RIGHT.
Rect LoadingBar::getFilledRect() const
{
    const Size size = getContentSize();
    const float width = size.width * m_percent / kFullPercent;
    const float left = m_direction == Direction::LEFT ? 0 : size.width - width;
    return Rect(left, 0, width, size.height);
}

void LoadingBar::draw(Renderer& renderer, const DrawCommand& command)
{
    if (!m_texture || m_percent <= 0)
        return;
    const Size image = m_texture->getContentSize();
    const float share = m_percent / kFullPercent;
    TextureQuad quad;
    quad.texture = m_texture;
    quad.nodeRect = getFilledRect();
    // Cuts the same share from the same side of the image, so it is revealed rather than squeezed.
    // For RIGHT at 25 percent, an 80 pixel image gives 20 pixels starting at 60.
    quad.textureRect = Rect(m_direction == Direction::LEFT ? 0 : image.width * (1 - share), 0, image.width * share,
        image.height);
    quad.draw(renderer, command);
}

} // namespace eng
