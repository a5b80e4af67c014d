/*
 * Drives an edit box through typing, taps, return and removal, and checks its text, what it
 * displays and what its delegate hears. The fixture puts one 300 x 60 box at (480, 320) and
 * connects a delegate that turns each callback into a string, so that a whole session can be
 * compared as one ordered list. Typing goes through insertText and deleteBackward, which stand for
 * the keyboard and need an open editing session. The last case checks in world coordinates which
 * part of a long text is in view.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"

#include <string>

using namespace eng;
using EndAction = EditBoxDelegate::EndAction;

namespace {

// Writes every callback as text into one list, so a test can check the order and the arguments
// together.
class RecordingDelegate : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed " + text); }
    void editBoxEditingDidEndWithAction(EditBox*, EndAction action) override
    {
        // Indexed by the number of the action, so the order must follow EndAction, and a new
        // action needs a name here before it can be recorded.
        static const char* const names[] = { "unknown", "next", "previous", "return" };
        calls.push_back(std::string("end ") + names[static_cast<int>(action)]);
    }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class EditBoxTest : public uitest::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        assets.writePng("Text_fld.png", 60, 30);
        box = EditBox::create({ 300, 60 }, "Text_fld.png");
        box->setPosition({ 480, 320 }); // covers 330..630 x 290..350
        box->setDelegate(&delegate);
        scene->addChild(box);
    }
    EditBox* box { nullptr };
    RecordingDelegate delegate;
};

TEST_F(EditBoxTest, EnumerationsKeepThePlatformNumbers)
{
    using Mode = EditBox::InputMode;
    using Flag = EditBox::InputFlag;
    // The casts pin the numbers themselves, so inserting or reordering an enumerator fails here
    // even where code using the names still compiles.
    EXPECT_EQ(static_cast<int>(Mode::ANY), 0);
    EXPECT_EQ(static_cast<int>(Mode::EMAIL_ADDRESS), 1);
    EXPECT_EQ(static_cast<int>(Mode::DECIMAL), 5);
    EXPECT_EQ(static_cast<int>(Mode::SINGLE_LINE), 6);
    EXPECT_EQ(static_cast<int>(Flag::PASSWORD), 0);
    EXPECT_EQ(static_cast<int>(Flag::INITIAL_CAPS_ALL_CHARACTERS), 4);
    EXPECT_EQ(static_cast<int>(Flag::LOWERCASE_ALL_CHARACTERS), 5);
    EXPECT_EQ(static_cast<int>(Flag::NONE), 6);
    EXPECT_EQ(static_cast<int>(EditBox::KeyboardReturnType::SEND), 2);
}

TEST_F(EditBoxTest, TypingHonoursLengthInCharactersFlagsAndMode)
{
    struct Case {
        const char* what;
        EditBox::InputFlag flag;
        EditBox::InputMode mode;
        // Counted in characters. 0 sets no limit, as the "plain" case shows with its 8 characters.
        int maxLength;
        std::vector<std::string> typed;
        std::string text;
    };
    using Flag = EditBox::InputFlag;
    using Mode = EditBox::InputMode;
    // With a limit of 5, "abc" leaves room for two, so "defgh" adds only "de". In the multi-byte
    // case a two-byte and a three-byte character use up two of three places, so one "z" of two
    // fits. Lower-casing also reaches the accented capital, not just ASCII.
    const Case cases[] = {
        { "plain", Flag::NONE, Mode::SINGLE_LINE, 0, { "Miner", " 42" }, "Miner 42" },
        { "cut at the limit", Flag::NONE, Mode::SINGLE_LINE, 5, { "abc", "defgh" }, "abcde" },
        { "multi-byte counts once", Flag::NONE, Mode::SINGLE_LINE, 3, { "\xC3\xA9\xE2\x80\x93", "zz" },
            "\xC3\xA9\xE2\x80\x93z" },
        { "lower case", Flag::LOWERCASE_ALL_CHARACTERS, Mode::EMAIL_ADDRESS, 60, { "Joe.Miner@Mail.COM \xC3\x89" },
            "joe.miner@mail.com \xC3\xA9" },
        { "single line drops breaks", Flag::NONE, Mode::EMAIL_ADDRESS, 0, { "a\nb" }, "ab" },
        { "any mode keeps breaks", Flag::NONE, Mode::ANY, 0, { "a\nb" }, "a\nb" },
    };
    for (const Case& c : cases) {
        // One box serves all the cases, so each sets the text, flag, mode and limit again before
        // it opens the keyboard; otherwise the settings of the case before would leak in.
        box->setText("");
        box->setInputFlag(c.flag);
        box->setInputMode(c.mode);
        box->setMaxLength(c.maxLength);
        box->openKeyboard();
        for (const std::string& typed : c.typed)
            box->insertText(typed);
        EXPECT_EQ(box->getText(), c.text) << c.what;
        box->closeKeyboard();
    }
    // Full: nothing more goes in, and no change is reported.
    box->setMaxLength(2);
    box->setText("ab");
    box->openKeyboard();
    // Cleared after the keyboard opens, so that the "begin" call does not hide whether the refused
    // character reported a change.
    delegate.calls.clear();
    EXPECT_FALSE(box->insertText("c"));
    EXPECT_TRUE(delegate.calls.empty());
    // Not editing: typing is ignored.
    box->closeKeyboard();
    box->setText("");
    EXPECT_FALSE(box->insertText("x"));
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, TapBeginsEditingAndTheDelegateHearsEachStepInOrder)
{
    tap({ 480, 320 });
    EXPECT_TRUE(box->isEditing());
    box->insertText("Hi");
    box->deleteBackward();
    // Return closes the session by itself: the delegate first hears the end with its action, then
    // the separate return call.
    box->pressReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(delegate.calls, (Calls { "begin", "changed Hi", "changed H", "end return", "return" }));
}

TEST_F(EditBoxTest, ATouchElsewhereEndsEditingEvenWhenAButtonTakesIt)
{
    assets.writePng("Btn.png", 100, 40);
    Button* button = Button::create("Btn.png");
    button->setPosition({ 100, 100 });
    int pressed = 0;
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
        // The comparison adds 1 for ENDED and 0 for other events, so a complete tap counts once.
        pressed += type == Widget::TouchEventType::ENDED;
    });
    scene->addChild(button, 10);

    tap({ 480, 320 });
    tap({ 480, 330 }); // on the box again: still editing
    EXPECT_TRUE(box->isEditing());
    tap({ 100, 100 });
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(pressed, 1);
    // A single "begin" shows that the second tap on the box did not restart the session. An end
    // caused by a touch elsewhere carries the action "unknown", not "return".
    EXPECT_EQ(delegate.calls, (Calls { "begin", "end unknown" }));

    // Leaving the scene ends a session too.
    tap({ 480, 320 });
    box->removeFromParent();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(delegate.calls.back(), "end unknown");
}

TEST_F(EditBoxTest, PasswordShowsBulletsAndEmptyTextShowsThePlaceholder)
{
    box->setPlaceHolder(" ");
    box->setPlaceholderFontColor(Color3B { 200, 200, 200 });
    box->setFontColor(Color3B::WHITE);
    EXPECT_EQ(box->getDisplayedText(), " ");
    // The placeholder's three-part colour comes back as a four-part one with full alpha.
    EXPECT_EQ(box->getTextLabel()->getTextColor(), Color4B(200, 200, 200, 255));

    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the "c" of "cret" would become part of the escape.
    box->setText("s\xC3\xA9" "cret");
    EXPECT_EQ(box->getText(), "s\xC3\xA9" "cret");
    std::string bullets;
    // Six characters take seven bytes here, since the accented one needs two, so a bullet for each
    // byte would give seven.
    for (int i = 0; i < 6; ++i)
        bullets += "\xE2\x80\xA2";
    EXPECT_EQ(box->getDisplayedText(), bullets); // one per character, not per byte
    EXPECT_EQ(box->getTextLabel()->getTextColor(), Color4B::WHITE);

    // The background follows the box and may be hidden without hiding the text.
    ASSERT_NE(box->getBackgroundSprite(), nullptr);
    // The 60 x 30 picture is stretched to the size of the box.
    EXPECT_EQ(box->getBackgroundSprite()->getContentSize(), Size(300, 60));
    box->getBackgroundSprite()->setVisible(false);
    EXPECT_TRUE(box->getTextLabel()->isVisible());

    box->setFont("arial.fnt", 28);
    EXPECT_EQ(box->getTextLabel()->getKind(), Label::Kind::Bitmap);
    EXPECT_EQ(box->getTextLabel()->getBMFontSize(), 28);
}

TEST_F(EditBoxTest, ASingleLineBoxDrawsItsTextInsideItsMarginsAndKeepsTheCaretsEndInView)
{
    const std::string longText(80, 'w');
    // The box covers 330..630; its text shows within 338..622.
    const float left = 330 + EditBox::kTextMargin;
    const float right = 630 - EditBox::kTextMargin;
    // The label is fetched and converted anew at each call, since its position changes with the
    // text and with editing.
    const auto labelLeft = [&] { return box->getTextLabel()->convertToWorldSpace({ 0, 0 }).x; };
    const auto labelRight = [&] {
        return box->getTextLabel()->convertToWorldSpace({ box->getTextLabel()->getContentSize().width, 0 }).x;
    };
    ClippingNode* window = box->getTextWindow();
    ASSERT_NE(window, nullptr);

    box->setText(longText);
    // Makes sure the 80 letters really overflow the window; with a text that fits, the checks
    // below would prove nothing about clipping or scrolling.
    ASSERT_GT(box->getTextLabel()->getContentSize().width, right - left);
    EXPECT_FLOAT_EQ(labelLeft(), left);
    for (const float x : { left - 2, right + 2, 700.0f })
        EXPECT_FALSE(window->isContentVisibleAt({ x, 320 })) << x;
    EXPECT_TRUE(window->isContentVisibleAt({ left + 2, 320 }));
    EXPECT_TRUE(window->isContentVisibleAt({ right - 2, 320 }));

    // While editing, the end shows, and it follows each change; idle again, the start.
    box->openKeyboard();
    EXPECT_FLOAT_EQ(labelRight(), right);
    // One letter in and two out takes the text from 80 to 81 and then 79, still too wide for the
    // window, so its end must stay at the right margin throughout.
    box->insertText("w");
    EXPECT_FLOAT_EQ(labelRight(), right);
    box->deleteBackward();
    box->deleteBackward();
    EXPECT_FLOAT_EQ(labelRight(), right);
    box->closeKeyboard();
    EXPECT_FLOAT_EQ(labelLeft(), left);
    // The text is whole whatever shows of it.
    EXPECT_EQ(box->getText(), std::string(79, 'w'));
    EXPECT_EQ(box->getDisplayedText(), std::string(79, 'w'));

    // A text that fits stays at the start while editing.
    box->setText("short");
    // Only an overflowing text is shifted to show its end; this one keeps its start at the left
    // margin.
    box->openKeyboard();
    EXPECT_FLOAT_EQ(labelLeft(), left);
    box->closeKeyboard();

    // A multi-line box wraps within its margins and clips nothing.
    box->setInputMode(EditBox::InputMode::ANY);
    box->setText(longText);
    // The same window node stays in use, but without a stencil it clips nothing; the label's width
    // of 284, from 338 to 622, makes the text wrap instead.
    EXPECT_EQ(window->getStencil(), nullptr);
    EXPECT_FLOAT_EQ(box->getTextLabel()->getDimensions().width, right - left);
    EXPECT_FLOAT_EQ(labelLeft(), left);
}

} // namespace
