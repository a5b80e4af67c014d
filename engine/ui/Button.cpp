/*
 * Keeps up to three textures and a lazily made title label, and picks what to draw from the
 * widget's state at each draw. Changes to the normal image or to the title's text or font go
 * through adaptSize, which follows them until the caller fixes a size. The pressed zoom is worked
 * out while draw commands are collected, so it leaves no state behind.
 */
#include "engine/ui/Button.h"

#include "engine/ui/TextureQuad.h"
#include "engine/ui/WidgetImage.h"

namespace eng {

Button* Button::create()
{
    auto* button = new Button();
    return autoreleaseIfInitialized(button, button->init());
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
    const std::string& disabledImage)
{
    Button* button = create();
    if (button)
        button->loadTextures(normalImage, pressedImage, disabledImage);
    return button;
}

bool Button::init()
{
    if (!Widget::init())
        return false;
    setAnchorPoint({ 0.5f, 0.5f });
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normalImage, const std::string& pressedImage,
    const std::string& disabledImage)
{
    loadTextureNormal(normalImage);
    loadTexturePressed(pressedImage);
    loadTextureDisabled(disabledImage);
}

void Button::loadTextureNormal(const std::string& fileName)
{
    // Only the normal image decides the size, so the other two loaders do not call adaptSize.
    m_normal = loadWidgetImage(fileName);
    adaptSize();
}

void Button::loadTexturePressed(const std::string& fileName)
{
    m_pressed = loadWidgetImage(fileName);
}

void Button::loadTextureDisabled(const std::string& fileName)
{
    m_disabled = loadWidgetImage(fileName);
}

Texture* Button::getDisplayedTexture() const
{
    // The order matters: the disabled look wins over the pressed one, and a missing image falls
    // through to the normal texture, which may be null.
    if ((!isEnabled() || !m_bright) && m_disabled)
        return m_disabled;
    if (isHighlighted() && m_pressed)
        return m_pressed;
    return m_normal;
}

Label* Button::getTitleLabel()
{
    if (!m_title) {
        m_title = Label::createWithTTF({}, {}, kDefaultTitleFontSize);
        addChild(m_title);
        centreTitle();
    }
    return m_title;
}

void Button::setTitleText(const std::string& text)
{
    getTitleLabel()->setString(text);
    adaptSize();
}

std::string Button::getTitleText() const
{
    return m_title ? m_title->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontFile)
{
    getTitleLabel()->setFont(fontFile, getTitleFontSize());
    adaptSize();
}

std::string Button::getTitleFontName() const
{
    return m_title ? m_title->getFontFile() : std::string();
}

void Button::setTitleFontSize(float size)
{
    Label* title = getTitleLabel();
    title->setFont(title->getFontFile(), size);
    adaptSize();
}

float Button::getTitleFontSize() const
{
    if (!m_title)
        return kDefaultTitleFontSize;
    // The two kinds of label keep their size in different places, so the kind decides which one is
    // read.
    return m_title->getKind() == Label::Kind::Bitmap ? m_title->getBMFontSize() : m_title->getFontSize();
}

void Button::setTitleColor(Color3B color)
{
    getTitleLabel()->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const
{
    if (!m_title)
        return Color3B::WHITE;
    const Color4B c = m_title->getTextColor();
    return { c.r, c.g, c.b };
}

void Button::setContentSize(Size size)
{
    // Marks the size as the caller's, which makes adaptSize leave it alone until resetContentSize
    // clears the mark.
    m_customSize = true;
    Widget::setContentSize(size);
    centreTitle();
}

void Button::resetContentSize()
{
    m_customSize = false;
    adaptSize();
}

void Button::adaptSize()
{
    if (m_customSize)
        return;
    const Size size = m_normal ? m_normal->getContentSize() : m_title ? m_title->getContentSize() : Size();
    // An unchanged size returns before centreTitle, so a title the caller has moved stays where it
    // is.
    if (size == getContentSize())
        return;
    // Calls the base version on purpose: the button's own setContentSize would mark this size as
    // set by the caller and stop later adapting.
    Widget::setContentSize(size);
    centreTitle();
}

void Button::centreTitle()
{
    if (m_title) {
        const Size size = getContentSize();
        m_title->setPosition(size.width / 2, size.height / 2);
    }
}

void Button::collectDraws(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
    Color3B parentColor)
{
    if (!m_zoomOnPress || !isHighlighted() || m_zoomScale == 0) {
        Widget::collectDraws(list, parentTransform, parentOpacity, parentColor);
        return;
    }
    // Grow about the centre of the content: put the zoom between the node's own
    // transform and its content, without touching the node's scale.
    const float zoom = 1 + m_zoomScale;
    const Size size = getContentSize();
    // The offset keeps the centre still. For a 100 x 40 button at zoom 1.1 it is (-5, -2), and the
    // centre x of 50 maps to 1.1 * 50 - 5 = 50.
    const AffineTransform centred { zoom, 0, 0, zoom, size.width / 2 * (1 - zoom), size.height / 2 * (1 - zoom) };
    const AffineTransform own = getNodeToParentTransform();
    // The base class applies the node's own transform again, so its inverse is put last to cancel
    // that. What remains is parent * own * centred, which also carries the zoom to the children,
    // the title among them.
    Widget::collectDraws(list, parentTransform * own * centred * own.inverse(), parentOpacity, parentColor);
}

void Button::draw(Renderer& renderer, const DrawCommand& command)
{
    Texture* texture = getDisplayedTexture();
    if (!texture)
        return;
    TextureQuad quad;
    quad.texture = texture;
    // The quad spans the content size, not the texture's size, which is what stretches the image.
    quad.nodeRect = Rect(Vec2(), getContentSize());
    quad.draw(renderer, command);
}

} // namespace eng
