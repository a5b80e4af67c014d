/*
 * Turns a text field's string into what a label shows and reports edits to a delegate. A change of
 * text, flag or colour runs refreshLabel, which ends in layoutChildren to fit the background,
 * stencil and label to the box. A tap released inside starts a session in openKeyboard, which
 * watches for touches elsewhere; endEditing stops the watch, and typed input is ignored outside a
 * session. Typing goes through changeText and so reaches the delegate, while setText does not.
 */
#include "engine/ui/EditBox.h"

#include "engine/assets/Utf8.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Touch.h"

#include <algorithm>

namespace eng {

namespace {

constexpr const char* kBullet = "\xE2\x80\xA2";

// Basic Latin and Latin-1 capitals; other scripts pass unchanged.
char32_t toLower(char32_t c)
{
    constexpr char32_t kLatin1CapitalsFirst = 0xC0, kLatin1CapitalsLast = 0xDE, kMultiplicationSign = 0xD7;
    constexpr char32_t kCaseDistance = 0x20;
    if (c >= U'A' && c <= U'Z')
        return c + kCaseDistance;
    // The multiplication sign sits among the capitals and is left out, or 0xD7 would become 0xF7,
    // the division sign. A real capital such as 0xC9 becomes 0xE9.
    if (c >= kLatin1CapitalsFirst && c <= kLatin1CapitalsLast && c != kMultiplicationSign)
        return c + kCaseDistance;
    return c;
}

} // namespace

EditBox* EditBox::create(Size size, Scale9Sprite* background)
{
    auto* box = new EditBox();
    return autoreleaseIfInitialized(box, box->initWithSizeAndBackground(size, background));
}

EditBox* EditBox::create(Size size, const std::string& backgroundImage)
{
    return create(size, backgroundImage.empty() ? nullptr : Scale9Sprite::create(backgroundImage));
}

bool EditBox::initWithSizeAndBackground(Size size, Scale9Sprite* background)
{
    if (!Widget::init())
        return false;
    setAnchorPoint({ 0.5f, 0.5f });
    setTouchEnabled(true);
    m_background = background;
    if (m_background) {
        m_background->setAnchorPoint({ 0, 0 });
        addChild(m_background, -1);
    }
    m_textWindow = ClippingNode::create();
    addChild(m_textWindow);
    m_label = Label::createWithTTF({}, m_fontName, m_fontSize);
    m_label->setAnchorPoint({ 0, 0.5f });
    m_textWindow->addChild(m_label);
    Widget::setContentSize(size);
    refreshLabel();
    return true;
}

EditBox::~EditBox()
{
    // The observer's lambda holds a plain pointer to this box, so it must not outlast it.
    stopWatchingTouches();
}

void EditBox::setContentSize(Size size)
{
    Widget::setContentSize(size);
    layoutChildren();
}

void EditBox::layoutChildren()
{
    const Size size = getContentSize();
    if (m_background)
        m_background->setContentSize(size);
    if (!m_label)
        return;
    const float width = std::max(0.0f, size.width - 2 * kTextMargin);
    if (isMultiline()) {
        m_textWindow->setStencil(nullptr);
        m_label->setAnchorPoint({ 0, 1 });
        m_label->setPosition(kTextMargin, size.height - kTextMargin);
        m_label->setDimensions(width, 0);
        return;
    }
    // Multi-line mode drops the stencil, so a box that returns to a single line gets a new one
    // here.
    if (!m_textWindow->getStencil())
        m_textWindow->setStencil(LayerColor::create(Color4B::WHITE, width, size.height));
    Node* inside = m_textWindow->getStencil();
    inside->setContentSize({ width, size.height });
    inside->setPosition(kTextMargin, 0);
    m_label->setAnchorPoint({ 0, 0.5f });
    // Undoes any wrapping left from multi-line mode before textScroll reads the label's width. In
    // a box 200 wide the inner width is 184; a text 250 wide being edited scrolls by 66, so the
    // label starts at -58 and ends at 192, the right margin.
    m_label->setDimensions(0, 0);
    m_label->setPosition(kTextMargin - textScroll(width), size.height / 2);
}

float EditBox::textScroll(float innerWidth) const
{
    // With no text the label holds the placeholder, which shows from its start even while editing.
    if (!m_editing || m_text.empty())
        return 0;
    return std::max(0.0f, m_label->getContentSize().width - innerWidth);
}

void EditBox::setText(const std::string& text)
{
    m_text = text;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text)
{
    m_placeholder = text;
    refreshLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize)
{
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_label->setFont(fontName, fontSize);
    layoutChildren();
}

void EditBox::setFontColor(Color4B color)
{
    m_fontColor = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(Color4B color)
{
    m_placeholderColor = color;
    refreshLabel();
}

void EditBox::setInputMode(InputMode mode)
{
    m_inputMode = mode;
    layoutChildren();
}

void EditBox::setInputFlag(InputFlag flag)
{
    m_inputFlag = flag;
    refreshLabel();
}

void EditBox::refreshLabel()
{
    if (!m_label)
        return;
    const bool empty = m_text.empty();
    std::string shown;
    if (empty) {
        shown = m_placeholder;
    } else if (m_inputFlag == InputFlag::PASSWORD) {
        for (std::size_t i = utf8::length(m_text); i > 0; --i)
            shown += kBullet;
    } else {
        shown = m_text;
    }
    m_label->setString(shown);
    m_label->setTextColor(empty ? m_placeholderColor : m_fontColor);
    layoutChildren();
}

void EditBox::openKeyboard()
{
    // A second registration would overwrite the stored id, leaving nothing to remove the first
    // observer by.
    if (m_editing)
        return;
    m_editing = true;
    layoutChildren();
    FrameGuard guard(this);
    m_touchObserver = Director::getInstance().getTouchDispatcher().addBeganObserver([this](const Touch& touch) {
        if (!hitTest(touch.getLocation()))
            endEditing(EditBoxDelegate::EndAction::UNKNOWN);
    });
    if (m_delegate)
        m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::stopWatchingTouches()
{
    if (m_touchObserver) {
        Director::getInstance().getTouchDispatcher().removeBeganObserver(m_touchObserver);
        m_touchObserver = 0;
    }
}

void EditBox::endEditing(EditBoxDelegate::EndAction action)
{
    // An outside touch, closeKeyboard, pressReturn and onExit all end up here, and only the first
    // is reported: the flag is cleared before the callback, so a nested call returns at once.
    if (!m_editing)
        return;
    m_editing = false;
    stopWatchingTouches();
    layoutChildren();
    FrameGuard guard(this);
    if (m_delegate)
        m_delegate->editBoxEditingDidEndWithAction(this, action);
}

void EditBox::changeText(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    refreshLabel();
    FrameGuard guard(this);
    if (m_delegate)
        m_delegate->editBoxTextChanged(this, m_text);
}

bool EditBox::insertText(const std::string& typed)
{
    if (!m_editing)
        return false;
    std::size_t room = SIZE_MAX;
    if (m_maxLength > 0) {
        const std::size_t have = utf8::length(m_text);
        // With a limit of 5, "abc" leaves room for 2: typing d, a line break, e and f in a
        // single-line box gives "abcde", as the dropped break uses no room. A text that setText
        // made longer than the limit leaves 0 instead of wrapping round.
        room = have >= static_cast<std::size_t>(m_maxLength) ? 0 : static_cast<std::size_t>(m_maxLength) - have;
    }
    std::vector<char32_t> accepted;
    for (char32_t c : utf8::decode(typed)) {
        if (accepted.size() >= room)
            break;
        if ((c == U'\n' || c == U'\r') && !isMultiline())
            continue;
        accepted.push_back(m_inputFlag == InputFlag::LOWERCASE_ALL_CHARACTERS ? toLower(c) : c);
    }
    // The delegate may set the text again during changeText, so the result compares what stands
    // afterwards with this copy.
    const std::string before = m_text;
    changeText(m_text + utf8::encode(accepted));
    return m_text != before;
}

bool EditBox::deleteBackward()
{
    if (!m_editing || m_text.empty())
        return false;
    changeText(utf8::prefix(m_text, utf8::length(m_text) - 1));
    return true;
}

void EditBox::pressReturn()
{
    if (!m_editing)
        return;
    FrameGuard guard(this);
    endEditing(EditBoxDelegate::EndAction::RETURN);
    // The delegate is read again after endEditing, whose callback may have replaced or cleared it.
    if (m_delegate)
        m_delegate->editBoxReturn(this);
}

void EditBox::onTouchEnded(Touch* touch)
{
    // The hit test is taken before the base handler runs and isRunning is asked after it, so a box
    // that left the scene meanwhile opens no session.
    const bool inside = hitTest(touch->getLocation());
    Widget::onTouchEnded(touch);
    if (inside && isRunning())
        openKeyboard();
}

void EditBox::onExit()
{
    endEditing(EditBoxDelegate::EndAction::UNKNOWN);
    Widget::onExit();
}

} // namespace eng
