/*
 * Signs in through the login popup with SDL mouse, text and key events, then checks both what the
 * server received and what the popup left behind. SetUp starts a headless program whose launch
 * step puts the popup on a running scene; click, typeText and pressKey build events that send()
 * queues and drains one frame at a time. The scripted server's address goes in on the command
 * line, and the success call reaches Opener, whose flag the test waits on.
 */
#include "ProgramFixture.h"

#include "game/server/KRLoginPopUp.h"
#include "game/server/WBXLoginPopUpDelegate.h"

#include "game/core/KRPlayerProfileData.h"

#include "engine/assets/ImageSizeRegistry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

#include "tests/support/DummyApiKey.h"
#include "tests/support/FramePump.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/SceneHelpers.h"

#include <SDL.h>

#include <fstream>

namespace {

using test::ScriptedReply;

const std::string kApiKey = test::kDummyApiKey;
const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.desktop-login";

// Only the success call leaves a mark, which the test polls while it runs further frames.
class Opener : public WBXLoginPopUpDelegate {
public:
    void buttonCalled(int) override { }
    void loginSignupSuccessfull() override { signedIn = true; }
    void withdrawalOTP(std::string) override { }
    bool signedIn { false };
};

// The account popup on a running scene of the desktop program, driven only
// through the program's own mouse and keyboard mapping, against the scripted
// server.
class LoginPopUpInputTest : public apptest::ProgramFixture {
protected:
    void SetUp() override
    {
        frameWidth = 960;
        frameHeight = 640;
        // The art is not shipped: placeholders take these sizes.
        const std::pair<const char*, eng::Size> sizes[] = {
            { "PlainBg.jpg", { 480, 320 } },   { "popup.png", { 800, 500 } },    { "Login.png", { 300, 90 } },
            { "Text_fld.png", { 500, 60 } },   { "Login_btn.png", { 250, 80 } }, { "Signup_btn.png", { 250, 80 } },
        };
        for (const auto& [name, size] : sizes)
            eng::ImageSizeRegistry::getInstance().registerSize(name, size);

        program = std::make_unique<korvel::DesktopProgram>(
            headlessOptions(), launching([this] {
                auto* scene = eng::Scene::create();
                popup = KRLoginPopUp::createPopup(AUTH_LOGIN);
                popup->setPopUpDelegate(&opener);
                popup->setTag(20011);
                scene->addChild(popup.get(), 500);
                eng::Director::getInstance().runWithScene(scene);
                return true;
            }),
            std::vector<std::string> { "--settings", folder.file("none"), "--server", server.baseUrl(), "--api-key",
                                       kApiKey });
        std::string error;
        ASSERT_TRUE(program->start(error)) << error;
        // The entrance animation ends before anything is clicked.
        for (int i = 0; i < 60; ++i)
            program->runFrame();
        // Lets pumpUntil() in the test advance this program. The lambda holds the fixture's
        // address, so it must not outlive the fixture.
        test::FramePump::setStep([this] { program->runFrame(); });
    }
    void TearDown() override
    {
        // The step goes first, so that no pump can run a frame while the program is taken down;
        // the popup reference is dropped before the base teardown.
        test::FramePump::setStep({});
        popup = nullptr;
        ProgramFixture::TearDown();
        eng::ImageSizeRegistry::getInstance().clear();
    }

    // Through SDL's own queue, which the program's frame drains.
    void send(SDL_Event event)
    {
        // SDL_PushEvent gives 1 when the event is queued and 0 when a filter drops it. A failed
        // ASSERT leaves only send(), not the calling test.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        program->runFrame();
    }
    // A left click on the middle of the node, in window pixels (y down).
    void click(eng::Node* node)
    {
        ASSERT_NE(node, nullptr);
        const eng::Vec2 world = test::centreOf(node);
        eng::GLView* view = eng::Director::getInstance().getOpenGLView();
        const int x = static_cast<int>(world.x * view->getScaleX());
        // World y counts up and window y down, hence the flip: at a vertical scale of 2, a centre
        // at world y 100 lands at 640 - 200 = 440.
        const int y = static_cast<int>(frameHeight - world.y * view->getScaleY());
        for (Uint32 type : { SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP }) {
            SDL_Event event {};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            send(event);
        }
    }
    void typeText(const char* text)
    {
        SDL_Event event {};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        send(event);
    }
    void pressKey(SDL_Keycode key)
    {
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        send(event);
    }
    eng::Node* panelChild(int tag) const
    {
        eng::Node* panel = popup->getChildByTag(KRLoginPopUp::TAG_LOGIN_PANEL);
        return panel ? panel->getChildByTag(tag) : nullptr;
    }
    // The frame in the panel and the edit box inside it carry the same tag, so one tag is looked
    // up twice; a miss at either level gives null.
    eng::EditBox* field(int tag) const
    {
        eng::Node* frame = panelChild(tag);
        return frame ? frame->getChildByTag<eng::EditBox>(tag) : nullptr;
    }

    test::ScriptedServer server;
    Opener opener;
    eng::RefPtr<KRLoginPopUp> popup;
};

TEST_F(LoginPopUpInputTest, TypingAndClickingLogsIn)
{
    server.script("POST", "/v1/user/login",
                  ScriptedReply::json("{\"statusCode\":200,\"msg\":\"Logged in successfully.\",\"user\":{\"token\":\""
                                      + kToken + "\",\"userName\":\"digger\"}}"));
    ASSERT_NE(field(TAG_LOGIN_EMAIL), nullptr);
    ASSERT_NE(field(TAG_LOGIN_PASSWORD), nullptr);

    click(panelChild(TAG_LOGIN_EMAIL));
    // The surplus m is there for Backspace to remove, and the capitals show that the field holds
    // the address in lower case.
    typeText("Miner@Mail.comm");
    pressKey(SDLK_BACKSPACE);
    pressKey(SDLK_RETURN);
    EXPECT_EQ(field(TAG_LOGIN_EMAIL)->getText(), "miner@mail.com");

    click(panelChild(TAG_LOGIN_PASSWORD));
    typeText("Pa\"ss1x");
    pressKey(SDLK_BACKSPACE);
    pressKey(SDLK_RETURN);
    // Typing after Enter goes nowhere.
    typeText("zz");
    EXPECT_EQ(field(TAG_LOGIN_PASSWORD)->getText(), "Pa\"ss1");

    // The frame drawn headless shows the form and can be saved.
    const std::string shot = folder.file("login.png");
    std::string error;
    ASSERT_TRUE(program->saveScreenshot(shot, error)) << error;
    // Opened at its end, the stream's position is the file size; a file that cannot be opened
    // gives -1 and fails as well.
    EXPECT_GT(std::ifstream(shot, std::ios::binary | std::ios::ate).tellg(), 0);

    click(panelChild(TAG_LOGIN_LOGIN));
    ASSERT_TRUE(test::FramePump::pumpUntil([this] { return opener.signedIn; }));
    ASSERT_EQ(server.requestCount(), 1u);
    const test::RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.path, "/v1/user/login");
    // Unlike the address, the password keeps its capital, and the quote typed in it must arrive
    // escaped, or it would end the JSON string early.
    EXPECT_EQ(request.body, R"({"email":"miner@mail.com","password":"Pa\"ss1"})");
    EXPECT_EQ(request.header("apikey"), kApiKey);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), kToken);
    // Sign-in takes the popup off the scene; the fixture's own reference keeps the object alive to
    // be asked.
    EXPECT_EQ(popup->getParent(), nullptr);
}

} // namespace
