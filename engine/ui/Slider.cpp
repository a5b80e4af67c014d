/*
 * Lets the user pick a whole number from 0 to a maximum by touching or dragging along a bar.
 * Touches are converted to the slider's own space, rounded to a step and stored in m_percent, from
 * which the ball position and the progress width are computed at each draw. Listeners hear of the
 * press, of changes made by touch and of the release or cancel, while values set from code stay
 * silent.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/Touch.h"
#include "engine/ui/TextureQuad.h"
#include "engine/ui/WidgetImage.h"

#include <algorithm>
#include <cmath>

namespace eng {

Slider* Slider::create()
{
    auto* slider = new Slider();
    return autoreleaseIfInitialized(slider, slider->init());
}

Slider* Slider::create(const std::string& barImage, const std::string& ballImage)
{
    Slider* slider = create();
    if (slider) {
        slider->loadBarTexture(barImage);
        slider->loadSlidBallTextures(ballImage);
    }
    return slider;
}

bool Slider::init()
{
    if (!Widget::init())
        return false;
    setAnchorPoint({ 0.5f, 0.5f });
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& fileName)
{
    // The bar image sets the content size, which is also the ball's travel and the scale for
    // touches. Without an image the width is 0 and followTouch ignores touches.
    m_bar = loadWidgetImage(fileName);
    setContentSize(m_bar ? m_bar->getContentSize() : Size());
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled)
{
    loadSlidBallTextureNormal(normal);
    loadSlidBallTexturePressed(pressed);
    loadSlidBallTextureDisabled(disabled);
}

void Slider::loadSlidBallTextureNormal(const std::string& fileName)
{
    m_ballNormal = loadWidgetImage(fileName);
}

void Slider::loadSlidBallTexturePressed(const std::string& fileName)
{
    m_ballPressed = loadWidgetImage(fileName);
}

void Slider::loadSlidBallTextureDisabled(const std::string& fileName)
{
    m_ballDisabled = loadWidgetImage(fileName);
}

void Slider::loadProgressBarTexture(const std::string& fileName)
{
    m_progress = loadWidgetImage(fileName);
}

Texture* Slider::getDisplayedBallTexture() const
{
    // Disabled wins over pressed, and a state without its own image falls through to the normal
    // ball, which may itself be null.
    if (!isEnabled() && m_ballDisabled)
        return m_ballDisabled;
    if (isHighlighted() && m_ballPressed)
        return m_ballPressed;
    return m_ballNormal;
}

void Slider::setMaxPercent(int maxPercent)
{
    // A maximum of at least 1 keeps the divisions by it valid. Lowering it pulls the value along:
    // 80 becomes 50 when the maximum drops to 50.
    m_maxPercent = std::max(1, maxPercent);
    m_percent = std::min(m_percent, m_maxPercent);
}

void Slider::setPercent(int percent)
{
    m_percent = std::clamp(percent, 0, m_maxPercent);
}

Vec2 Slider::getBallPosition() const
{
    const Size size = getContentSize();
    // A slider 200 by 40 at 25 of 100 puts the ball's centre at (50, 20).
    return { size.width * static_cast<float>(m_percent) / static_cast<float>(m_maxPercent), size.height / 2 };
}

void Slider::emitEvent(EventType type)
{
    if (!m_eventCallback)
        return;
    FrameGuard guard(this);
    // The copy keeps the running function alive if the listener sets another callback.
    EventCallback callback = m_eventCallback;
    callback(this, type);
}

void Slider::followTouch(const Touch& touch)
{
    const float width = getContentSize().width;
    if (width <= 0)
        return;
    const float share = convertToNodeSpace(touch.getLocation()).x / width;
    // On a slider 300 wide with a maximum of 100, x = 100 rounds to 33. A finger beyond the left
    // end, x = -20, gives -7 and is clamped to 0.
    const int percent = std::clamp(static_cast<int>(std::lround(share * static_cast<float>(m_maxPercent))), 0,
        m_maxPercent);
    // Small movements within one step raise no event.
    if (percent == m_percent)
        return;
    m_percent = percent;
    emitEvent(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch)
{
    if (!Widget::onTouchBegan(touch))
        return false;
    // The press is reported before the value jumps to the finger, so a listener can still read the
    // old value here.
    emitEvent(EventType::ON_SLIDEBALL_DOWN);
    followTouch(*touch);
    return true;
}

void Slider::onTouchMoved(Touch* touch)
{
    Widget::onTouchMoved(touch);
    followTouch(*touch);
}

void Slider::onTouchEnded(Touch* touch)
{
    // Taking the final position first means that a last change is reported before the release. A
    // cancelled touch skips this and leaves the value from the last move.
    followTouch(*touch);
    Widget::onTouchEnded(touch);
    emitEvent(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch)
{
    Widget::onTouchCancelled(touch);
    emitEvent(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(Renderer& renderer, const DrawCommand& command)
{
    const Size size = getContentSize();
    TextureQuad quad;
    if (m_bar) {
        quad.texture = m_bar;
        quad.nodeRect = Rect(Vec2(), size);
        quad.draw(renderer, command);
    }
    const float share = static_cast<float>(m_percent) / static_cast<float>(m_maxPercent);
    if (m_progress && share > 0) {
        const Size image = m_progress->getContentSize();
        quad.texture = m_progress;
        // Image and node are cut by the same share, so the progress image is uncovered rather than
        // squeezed: at a quarter, 20 of 80 pixels cover 50 of 200 units.
        quad.textureRect = Rect(0, 0, image.width * share, image.height);
        quad.nodeRect = Rect(0, 0, size.width * share, size.height);
        quad.draw(renderer, command);
    }
    if (Texture* ball = getDisplayedBallTexture()) {
        const Size image = ball->getContentSize();
        const Vec2 centre = getBallPosition();
        quad.texture = ball;
        // The quad is reused, so the rectangle left by the progress image must be cleared before
        // the ball is drawn.
        quad.textureRect = Rect();
        quad.nodeRect = Rect(centre.x - image.width / 2, centre.y - image.height / 2, image.width, image.height);
        quad.draw(renderer, command);
    }
}

} // namespace eng
