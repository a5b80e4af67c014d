#include "ProgramFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Widget.h"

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

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

class InputTest : public apptest::ProgramFixture {
protected:
    // A 100 x 100 widget whose lower-left corner is at (50, 50) of the tree, so
    // frame pixels x 50..150, y 170..270 of the 480 x 320 frame.
    void SetUp() override
    {
        start(launching([this] {
            auto* scene = eng::Scene::create();
            auto* widget = eng::Widget::create();
            widget->setContentSize({ 100, 100 });
            widget->setPosition(50, 50);
            widget->setTouchEnabled(true);
            widget->addTouchEventListener([this](eng::Ref*, Type type) { events.push_back(type); });
            scene->addChild(widget);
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
        events.clear();
        for (const SDL_Event& event : c.mouse)
            send(event);
        EXPECT_EQ(events, c.expected) << c.name;
    }
    SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 220);
    right.button.button = SDL_BUTTON_RIGHT;
    events.clear();
    send(right);
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, MinimiseAndRestoreAreBackgroundAndForeground)
{
    auto& director = eng::Director::getInstance();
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
    EXPECT_TRUE(program->isQuitRequested());
}

} // namespace
