/*
 * Drives the sign-in popup through login, sign-up, password recovery and the code steps, and
 * checks requests, toasts, stored data and what the opener is told. A test opens a window, types
 * into fields found by tag, taps a button and answers the recorded request by hand. A reply may
 * replace the form inside the same popup, so later steps go on with the same object. Profile,
 * coins, the popup flag, the stores and the server listener are shared, so a test that checks one
 * of them first gives it a known value.
 */
#include "PopUpFixture.h"

#include "tests/support/TemporaryFolder.h"

#include "game/server/KRLoginPopUp.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"

#include "engine/services/FileSecureStore.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/Services.h"
#include "engine/ui/Sprite.h"

#include <filesystem>
#include <memory>

namespace {

using servertest::kWinHeight;
using servertest::RecordingOpener;

// Must be longer than ten characters, since a token of that length is refused further down.
const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.account-token";
// Built from kToken, which therefore has to be defined above it. The full stop in the message is
// part of what marks a finished login.
const std::string kLoggedIn = "{\"statusCode\":200,\"msg\":\"Logged in successfully.\",\"user\":{\"token\":\"" + kToken
    + "\",\"userName\":\"Digger\",\"referralCode\":\"R9X\"}}";

class KRLoginPopUpTest : public servertest::PopUpFixture {
protected:
    // Opens the window as another screen would, with the recorder as its delegate. The popup is
    // held by the fixture as well, so a test can still ask for its parent after it has left the
    // scene.
    KRLoginPopUp* open(AuthWindow window)
    {
        KRLoginPopUp* popup = keep(KRLoginPopUp::createPopup(window));
        popup->setPopUpDelegate(&opener);
        popup->setTag(20011);
        scene->addChild(popup, 500);
        settle();
        return popup;
    }
    // In the reset form a button has this same tag, 13006. Tests press that one by searching from
    // the panel, as a search from the popup could find the panel itself.
    static eng::Sprite* panel(KRLoginPopUp* popup) { return popup->getChildByTag<eng::Sprite>(13006); }
    std::string lastBody() const { return http->requests().empty() ? "<none>" : http->requests().back().getBody(); }
    std::string lastTag() const { return http->requests().empty() ? "<none>" : http->requests().back().getTag(); }
    // Needs at least one recorded request: with none, the index would wrap round to a huge number.
    void answerLast(const std::string& reply) { answer(http->requests().size() - 1, reply); }

    // Typing appends, so this gives the intended values on an empty form only.
    void logIn(KRLoginPopUp* popup, const std::string& email, const std::string& password)
    {
        type(popup, 13001, email);
        type(popup, 13002, password);
        tap(popup, 13004);
    }

    RecordingOpener opener;
};

// Lists for each window the panel picture, the share of the window height it fills, the close
// button, the widgets and the texts.
TEST_F(KRLoginPopUpTest, EachWindowHasItsPanelAndWidgets)
{
    using Flag = eng::EditBox::InputFlag;
    using Mode = eng::EditBox::InputMode;
    // A password shown in plain text, or a code field that suggests words, is a fault.
    struct Field {
        int tag;
        Flag flag;
        Mode mode;
    };
    // The tag 0 is a blank; the helper below puts in the real one, so the same kind of field can
    // be listed under several tags.
    const Field email { 0, Flag::LOWERCASE_ALL_CHARACTERS, Mode::EMAIL_ADDRESS };
    const auto field = [](int tag, Field kind) { return Field { tag, kind.flag, kind.mode }; };
    const Field hidden { 0, Flag::PASSWORD, Mode::URL };
    struct Case {
        AuthWindow window;
        const char* panelImage;
        float heightShare;
        bool closable;
        std::vector<int> tags;
        std::vector<std::string> texts; // in the order of creation
        std::vector<Field> fields;
    };
    const Case cases[] = {
        { AUTH_LOGIN, "popup.png", 0.6f, false, { 13001, 13002, 13003, 13004, 13005 },
          { "EMAIL ", "PASSWORD ", "Forgot password?" }, { field(13001, email), field(13002, hidden) } },
        { AUTH_SIGN_UP, "popup_signUp2.png", 0.85f, true, { 13008, 13009, 13010, 13011, 13024, 13012 },
          { "Name ", "Email ", "Password ", "Confirm Password ", "Referral Code" },
          { field(13008, email), field(13009, email), field(13010, hidden), field(13011, hidden),
            field(13024, email) } },
        { AUTH_FORGOT_PASSWORD, "popup.png", 0.6f, true, { 13001, 13007 }, { "YOUR EMAIL " },
          { field(13001, email) } },
        { AUTH_RESET_PASSWORD, "popup.png", 0.6f, false, { 13017, 13018, 13019, 13006 },
          { "New Password ", "Confirm New Password", "OTP " },
          { { 13017, Flag::PASSWORD, Mode::EMAIL_ADDRESS }, { 13018, Flag::PASSWORD, Mode::ANY },
            { 13019, Flag::SENSITIVE, Mode::DECIMAL } } },
        { AUTH_WITHDRAWAL_OTP, "popup.png", 0.6f, true, { 13013, 13022, 13023 },
          { "VERIFICATION CODE", "WE'VE SENT THE OTP TO YOUR EMAIL", "RESEND OTP" }, { field(13013, email) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        KRLoginPopUp* popup = open(c.window);
        eng::Sprite* sheet = panel(popup);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->getFileName(), c.panelImage);
        // Drawn height is scale times picture height, so with a share of 0.6 it must come to 60
        // percent of the window, whatever the picture's own size.
        EXPECT_NEAR(sheet->getScale() * sheet->getContentSize().height, c.heightShare * kWinHeight, 0.01);
        // Tag 13000 is the close button. Its absence is checked too: login and reset have none
        // when opened directly.
        EXPECT_EQ(find(sheet, 13000) != nullptr, c.closable);
        for (int tag : c.tags)
            EXPECT_NE(find(sheet, tag), nullptr) << tag;
        EXPECT_EQ(shownTexts(sheet), c.texts);
        for (const Field& expected : c.fields) {
            // Frame and edit box carry the same tag, one inside the other, so the box is looked up
            // among the frame's own children.
            eng::Node* frame = find(sheet, expected.tag);
            ASSERT_NE(frame, nullptr) << expected.tag;
            const auto* box = frame->getChildByTag<eng::EditBox>(expected.tag);
            ASSERT_NE(box, nullptr) << expected.tag;
            EXPECT_EQ(box->getInputFlag(), expected.flag) << expected.tag;
            EXPECT_EQ(box->getInputMode(), expected.mode) << expected.tag;
        }
        popup->removeFromParent();
    }
}

TEST_F(KRLoginPopUpTest, TouchesThatMissThePanelGoNoFurther)
{
    // A button of the screen underneath, in a corner the panel does not cover.
    int pressed = 0;
    auto* below = eng::Button::create();
    below->setContentSize({ 100, 100 });
    below->setPosition(60, 60);
    below->addTouchEventListener([&](eng::Ref*, eng::Widget::TouchEventType) { ++pressed; });
    scene->addChild(below, 0);
    // Shows that the button can be reached at all; without this, the zero at the end would prove
    // nothing.
    tap(below);
    ASSERT_GT(pressed, 0);

    pressed = 0;
    KRLoginPopUp* popup = open(AUTH_LOGIN);
    // The child with tag 0 is fully transparent, so nothing visible explains why the tap below it
    // gets nowhere.
    EXPECT_EQ(popup->getChildByTag(0)->getOpacity(), 0);
    tap(below);
    EXPECT_EQ(pressed, 0);
}

// These links have no picture, so their touch area is their content size alone, and that has to
// follow the title as it is really drawn.
TEST_F(KRLoginPopUpTest, ATextButtonTakesTouchesOnItsStyledTitleAndShowsItsOpacity)
{
    struct Case {
        AuthWindow window;
        int tag;
        eng::Vec2 anchor;
        unsigned titleOpacity;
    };
    const Case cases[] = {
        { AUTH_LOGIN, 13003, { 0, 0.5f }, 100 },
        { AUTH_WITHDRAWAL_OTP, 13023, { 0.5f, 0.5f }, 255 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        KRLoginPopUp* popup = open(c.window);
        auto* link = find<eng::Button>(panel(popup), c.tag);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->getNormalTexture(), nullptr);
        EXPECT_EQ(link->getAnchorPoint(), c.anchor);
        // The bold title is wider than the plain one it was sized for.
        EXPECT_EQ(link->getContentSize(), link->getTitleLabel()->getContentSize());
        EXPECT_EQ(link->getTitleLabel()->getDisplayedOpacity(), c.titleOpacity);
        popup->removeFromParent();
    }
}

// The second row breaks both rules, a missing @ and five characters, and the toast names the
// address: that check comes first. The third has an @ but no dot after it.
TEST_F(KRLoginPopUpTest, AFaultyLoginFormSendsNothing)
{
    struct Case {
        const char* email;
        const char* password;
        const char* toast;
    };
    const Case cases[] = {
        { "miner@mail.com", "12345", "Password must be 6 characters long" },
        { "miner.mail.com", "12345", "Invalid email" },
        { "miner@mailcom", "123456", "Invalid email" },
    };
    KRLoginPopUp* popup = open(AUTH_LOGIN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        type(popup, 13001, c.email);
        type(popup, 13002, c.password);
        tap(popup, 13004);
        EXPECT_EQ(toastText(panel(popup)), c.toast);
        EXPECT_FALSE(isBusy(popup));
        // Without clearing, the next row would be appended: "12345" twice makes ten characters and
        // would pass the length check.
        find<eng::EditBox>(find(popup, 13001), 13001)->setText("");
        find<eng::EditBox>(find(popup, 13002), 13002)->setText("");
    }
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(KRLoginPopUpTest, ALoginThatIsAcceptedAtOnceSignsIn)
{
    // Raised first, so that finding it lowered afterwards is the work of the sign-in.
    MineDataManager::getInstance()->isPopUpOpen = true;
    KRLoginPopUp* popup = open(AUTH_LOGIN);
    // The quotes and the backslash would break the JSON body if they went in as typed.
    logIn(popup, "Miner\"X@Mail.com", "pa\"ss\\w0rd");
    // The e-mail field lower-cases what is typed; both values are escaped.
    EXPECT_EQ(lastBody(), R"({"email":"miner\"x@mail.com","password":"pa\"ss\\w0rd"})");
    EXPECT_EQ(lastTag(), "2");
    // Already stored while the reply is outstanding, since a later code step builds its request
    // from it.
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerEmail(), "miner\"x@mail.com");
    EXPECT_TRUE(isBusy(popup));
    EXPECT_EQ(listener->getKRServerDelegate(), popup);

    answerLast(kLoggedIn);
    EXPECT_EQ(secure->get("authToken"), kToken);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerUserName(), "Digger");
    EXPECT_EQ(KRGameState::getReferralCode(), "R9X");
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), -50.0f);
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(opener.calls, std::vector<std::string> { "signed in" });
    // The token belongs in protected storage. Every value of the ordinary store is searched, so
    // that neither the token nor the password turns up there under any key.
    for (const auto& [key, value] : store->values()) {
        EXPECT_EQ(value.find(kToken), std::string::npos) << key;
        EXPECT_EQ(value.find("w0rd"), std::string::npos) << key;
    }
}

// The login form with its password field is gone once a code is asked for, yet the server wants
// the password again, so the popup has to keep it from the first step.
TEST_F(KRLoginPopUpTest, ALoginWithACodeStepConfirmsWithTheKeptPassword)
{
    KRLoginPopUp* popup = open(AUTH_LOGIN);
    logIn(popup, "miner@mail.com", "secret1");
    // Without the full stop this is not the success text: the server mailed a code.
    answerLast(R"({"statusCode":200,"msg":"Logged in successfully"})");
    // The form is replaced inside this panel, so the pointer serves for the rest of the test.
    eng::Sprite* sheet = panel(popup);
    EXPECT_NE(find(sheet, 13013), nullptr);
    EXPECT_NE(find(sheet, 13000), nullptr);
    EXPECT_EQ(find(sheet, 13001), nullptr);
    EXPECT_EQ(toastText(sheet), "Logged in successfully");
    EXPECT_FALSE(isBusy(popup));

    tap(popup, 13014); // an empty code still goes
    // Compared as exact text, spaces included: a body that means the same but is spaced
    // differently fails here.
    EXPECT_EQ(lastBody(), R"({"email":"miner@mail.com","token":"", "password":"secret1" })");
    answerLast(R"({"statusCode":400,"msg":"Wrong code"})");
    EXPECT_EQ(toastText(sheet), "Wrong code");
    // A wrong code leaves the code form up for another try.
    EXPECT_NE(find(sheet, 13013), nullptr);

    tap(popup, 13015);
    // Asking for a new code repeats the login request, without a code.
    EXPECT_EQ(lastBody(), R"({"email":"miner@mail.com","password":"secret1"})");
    answerLast(R"({"statusCode":200,"msg":"Code sent again"})");
    type(popup, 13013, "482913");
    tap(popup, 13014);
    EXPECT_EQ(lastBody(), R"({"email":"miner@mail.com","token":"482913", "password":"secret1" })");
    EXPECT_EQ(lastTag(), "2");
    answerLast(kLoggedIn);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), kToken);
    EXPECT_EQ(opener.calls, std::vector<std::string> { "signed in" });
}

// Goes through sign-up in two steps: the form, then the code mailed to the player. Address and
// password typed in the first are needed again in the second.
TEST_F(KRLoginPopUpTest, SignUpSendsTheFormThenConfirmsItsCode)
{
    KRLoginPopUp* popup = open(AUTH_SIGN_UP);
    // Kept because the code step changes the panel's picture but must not change its scale.
    const float signUpScale = panel(popup)->getScale();
    type(popup, 13008, "digger");
    type(popup, 13009, "not-an-address");
    type(popup, 13010, "secret1");
    type(popup, 13011, "secret2");
    tap(popup, 13012);
    // Here the address is wrong as well, but the mismatch is reported, so the passwords are
    // compared before the address is checked.
    EXPECT_EQ(toastText(panel(popup)), "Password mismatch");
    // The name is stored before any check.
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerUserName(), "digger");
    EXPECT_TRUE(http->requests().empty());

    // Replaces the text; typing would add the good address to the bad one.
    find<eng::EditBox>(find(popup, 13009), 13009)->setText("dig@mail.com");
    find<eng::EditBox>(find(popup, 13011), 13011)->setText("secret1");
    type(popup, 13024, "REF42");
    tap(popup, 13012);
    // "REF42" is sent as "ref42", since the referral field lowers what is typed, like the e-mail
    // field.
    EXPECT_EQ(lastBody(), R"({"email":"dig@mail.com","userName":"digger", "referralCode" : "ref42"})");
    EXPECT_EQ(lastTag(), "0");
    EXPECT_TRUE(isBusy(popup));

    answerLast(R"({"statusCode":200,"msg":"OTP sent to your email"})");
    eng::Sprite* sheet = panel(popup);
    EXPECT_EQ(static_cast<eng::Sprite*>(sheet)->getTexture()->getFileName(), "popup.png");
    EXPECT_FLOAT_EQ(sheet->getScale(), signUpScale);
    EXPECT_NE(find(sheet, 13016), nullptr);
    EXPECT_NE(find(sheet, 13020), nullptr);
    EXPECT_EQ(toastText(sheet), "OTP sent to your email");

    // The resend puts the kept address back into the profile, where the code step reads it.
    KRPlayerProfileData::getInstance()->setPlayerEmail("someone@else.com");
    tap(popup, 13020);
    EXPECT_EQ(lastBody(), R"({"email":"dig@mail.com","userName":"digger"})");
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerEmail(), "dig@mail.com");
    answerLast(R"({"statusCode":200,"msg":"OTP sent to your email"})");
    type(popup, 13013, "111222");
    tap(popup, 13016);
    // The password comes from the form that has been replaced, the address from the profile.
    EXPECT_EQ(lastBody(), R"({"email":"dig@mail.com","token":"111222", "password":"secret1" })");
    EXPECT_EQ(lastTag(), "0");
    answerLast("{\"statusCode\":200,\"msg\":\"Email verified successfully\",\"user\":{\"token\":\"" + kToken + "\"}}");
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), kToken);
    // The reply carries no referral code, which must read as an empty one.
    EXPECT_EQ(KRGameState::getReferralCode(), "");
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), -50.0f);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(opener.calls, std::vector<std::string> { "signed in" });
}

// The server may report success and still give nothing to sign in with: an empty token, a number,
// one of ten characters, no user object, or one that cannot be stored. The popup must then stay,
// with its flag and form, and the opener must hear nothing.
TEST_F(KRLoginPopUpTest, ASuccessWithoutATokenKeepsThePopupOnItsForm)
{
    struct Case {
        AuthWindow window;
        const char* reply;
        const char* toast;
        int formField;
        const char* panelImage;
        // Rows that leave this out get the store of the fixture.
        bool storageRefuses = false;
    };
    // Protected storage that cannot be written (a full or read-only disk).
    struct RefusingSecureStore : eng::MemorySecureStore {
        bool set(const std::string&, const std::string&) override { return false; }
    };
    const Case cases[] = {
        { AUTH_LOGIN, R"({"statusCode":200,"msg":"Logged in successfully.","user":{"token":""}})",
          "Unable to login. Please try again", 13001, "popup.png" },
        { AUTH_LOGIN, R"({"statusCode":200,"msg":"Logged in successfully.","user":{"token":42}})",
          "Unable to login. Please try again", 13001, "popup.png" },
        { AUTH_LOGIN, R"({"statusCode":200,"msg":"Logged in successfully.","user":{"token":"ten-chars!"}})",
          "Unable to login. Please try again", 13001, "popup.png" },
        { AUTH_SIGN_UP, R"({"statusCode":200,"msg":"Email verified successfully","user":"none"})",
          "Unable to Signup. Please try again", 13008, "popup_signUp2.png" },
        { AUTH_LOGIN, kLoggedIn.c_str(), "Unable to login. Please try again", 13001, "popup.png", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Belongs to the last row, because nothing in the loop puts the previous store back.
        if (c.storageRefuses)
            eng::Services::setSecureStore(std::make_shared<RefusingSecureStore>());
        MineDataManager::getInstance()->isPopUpOpen = true;
        opener.calls.clear();
        KRLoginPopUp* popup = open(c.window);
        listener->setKRServerDelegate(popup);
        // Posted directly, without filling the form, since the handling of the reply is what
        // matters. The request kind has to fit the window.
        listener->postRequestToServerWithData("{}", c.window == AUTH_LOGIN ? REQ_LOGIN : REQ_REGISTER);
        answerLast(c.reply);
        // A long run of frames, so that a popup that closed late would be noticed.
        frames(240);
        EXPECT_NE(popup->getParent(), nullptr);
        EXPECT_EQ(toastText(panel(popup)), c.toast);
        EXPECT_NE(find(panel(popup), c.formField), nullptr);
        EXPECT_EQ(panel(popup)->getTexture()->getFileName(), c.panelImage);
        EXPECT_TRUE(opener.calls.empty());
        EXPECT_TRUE(MineDataManager::getInstance()->isPopUpOpen);
        EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), "");
        popup->removeFromParent();
    }
}

// On the device the token goes to the disk on the store's own thread: the reply's
// frame does not wait for the fsyncs. The popup stays busy until the outcome
// reaches the main thread, and then does what it would have done had the write
// been immediate; a write that fails is a sign-in without a token.
TEST_F(KRLoginPopUpTest, ASignInWaitsForItsTokenOnTheDiskOffTheMainThread)
{
    // The three rows differ in what happens between the reply and the end of the write: it
    // succeeds, it fails, or the popup leaves the scene first.
    struct Case {
        const char* name;
        bool diskRefuses;
        bool takenOffMeanwhile;
    };
    const Case cases[] = {
        { "the disk keeps it", false, false },
        { "the disk refuses it", true, false },
        { "the popup is taken off meanwhile", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryFolder folder;
        const std::string secrets = folder.file("protected");
        auto disk = std::make_shared<eng::FileSecureStore>(secrets);
        // A folder that is not empty takes the place of the token's file, so the file cannot be
        // written there.
        if (c.diskRefuses)
            std::filesystem::create_directories(secrets + "/authToken/in-the-way");
        eng::Services::setSecureStore(disk);
        MineDataManager::getInstance()->isPopUpOpen = true;
        // Different from the coins a sign-in sets, so it shows whether that step has already run.
        KRGameState::setCoins(7.0f);
        opener.calls.clear();
        KRLoginPopUp* popup = open(AUTH_LOGIN);
        logIn(popup, "miner@mail.com", "secret1");

        answerLast(kLoggedIn);
        // The reply's frame: the token already reads back, the rest waits.
        if (!c.diskRefuses) {
            EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), kToken);
        }
        // The write is still open, so the popup must neither close nor tell its opener yet.
        EXPECT_TRUE(isBusy(popup));
        EXPECT_NE(popup->getParent(), nullptr);
        EXPECT_TRUE(opener.calls.empty());
        EXPECT_FLOAT_EQ(KRGameState::getCoins(), 7.0f);
        // The fixture still holds the popup, so it is off the scene but not destroyed when the
        // outcome arrives.
        if (c.takenOffMeanwhile)
            popup->removeFromParent();

        // Waits for the store's thread; the frame after it brings the outcome to the main thread,
        // where the popup acts on it.
        disk->finishWrites();
        runFrame();
        EXPECT_FALSE(isBusy(popup));
        EXPECT_EQ(disk->pendingCount(), 0u);
        if (c.diskRefuses) {
            EXPECT_NE(popup->getParent(), nullptr);
            EXPECT_EQ(toastText(panel(popup)), "Unable to login. Please try again");
            EXPECT_NE(find(panel(popup), 13001), nullptr);
            EXPECT_TRUE(opener.calls.empty());
            EXPECT_TRUE(MineDataManager::getInstance()->isPopUpOpen);
            // The refused token must not go on being read back from what was waiting to be
            // written.
            EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), "");
            EXPECT_FLOAT_EQ(KRGameState::getCoins(), 7.0f);
            popup->removeFromParent();
            continue;
        }
        EXPECT_EQ(popup->getParent(), nullptr);
        // Read through a second store on the same folder, so the token comes from the disk and not
        // from the first store's memory.
        EXPECT_EQ(eng::FileSecureStore(secrets).get("authToken"), kToken);
        EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerUserName(), "Digger");
        EXPECT_FLOAT_EQ(KRGameState::getCoins(), -50.0f);
        // An opener that took the popup off is not told of a sign-in it no longer waits for.
        EXPECT_EQ(opener.calls, c.takenOffMeanwhile ? std::vector<std::string> {}
                                                    : std::vector<std::string> { "signed in" });
        // A normal sign-in lowers the flag. A popup taken off before that leaves it as it is,
        // since it may by now stand for another popup.
        EXPECT_EQ(MineDataManager::getInstance()->isPopUpOpen, c.takenOffMeanwhile);
    }
}

// One popup passes through three forms: the address, the new password with its code, and the login
// form again.
TEST_F(KRLoginPopUpTest, RecoveryThenResetLeadsBackToTheLoginForm)
{
    KRLoginPopUp* popup = open(AUTH_FORGOT_PASSWORD);
    type(popup, 13001, "lost@mail");
    tap(popup, 13007);
    EXPECT_EQ(toastText(panel(popup)), "Invalid email");
    type(popup, 13001, ".com");
    tap(popup, 13007);
    // A valid try also has to take the old toast away.
    EXPECT_EQ(toastText(panel(popup)), "");
    EXPECT_EQ(lastBody(), R"({"email":"lost@mail.com"})");
    EXPECT_EQ(lastTag(), "3");
    // Recovery runs without the busy indicator, unlike login and sign-up.
    EXPECT_FALSE(isBusy(popup));
    answerLast(R"({"statusCode":200,"msg":"Mail sent"})");

    eng::Sprite* sheet = panel(popup);
    EXPECT_NE(find(sheet, 13017), nullptr);
    // Reached this way, the reset form has a close button, which it lacks when opened as a window
    // of its own.
    EXPECT_NE(find(sheet, 13000), nullptr);
    // The window kind still names the recovery step although the reset form is showing, so it
    // cannot be used to tell the two apart.
    EXPECT_EQ(popup->getWindow(), AUTH_FORGOT_PASSWORD);

    struct Attempt {
        const char* password;
        const char* confirmation;
        const char* toast;
    };
    // "short" is repeated correctly but has five characters, so the length check is what stops it.
    const Attempt faulty[] = { { "newpass1", "newpass2", "Password mismatch" },
                               { "short", "short", "Password must be 6 characters long" } };
    for (const Attempt& attempt : faulty) {
        find<eng::EditBox>(find(sheet, 13017), 13017)->setText(attempt.password);
        find<eng::EditBox>(find(sheet, 13018), 13018)->setText(attempt.confirmation);
        tap(sheet, 13006);
        EXPECT_EQ(toastText(sheet), attempt.toast);
    }
    // The single request is the recovery itself; the faulty tries sent nothing.
    EXPECT_EQ(http->requests().size(), 1u);

    find<eng::EditBox>(find(sheet, 13017), 13017)->setText("newpass1");
    find<eng::EditBox>(find(sheet, 13018), 13018)->setText("newpass1");
    type(popup, 13019, "777000");
    tap(sheet, 13006);
    // The address was typed in the form before this one and is carried over.
    EXPECT_EQ(lastBody(), R"({"email":"lost@mail.com","token":"777000", "password":"newpass1" })");
    EXPECT_EQ(lastTag(), "4");
    answerLast(R"({"statusCode":200,"msg":"Password changed"})");
    EXPECT_EQ(popup->getWindow(), AUTH_LOGIN);
    EXPECT_NE(find(sheet, 13004), nullptr);
    EXPECT_EQ(find(sheet, 13000), nullptr);
    EXPECT_TRUE(opener.calls.empty());
    tap(popup, 13003);
    EXPECT_EQ(opener.calls, std::vector<std::string> { "button 13003" });
}

// These buttons are passed to the opener, which decides what to show next. Closing and asking for
// a new code lower the flag, while the two links of the login form leave it raised.
TEST_F(KRLoginPopUpTest, NavigationIsHandedBackAndOnlyCloseAndResendClearThePopUpFlag)
{
    struct Case {
        AuthWindow window;
        int tag;
        const char* call;
        bool clears;
    };
    const Case cases[] = {
        { AUTH_LOGIN, 13003, "button 13003", false },
        { AUTH_LOGIN, 13005, "button 13005", false },
        { AUTH_SIGN_UP, 13000, "button 13000", true },
        { AUTH_FORGOT_PASSWORD, 13000, "button 13000", true },
        { AUTH_WITHDRAWAL_OTP, 13023, "button 13023", true },
        { AUTH_WITHDRAWAL_OTP, 13000, "button 13000", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        MineDataManager::getInstance()->isPopUpOpen = true;
        opener.calls.clear();
        KRLoginPopUp* popup = open(c.window);
        tap(popup, c.tag);
        EXPECT_EQ(opener.calls, std::vector<std::string> { c.call });
        EXPECT_EQ(MineDataManager::getInstance()->isPopUpOpen, !c.clears);
        popup->removeFromParent();
    }

    KRLoginPopUp* withdrawal = open(AUTH_WITHDRAWAL_OTP);
    opener.calls.clear();
    type(withdrawal, 13013, "902100");
    tap(withdrawal, 13022);
    // The withdrawal code goes to the opener and not to the server, as the request that needs it
    // is not the popup's own.
    EXPECT_EQ(opener.calls, std::vector<std::string> { "code 902100" });
    EXPECT_TRUE(http->requests().empty());

    // Either answer of a generic popup of its own takes that popup off and clears the flag.
    for (bool ok : { true, false }) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        MineDataManager::getInstance()->isPopUpOpen = true;
        // A bare node is enough, because the answer finds the popup to remove by its tag.
        withdrawal->addChild(eng::Node::create(), 10000, POPUP_MESSAGE);
        ok ? withdrawal->okButtonAction(POPUP_MESSAGE) : withdrawal->cancelButtonAction(POPUP_MESSAGE);
        EXPECT_EQ(withdrawal->getChildByTag(POPUP_MESSAGE), nullptr);
        EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    }
}

// Covers a refusal by the server and no answer at all. In both the indicator has to go, or the
// player could not try again.
TEST_F(KRLoginPopUpTest, AFailureKeepsTheFormAndWhatWasTyped)
{
    KRLoginPopUp* popup = open(AUTH_LOGIN);
    logIn(popup, "miner@mail.com", "secret1");
    answerLast(R"({"statusCode":400,"msg":"User not found"})");
    EXPECT_FALSE(isBusy(popup));
    EXPECT_EQ(toastText(panel(popup)), "User not found");
    EXPECT_EQ(fieldText(popup, 13001), "miner@mail.com");

    // No answer from the server at all: the indicator still comes down.
    tap(popup, 13004);
    // Carries an error text and no reply body, as when the connection fails.
    eng::HttpResponse refused;
    refused.errorText = "refused";
    ASSERT_TRUE(http->respond(http->requests().size() - 1, refused));
    frames(1);
    EXPECT_FALSE(isBusy(popup));
    EXPECT_EQ(toastText(panel(popup)), KRServerListener::kUnreachableText);
}

// A click is heard when a finger goes down, while the button acts when it is lifted, so the test
// touches without releasing.
TEST_F(KRLoginPopUpTest, ButtonsClickOnTouchAndAVerifiedSignUpStillAlerts)
{
    auto audio = std::make_shared<eng::RecordingAudioEngine>();
    eng::Services::setAudio(audio);
    // Captures the pointer by reference, so it reads whichever recorder is current after the later
    // swaps.
    const auto played = [&] {
        std::vector<std::string> files;
        for (const auto& effect : audio->playedEffects())
            files.push_back(effect.file);
        return files;
    };

    KRLoginPopUp* popup = open(AUTH_SIGN_UP);
    EXPECT_EQ(played(), std::vector<std::string> { "popupOpen.mp3" }); // the entrance
    // Full size means that the entrance is over and adds nothing to what follows.
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
    eng::Node* close = find(panel(popup), 13000);
    // A fresh recorder forgets the entrance sound, so the click is the only thing left to hear.
    eng::Services::setAudio(audio = std::make_shared<eng::RecordingAudioEngine>());
    director().getTouchDispatcher().touchBegan(1, close->convertToWorldSpace(eng::Vec2(30, 30)));
    frames(1);
    EXPECT_EQ(played(), std::vector<std::string> { "buttonClick.mp3" });
    EXPECT_TRUE(opener.calls.empty()); // the release acts
    // Cancelled instead of lifted, so that the close button is never carried out.
    director().getTouchDispatcher().touchCancelled(1, eng::Vec2());
    frames(1);
    popup->removeFromParent();

    struct Case {
        ServerRequest tag;
        std::string reply;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        { REQ_REGISTER, "{\"statusCode\":200,\"msg\":\"Email verified successfully\",\"user\":{\"token\":\"" + kToken + "\"}}",
          { "popAlert.mp3" } },
        { REQ_LOGIN, kLoggedIn, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        KRLoginPopUp* signingIn = open(c.tag == REQ_LOGIN ? AUTH_LOGIN : AUTH_SIGN_UP);
        listener->setKRServerDelegate(signingIn);
        listener->postRequestToServerWithData("{}", c.tag);
        // Swapped just before the reply, to leave out the sound of the popup opening.
        eng::Services::setAudio(audio = std::make_shared<eng::RecordingAudioEngine>());
        answerLast(c.reply);
        EXPECT_EQ(signingIn->getParent(), nullptr);
        EXPECT_EQ(played(), c.sounds);
    }
}

// A password should not stay readable in memory once its field is gone, whether the popup is
// destroyed or the form gives way to the code step.
TEST_F(KRLoginPopUpTest, ATypedPasswordIsOverwrittenWhenItsFieldGoes)
{
    const std::string password = "secret1";
    for (bool destroyPopup : { true, false }) {
        SCOPED_TRACE(destroyPopup ? "popup destroyed" : "form replaced by the code step");
        // Not kept by the fixture, since a second owner would prevent the popup from being
        // destroyed here.
        KRLoginPopUp* popup = KRLoginPopUp::createPopup(AUTH_LOGIN); // held by the scene only
        scene->addChild(popup, 500);
        settle();
        type(popup, 13001, "miner@mail.com");
        type(popup, 13002, password);
        // The field outlives its popup here only so that what it held can be read.
        eng::RefPtr<eng::EditBox> field(find<eng::EditBox>(find(popup, 13002), 13002));
        ASSERT_NE(field.get(), nullptr);
        if (destroyPopup) {
            popup->removeFromParent();
            frames(2);
        } else {
            tap(popup, 13004);
            answerLast(R"({"statusCode":200,"msg":"Code sent"})");
            ASSERT_NE(find(popup, 13013), nullptr);
            popup->removeFromParent();
        }
        // "secret1" becomes seven zero bytes. The length is unchanged, which shows that the
        // characters were overwritten and not merely dropped from the text.
        EXPECT_EQ(field->getText(), std::string(password.size(), '\0'));
    }
}

// On leaving, a popup gives up the server only if it is still the one registered, and a reply that
// comes after that signs nobody in.
TEST_F(KRLoginPopUpTest, APopupThatLeavesGivesUpTheServerAndItsReplies)
{
    KRLoginPopUp* popup = KRLoginPopUp::createPopup(AUTH_LOGIN); // held by the scene only
    popup->setPopUpDelegate(&opener);
    scene->addChild(popup, 500);
    settle();
    logIn(popup, "miner@mail.com", "secret1");
    // Another screen that has taken the server over keeps it.
    servertest::RecordingDelegate other;
    KRLoginPopUp* second = open(AUTH_LOGIN);
    // Another receiver takes over after the second popup has opened, so that popup must not clear
    // a registration that is no longer its own.
    listener->setKRServerDelegate(&other);
    second->removeFromParent();
    EXPECT_EQ(listener->getKRServerDelegate(), &other);

    listener->setKRServerDelegate(popup);
    popup->removeFromParent();
    EXPECT_EQ(listener->getKRServerDelegate(), nullptr);
    frames(2); // the popup is gone now
    // Answers the login sent before the popup left. With nobody registered, neither the opener nor
    // the stored token may change.
    answerLast(kLoggedIn);
    EXPECT_TRUE(opener.calls.empty());
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), "");
}

} // namespace
