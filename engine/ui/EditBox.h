#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Widget.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"

#include <string>

namespace eng {

// A one-field text entry: a nine-slice background, the text (or its
// placeholder when empty) in a label inside it, and a keyboard session.
//
// - Focus: a tap released on the box begins editing; any new touch outside it
//   ends editing (UNKNOWN), whoever takes that touch; leaving the scene ends it too.
// - Typing: insertText is the one way characters arrive (tests now, the desktop
//   keyboard later). It works only while editing, lower-cases when the flag asks,
//   drops line breaks in every mode but ANY, stops at the maximum length counted
//   in characters (a multi-byte character counts once), and reports each change.
//   setText is the program's own and is kept as given.
// - Return: pressReturn ends editing with RETURN, then calls editBoxReturn.
// - A password box shows one bullet per character and keeps the text.
// - Drawing: a single-line box shows its text only inside its margins, from the
//   start while idle and scrolled to the end (where the caret is) while editing,
//   as the platforms' own fields do; a multi-line box wraps instead. The label
//   always holds the whole text.
// The enumerations keep the platform's numbering, so stored or passed ints map
// straight onto them. Anchored at its centre.
class EditBox : public Widget {
public:
    enum class InputMode : int { ANY = 0, EMAIL_ADDRESS = 1, NUMERIC = 2, PHONE_NUMBER = 3, URL = 4, DECIMAL = 5,
        SINGLE_LINE = 6 };
    enum class InputFlag : int { PASSWORD = 0, SENSITIVE = 1, INITIAL_CAPS_WORD = 2, INITIAL_CAPS_SENTENCE = 3,
        INITIAL_CAPS_ALL_CHARACTERS = 4, LOWERCASE_ALL_CHARACTERS = 5, NONE = 6 };
    enum class KeyboardReturnType : int { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4, NEXT = 5 };

    // The background may be null (no background).
    static EditBox* create(Size size, Scale9Sprite* background);
    static EditBox* create(Size size, const std::string& backgroundImage);
    bool initWithSizeAndBackground(Size size, Scale9Sprite* background);
    ~EditBox() override;

    Scale9Sprite* getBackgroundSprite() const { return m_background; }
    void setContentSize(Size size) override;

    const std::string& getText() const { return m_text; }
    void setText(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setPlaceHolder(const std::string& text);

    // A name ending in ".fnt" is a bitmap font, anything else a TrueType file.
    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName) { setFont(fontName, m_fontSize); }
    void setFontSize(float fontSize) { setFont(m_fontName, fontSize); }
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    void setFontColor(Color3B color) { setFontColor(Color4B(color, 255)); }
    void setFontColor(Color4B color);
    Color4B getFontColor() const { return m_fontColor; }
    void setPlaceholderFontColor(Color3B color) { setPlaceholderFontColor(Color4B(color, 255)); }
    void setPlaceholderFontColor(Color4B color);
    Color4B getPlaceholderFontColor() const { return m_placeholderColor; }

    // Characters; 0 or less: no limit.
    int getMaxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }
    InputMode getInputMode() const { return m_inputMode; }
    void setInputMode(InputMode mode);
    InputFlag getInputFlag() const { return m_inputFlag; }
    void setInputFlag(InputFlag flag);
    KeyboardReturnType getReturnType() const { return m_returnType; }
    void setReturnType(KeyboardReturnType type) { m_returnType = type; }

    // Not owned: the owner clears it before it goes.
    EditBoxDelegate* getDelegate() const { return m_delegate; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }

    // ---- the keyboard session
    bool isEditing() const { return m_editing; }
    void openKeyboard();
    void closeKeyboard() { endEditing(EditBoxDelegate::EndAction::UNKNOWN); }
    void endEditing(EditBoxDelegate::EndAction action);
    // Returns whether the text changed.
    bool insertText(const std::string& utf8);
    bool deleteBackward();
    void pressReturn();

    // What the label shows: the placeholder, the text, or its bullets.
    const std::string& getDisplayedText() const { return m_label->getString(); }
    Label* getTextLabel() const { return m_label; }
    // Where the text shows: a single-line box's margins, everywhere for a multi-line one.
    ClippingNode* getTextWindow() const { return m_textWindow; }

    void onTouchEnded(Touch* touch) override;
    void onExit() override;

    static constexpr float kDefaultFontSize = 20;
    // The inner margin between the frame and the text.
    static constexpr float kTextMargin = 8;

protected:
    EditBox() = default;

private:
    bool isMultiline() const { return m_inputMode == InputMode::ANY; }
    void refreshLabel();
    void layoutChildren();
    // How far a single-line text is scrolled left so that its end shows.
    float textScroll(float innerWidth) const;
    void stopWatchingTouches();
    void changeText(std::string text);

    Scale9Sprite* m_background { nullptr }; // children, kept alive by the tree
    ClippingNode* m_textWindow { nullptr }; // child, kept alive by the tree; holds the label
    Label* m_label { nullptr };
    std::string m_text;
    std::string m_placeholder;
    std::string m_fontName;
    float m_fontSize { kDefaultFontSize };
    Color4B m_fontColor { Color4B::WHITE };
    Color4B m_placeholderColor { 128, 128, 128, 255 };
    int m_maxLength { 0 };
    InputMode m_inputMode { InputMode::SINGLE_LINE };
    InputFlag m_inputFlag { InputFlag::INITIAL_CAPS_SENTENCE };
    KeyboardReturnType m_returnType { KeyboardReturnType::DEFAULT };
    EditBoxDelegate* m_delegate { nullptr };
    bool m_editing { false };
    int m_touchObserver { 0 };
};

} // namespace eng
