/*
 * Gives SDL events to a running program and checks what the engine makes of them: touches on a
 * button, going to the background and back, quitting, and text in an edit box. Both fixtures
 * launch a small scene and run one frame before the test begins. Their send() passes an event on
 * and runs a frame, so the effect can be checked at once. The typing tests also run scripts on the
 * same program, mixed with events, and use the line at which a script stopped to tell what was
 * refused.
 */
#include "ProgramFixture.h"
#include "app/SceneDump.h"
#include "app/ScriptRunner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Widget.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"

#include <SDL.h>

#include <vector>

namespace {

using Type = eng::Widget::TouchEventType;

SDL_Event mouseButton(Uint32 type, int x, int y)
{
    SDL_Event event {};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y)
{
    SDL_Event event {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL reports the changes of a window under one event type; the second field tells them apart.
SDL_Event windowEvent(Uint8 what)
{
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// The button's listener appends what it gets to events, so a test can compare the whole sequence,
// not just the last event.
class InputTest : public apptest::ProgramFixture {
protected:
    // A 100 x 100 button whose lower-left corner is at (50, 50) of the tree, so
    // frame pixels x 50..150, y 170..270 of the 480 x 320 frame.
    void SetUp() override
    {
        start(launching([this] {
            auto* scene = eng::Scene::create();
            auto* button = eng::Button::create();
            button->setContentSize({ 100, 100 });
            // The position is the button's middle, so it reaches 50 either way. In the window,
            // whose y runs down from the top, that is 320 - 150 = 170 to 320 - 50 = 270.
            button->setPosition(100, 100);
            button->addTouchEventListener([this](eng::Ref*, Type type) { events.push_back(type); });
            scene->addChild(button);
            eng::Director::getInstance().runWithScene(scene);
            return true;
        }));
        program->runFrame();
    }
    void send(const SDL_Event& event)
    {
        program->handleEvent(event);
        program->runFrame();
    }

    std::vector<Type> events;
};

TEST_F(InputTest, MouseIsOneFingerInWindowPixels)
{
    // The first press is inside, so the touch stays with the button when the mouse leaves it; the
    // release at x 300, beyond 150, makes it CANCELED and not ENDED. In the third case the release
    // is inside, at (100, 220), but brings nothing because the press missed.
    const struct {
        const char* name;
        std::vector<SDL_Event> mouse;
        std::vector<Type> expected;
    } cases[] = {
        { "pressInsideReleaseOutside",
            { mouseButton(SDL_MOUSEBUTTONDOWN, 100, 220), mouseMotion(300, 220),
                mouseButton(SDL_MOUSEBUTTONUP, 300, 220) },
            { Type::BEGAN, Type::MOVED, Type::CANCELED } },
        { "tapInside", { mouseButton(SDL_MOUSEBUTTONDOWN, 60, 260), mouseButton(SDL_MOUSEBUTTONUP, 60, 260) },
            { Type::BEGAN, Type::ENDED } },
        // y grows downwards in the window: pixel row 100 is above the widget.
        { "pressAboveTheWidget", { mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), mouseButton(SDL_MOUSEBUTTONUP, 100, 220) },
            {} },
        { "motionWithoutAPressIsNoTouch", { mouseMotion(100, 220), mouseMotion(110, 220) }, {} },
    };
    for (const auto& c : cases) {
        // The program runs on from case to case, so the list is emptied here. A case that presses
        // must also release, or its touch would reach into the next.
        events.clear();
        for (const SDL_Event& event : c.mouse)
            send(event);
        EXPECT_EQ(events, c.expected) << c.name;
    }
    // The same spot gave BEGAN with the left button in the first case, so only the choice of
    // button can keep the list empty.
    SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 220);
    right.button.button = SDL_BUTTON_RIGHT;
    events.clear();
    send(right);
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, EventsComeThroughSdlsQueue)
{
    // Here runFrame() has to fetch the event itself, where send() would hand it over. SDL copies a
    // pushed event, so the loop's variable may go. It is no reference because SDL_PushEvent()
    // takes a pointer to a non-const event, and the list's elements are const.
    for (SDL_Event event : { mouseButton(SDL_MOUSEBUTTONDOWN, 100, 220), mouseButton(SDL_MOUSEBUTTONUP, 100, 220) }) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        program->runFrame();
    }
    EXPECT_EQ(events, (std::vector<Type> { Type::BEGAN, Type::ENDED }));
}

TEST_F(InputTest, MinimiseAndRestoreAreBackgroundAndForeground)
{
    auto& director = eng::Director::getInstance();
    // send() runs a frame after the event, so the state below has also lasted through a frame in
    // the background.
    send(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(program->isInBackground());
    EXPECT_FALSE(director.isAnimating());
    send(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(program->isInBackground());
    EXPECT_TRUE(director.isAnimating());
}

TEST_F(InputTest, ClosingTheWindowQuits)
{
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    send(quit);
    // The test drives the frames itself, so the request shows as a flag and not as the end of a
    // loop.
    EXPECT_TRUE(program->isQuitRequested());
}

} // namespace

namespace {

// The scene has one edit box, found by scripts as name:name, which makes letters lower-case and
// holds at most five characters.
class TypingTest : public apptest::ProgramFixture {
protected:
    void SetUp() override
    {
        start(launching([] {
            auto* scene = eng::Scene::create();
            auto* box = eng::EditBox::create({ 200, 40 }, nullptr);
            box->setName("name");
            box->setPosition(240, 200);
            box->setMaxLength(5);
            box->setInputFlag(eng::EditBox::InputFlag::LOWERCASE_ALL_CHARACTERS);
            scene->addChild(box);
            eng::Director::getInstance().runWithScene(scene);
            return true;
        }));
        program->runFrame();
    }
    // Each call makes a new runner and counts lines from 1 again, but the program stays, so a box
    // tapped in one script is still being edited in the next. The file name only labels the
    // script; no such file is written.
    korvel::ScriptRunner::Outcome run(const std::string& script)
    {
        korvel::ScriptRunner runner(*program);
        return runner.run(script, "typing.txt");
    }
    void send(const SDL_Event& event)
    {
        program->handleEvent(event);
        program->runFrame();
    }
};

TEST_F(TypingTest, TypedTextGoesToTheEditedBoxWithinItsMaximumLength)
{
    // Nothing is being edited yet.
    const auto outcome = run("type Hello\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.line, 1) << outcome.message;

    const auto typed = run("tap name:name\n"
                           "type HeLLoWorld\n"
                           "expect-text name:name hello\n"
                           "key Backspace\n"
                           "type \"\xC3\x84\xE2\x82\xAC\"\n" // two characters, five bytes: one fits
                           "expect-text name:name hell\xC3\xA4\n"
                           "key Enter\n"
                           "type more\n");
    EXPECT_EQ(typed.line, 8) << typed.message;
    EXPECT_NE(typed.message.find("no edit box is being edited"), std::string::npos);
}

TEST_F(TypingTest, APasswordShowsOnlyItsBulletsToScriptsAndDumps)
{
    auto* box = eng::Director::getInstance().getRunningScene()->getChildByName<eng::EditBox>("name");
    box->setInputFlag(eng::EditBox::InputFlag::PASSWORD);
    ASSERT_TRUE(run("tap name:name\ntype s3cr\n").ok);
    EXPECT_EQ(box->getText(), "s3cr");
    // The box keeps the typed text and shows another, and expect-text compares with the shown one.
    // The check that they differ comes first, as the script would prove nothing if both were the
    // same.
    const std::string bullets = box->getDisplayedText();
    EXPECT_NE(bullets, "s3cr");
    EXPECT_TRUE(run("expect-text name:name " + bullets + "\n").ok);
    EXPECT_EQ(korvel::SceneDump::toText(*box).find("s3cr"), std::string::npos);
}

TEST_F(TypingTest, KeyboardEventsTypeAndATapOutsideEndsEditing)
{
    ASSERT_TRUE(run("tap name:name\n").ok);
    SDL_Event text {};
    text.type = SDL_TEXTINPUT;
    // The text has seven letters: the box takes abcde, and the Backspace after it leaves abcd. The
    // copy is bounded by the event's fixed array and keeps its closing zero.
    SDL_strlcpy(text.text.text, "ABCDEFG", sizeof(text.text.text));
    send(text);
    SDL_Event backspace {};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    send(backspace);
    EXPECT_TRUE(run("expect-text name:name abcd\n").ok);
    // Frame pixel (10, 10) is far from the box.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    send(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    send(text);
    const auto outcome = run("expect-text name:name abcd\ntype x\n");
    EXPECT_EQ(outcome.line, 2) << outcome.message;
}

} // namespace
