/*
 * Takes the running town through its account paths: the account popup's button codes, the logout
 * code given straight to the settings callback, and the same logout reached by taps through the
 * pause and settings screens. Each path must end on a login form in the town's UI layer, and a
 * logout must also leave an empty auth token and no pause screen. The tests call the town as its
 * popups and screens would, run a few frames, then read the UI layer and the shared player and
 * game state.
 */
#include "TownRepliesFixture.h"

namespace {

using namespace towntest;
using Town = KRAuthenticationScene;
using KRAuthenticationSceneAccountTest = TownRepliesFixture;

// Three codes have a form of their own: 13000, 13005 and 13006. The rest of the table falls to the
// forgot-password form, including 12999 and 13007, which lie just outside the range.
TEST_F(KRAuthenticationSceneAccountTest, TheAccountPopupsButtonsBringTheirForms)
{
    struct Case {
        int button;
        AuthWindow form;
    };
    const Case cases[] {
        { 12999, AUTH_FORGOT_PASSWORD }, { 13000, AUTH_LOGIN },           { 13001, AUTH_FORGOT_PASSWORD },
        { 13002, AUTH_FORGOT_PASSWORD }, { 13003, AUTH_FORGOT_PASSWORD }, { 13004, AUTH_FORGOT_PASSWORD },
        { 13005, AUTH_SIGN_UP },         { 13006, AUTH_RESET_PASSWORD },  { 13007, AUTH_FORGOT_PASSWORD },
    };
    enter("");
    // One town serves all the cases, so each form has to replace the one before it. The children
    // are counted by tag because a lookup by tag would not show a second form left underneath.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        town()->buttonCalled(c.button);
        frames(1);
        int forms = 0;
        for (eng::Node* child : town()->getUiLayer()->getChildren())
            forms += child->getTag() == Town::TAG_LOGIN_POPUP;
        EXPECT_EQ(forms, 1);
        ASSERT_NE(loginForm(), nullptr);
        EXPECT_EQ(loginForm()->getWindow(), c.form);
        EXPECT_EQ(loginForm()->getPosition(), eng::Vec2(0, 0));
        EXPECT_EQ(loginForm()->getLocalZOrder(), 500);
    }
}

TEST_F(KRAuthenticationSceneAccountTest, ALogoutLeavesTheTownOnTheLoginForm)
{
    enter();
    answerLast(kOk);
    MineDataManager::getInstance()->isPopUpOpen = false;
    town()->hudButtonDelegate(HUD_PAUSE);
    ASSERT_NE(ui(Town::kPauseScreenName), nullptr);
    // Counted after the pause screen has opened, so the comparison below covers the logout alone:
    // the form appears in place and without the swipe sound.
    const int swipes = plays(SOUND_POPUP_SWIPE);
    // Raised by hand, so that the false expected below can come from nothing but the logout.
    KRGameState::setMineExited(true);
    town()->settingButtonCallback(SETTINGS_LOGOUT);
    frames(2);
    EXPECT_FALSE(KRGameState::isMineExited());
    EXPECT_EQ(ui(Town::kPauseScreenName), nullptr);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), "");
    ASSERT_NE(loginForm(), nullptr);
    EXPECT_EQ(loginForm()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(plays(SOUND_POPUP_SWIPE), swipes);
    // The pause screen took the flag down as it went; the login form leaves it as it is.
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    // Other codes change nothing.
    town()->settingButtonCallback(1);
    EXPECT_NE(loginForm(), nullptr);
}

TEST_F(KRAuthenticationSceneAccountTest, TheSettingsScreensLogoutOverThePauseScreenEndsOnTheLoginForm)
{
    // The factory passes the delegate on to the real settings screen, which is how its logout
    // button reports back. A failed creation is returned as null, with no delegate set on it.
    ScreenFactories::setSettingsFactory([](KRSettingsScreenDelegate* delegate) -> BaseLayer* {
        KRSettingsScreen* screen = KRSettingsScreen::createScreen();
        if (screen)
            screen->settingsScreenDelegate = delegate;
        return screen;
    });
    enter();
    answerLast(kOk);
    MineDataManager::getInstance()->isPopUpOpen = false;
    town()->hudButtonDelegate(HUD_PAUSE);
    frames(30);
    tap(find(ui(Town::kPauseScreenName), 8000003));
    frames(30);
    // Searched for under the pause screen, because the settings screen hangs below that node and
    // leaves the town together with it.
    eng::Node* logout = find(ui(Town::kPauseScreenName), SETTINGS_LOGOUT);
    ASSERT_NE(logout, nullptr);
    tap(logout);
    frames(2);
    EXPECT_EQ(ui(Town::kPauseScreenName), nullptr);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), "");
    ASSERT_NE(loginForm(), nullptr);
    EXPECT_EQ(loginForm()->getWindow(), AUTH_LOGIN);
}

} // namespace

namespace {

} // namespace
