/*
 * Runs the account popup's exchange with the server: typed fields are read and checked, a request
 * is sent, and the reply decides which form the panel shows next. A released button is matched by
 * tag to a handler, which either calls the opener or goes through send, so that the reply comes
 * back to this popup. The typed address and password are kept as members because the code step and
 * a resend need them after their fields are gone. A sign-in succeeds only once its token is
 * stored; the popup then removes itself before it tells the opener.
 */
#include "game/server/KRLoginPopUp.h"

#include "game/server/AccountCheck.h"
#include "game/server/AccountRequest.h"
#include "game/server/KRServerListener.h"
#include "game/server/SignInReply.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/MessageBox.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SoundManager.h"

#include "engine/base/RefPtr.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Sprite.h"


namespace {

constexpr float kSoundVolume = 10.0f;

// Toasts: form errors and failures in red at the panel's top centre; the
// server's own word on a code step in green, lower down.
constexpr float kErrorToastScale = 0.35f;
constexpr float kNoticeToastScale = 0.42f;
const eng::Vec2 kErrorToastAt { 0.5f, 1.0f };
const eng::Vec2 kNoticeToastAt { 0.5f, 0.82f };

// Fields whose text is a password, wiped when the popup goes.
const int kSecretFields[] = { TAG_LOGIN_PASSWORD, TAG_SIGN_UP_PASSWORD, TAG_SIGN_UP_CONFIRM, TAG_RESET_PASSWORD,
                              TAG_RESET_CONFIRM, TAG_RESET_CODE, TAG_CODE_FIELD };

// Overwrites the characters in place, so the text leaves no copy in freed memory.
void wipe(std::string& text)
{
    // Writes through a volatile pointer must be carried out, while plain writes to text about to
    // be cleared could be optimised away. Calling clear alone would reset the length and leave the
    // characters in the buffer.
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

void clearPopUpOpen()
{
    PopUpFlag::lower();
}

} // namespace

using Action = void (KRLoginPopUp::*)();

KRLoginPopUp* KRLoginPopUp::createPopup(AuthWindow window)
{
    auto* popup = new KRLoginPopUp();
    return autoreleaseIfInitialized(popup, popup->initWithWindow(window));
}

KRLoginPopUp::~KRLoginPopUp()
{
    wipe(typedPassword);
    // This body runs before the base class destructors, so whatever is still on the panel can be
    // reached from here.
    wipeSecretFields();
}

void KRLoginPopUp::wipeSecretFields()
{
    // The fields keep what was typed; overwrite it where it lies.
    eng::Sprite* sheet = panel();
    // The destructor comes through here too, and a popup without a panel has nothing to wipe.
    if (!sheet)
        return;
    // A field is an edit box inside a frame, and both carry the same tag. Only one form is on the
    // panel at a time, so tags of the other forms find no frame and are skipped.
    for (int tag : kSecretFields) {
        eng::Node* frame = sheet->getChildByTag(tag);
        if (auto* field = frame ? frame->getChildByTag<eng::EditBox>(tag) : nullptr)
            field->setText(std::string(field->getText().size(), '\0'));
    }
}

void KRLoginPopUp::clearPanel()
{
    // Must come before the removal, after which the fields can no longer be found by tag.
    wipeSecretFields();
    panel()->removeAllChildren();
}

void KRLoginPopUp::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
}

void KRLoginPopUp::onExit()
{
    BaseLayer::onExit();
    KRServerListener* listener = KRServerListener::getInstance();
    // Another object may have become the delegate in the meantime, so only this popup's own
    // registration is withdrawn. Left in place, it would direct later replies to a popup that is
    // off the screen.
    if (listener->getKRServerDelegate() == this)
        listener->setKRServerDelegate(nullptr);
}

void KRLoginPopUp::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (!tag)
        return;
    static const std::pair<int, Action> kActions[] = {
        { TAG_LOGIN_CLOSE, &KRLoginPopUp::onClose },
        { TAG_LOGIN_FORGOT, &KRLoginPopUp::onForgotPassword },
        { TAG_LOGIN_SIGN_UP_FORM, &KRLoginPopUp::onSignUpForm },
        { TAG_LOGIN_LOGIN, &KRLoginPopUp::onLogin },
        { TAG_SIGN_UP_SEND, &KRLoginPopUp::onSignUp },
        { TAG_LOGIN_RECOVERY, &KRLoginPopUp::onRecovery },
        { TAG_LOGIN_RESET, &KRLoginPopUp::onReset },
        { TAG_CODE_LOGIN_CONTINUE, &KRLoginPopUp::onLoginCode },
        { TAG_CODE_SIGN_UP_CONTINUE, &KRLoginPopUp::onSignUpCode },
        { TAG_CODE_LOGIN_RESEND, &KRLoginPopUp::onLoginResend },
        { TAG_CODE_SIGN_UP_RESEND, &KRLoginPopUp::onSignUpResend },
        { TAG_CODE_WITHDRAWAL_CONTINUE, &KRLoginPopUp::onWithdrawalCode },
        { TAG_CODE_WITHDRAWAL_RESEND, &KRLoginPopUp::onWithdrawalResend },
    };
    // At most one handler runs, and nothing of the popup is touched after it returns, since a
    // handler may lead the opener to take the popup down. A tag outside the table does nothing.
    for (const auto& [button, action] : kActions)
        if (button == *tag)
            return (this->*action)();
}

// Gives empty text when the current form has no such field, so a caller cannot tell that from a
// field left blank.
std::string KRLoginPopUp::fieldText(int tag) const
{
    eng::Node* frame = panel()->getChildByTag(tag);
    auto* field = frame ? frame->getChildByTag<eng::EditBox>(tag) : nullptr;
    return field ? field->getText() : std::string();
}

void KRLoginPopUp::showToast(const std::string& text, bool isError)
{
    eng::Sprite* sheet = panel();
    const eng::Size size = sheet->getContentSize();
    // The places are fractions of the panel's size: on a panel of 400 by 300 an error goes to
    // (200, 300) and a notice to (200, 246).
    const eng::Vec2 at = isError ? kErrorToastAt : kNoticeToastAt;
    MessageBox::showMessage(isError, isError ? kErrorToastScale : kNoticeToastScale,
                            eng::Vec2(at.x * size.width, at.y * size.height), text, sheet);
}

// The popup becomes the delegate before the request is posted, so that the answer finds it. The
// reply handlers stop the indicator whether or not busy started it.
void KRLoginPopUp::send(const std::string& body, ServerRequest tag, bool busy)
{
    KRServerListener* listener = KRServerListener::getInstance();
    listener->setKRServerDelegate(this);
    if (busy)
        KRActivityIndicator::startAnimating(this, "");
    listener->postRequestToServerWithData(body, tag);
}

void KRLoginPopUp::onClose()
{
    if (!loginDelegate)
        return;
    loginDelegate->buttonCalled(TAG_LOGIN_CLOSE);
    // Lowered through a free function that uses nothing of this object, as the opener may have
    // dropped the popup during the call above.
    clearPopUpOpen();
}

// While the recovery form is already the current window the press is ignored, so the opener is not
// asked for it again.
void KRLoginPopUp::onForgotPassword()
{
    if (shownWindow != AUTH_FORGOT_PASSWORD && loginDelegate)
        loginDelegate->buttonCalled(TAG_LOGIN_FORGOT);
}

void KRLoginPopUp::onSignUpForm()
{
    if (loginDelegate)
        loginDelegate->buttonCalled(TAG_LOGIN_SIGN_UP_FORM);
}

void KRLoginPopUp::onLogin()
{
    // The address and password are kept for onLoginResend and the code step, and they replace the
    // earlier ones even if the check then refuses them.
    typedEmail = fieldText(TAG_LOGIN_EMAIL);
    wipe(typedPassword);
    typedPassword = fieldText(TAG_LOGIN_PASSWORD);
    if (const std::optional<std::string> fault = AccountCheck::login(typedEmail, typedPassword))
        return showToast(*fault, true);
    // Set before sending because onLoginCode takes the address from the profile.
    KRPlayerProfileData::getInstance()->setPlayerEmail(typedEmail);
    send(AccountRequest::login(typedEmail, typedPassword), REQ_LOGIN, true);
}

void KRLoginPopUp::onSignUp()
{
    const std::string name = fieldText(TAG_SIGN_UP_NAME);
    KRPlayerProfileData::getInstance()->setPlayerUserName(name);
    const std::string email = fieldText(TAG_SIGN_UP_EMAIL);
    std::string password = fieldText(TAG_SIGN_UP_PASSWORD);
    std::string confirmation = fieldText(TAG_SIGN_UP_CONFIRM);
    const std::string referral = fieldText(TAG_SIGN_UP_REFERRAL);
    const std::optional<std::string> fault = AccountCheck::signUp(email, password, confirmation);
    // Only the check needs the confirmation, so it is wiped whether the form passed or not.
    wipe(confirmation);
    if (fault) {
        wipe(password);
        return showToast(*fault, true);
    }
    // The kept values change only after the form has passed, so a refused sign-up leaves those a
    // resend would use untouched. The password is not part of the sign-up request: it waits here
    // until onSignUpCode sends it together with the code.
    wipe(typedPassword);
    typedPassword = std::move(password);
    typedEmail = email;
    userName = name;
    KRPlayerProfileData::getInstance()->setPlayerEmail(email);
    send(AccountRequest::signUp(email, name, referral), REQ_REGISTER, true);
}

void KRLoginPopUp::onRecovery()
{
    const std::string email = fieldText(TAG_LOGIN_EMAIL);
    if (const std::optional<std::string> fault = AccountCheck::recovery(email))
        return showToast(*fault, true);
    // Takes down the message of an earlier refused attempt, since this form stays up until the
    // reply arrives.
    MessageBox::hideMessage(panel());
    KRPlayerProfileData::getInstance()->setPlayerEmail(email);
    send(AccountRequest::recovery(email), REQ_FORGOT_PASSWORD, false);
}

void KRLoginPopUp::onReset()
{
    std::string password = fieldText(TAG_RESET_PASSWORD);
    std::string confirmation = fieldText(TAG_RESET_CONFIRM);
    const std::optional<std::string> fault = AccountCheck::reset(password, confirmation);
    // The confirmation is the copy that gets sent, so the password can go as soon as the check has
    // run.
    wipe(password);
    if (fault) {
        wipe(confirmation);
        return showToast(*fault, true);
    }
    // The reset reads no address field; onRecovery left the address in the profile.
    const std::string email = KRPlayerProfileData::getInstance()->getPlayerEmail();
    send(AccountRequest::codeStep(email, fieldText(TAG_RESET_CODE), confirmation), REQ_RESET_PASSWORD, false);
    wipe(confirmation);
}

// Uses the same request tag as the first step, so the reply passes through storeSignIn again, and
// it is the reply's signedIn that tells the two steps apart.
void KRLoginPopUp::onLoginCode()
{
    const std::string email = KRPlayerProfileData::getInstance()->getPlayerEmail();
    send(AccountRequest::codeStep(email, fieldText(TAG_CODE_FIELD), typedPassword), REQ_LOGIN, true);
}

void KRLoginPopUp::onSignUpCode()
{
    const std::string email = KRPlayerProfileData::getInstance()->getPlayerEmail();
    send(AccountRequest::codeStep(email, fieldText(TAG_CODE_FIELD), typedPassword), REQ_REGISTER, true);
}

// Repeats the first step from the kept members, because clearPanel has removed the login fields by
// the time the code form is shown.
void KRLoginPopUp::onLoginResend()
{
    send(AccountRequest::login(typedEmail, typedPassword), REQ_LOGIN, true);
}

void KRLoginPopUp::onSignUpResend()
{
    KRPlayerProfileData::getInstance()->setPlayerEmail(typedEmail);
    // The empty referral code leaves that key out of the repeated body.
    send(AccountRequest::signUp(typedEmail, userName, ""), REQ_REGISTER, true);
}

// Sends nothing to the server itself; the typed code is handed to the opener.
void KRLoginPopUp::onWithdrawalCode()
{
    if (loginDelegate)
        loginDelegate->withdrawalOTP(fieldText(TAG_CODE_FIELD));
}

void KRLoginPopUp::onWithdrawalResend()
{
    if (!loginDelegate)
        return;
    loginDelegate->buttonCalled(TAG_CODE_WITHDRAWAL_RESEND);
    clearPopUpOpen();
}

void KRLoginPopUp::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRLoginPopUp::serverListenerResponseFaliure(int, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    showToast(message, true);
}

void KRLoginPopUp::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    // Sign-in replies leave before the indicator is stopped: it has to stay up while the token is
    // being written, and handleSignInReply stops it.
    if (tag == REQ_REGISTER || tag == REQ_LOGIN)
        return storeSignIn(SignInReply::read(tag, reply), tag);
    KRActivityIndicator::stopAnimating(this);
    switch (tag) {
    case REQ_FORGOT_PASSWORD:
        clearPanel();
        resetPassword();
        break;
    case REQ_RESET_PASSWORD:
        clearPanel();
        // createUIOfPopup builds the form of the current window, so the window is set first. The
        // player then logs in with the new password.
        shownWindow = AUTH_LOGIN;
        createUIOfPopup();
        break;
    default: break;
    }
}

void KRLoginPopUp::storeSignIn(SignInReply reply, int tag)
{
    // With no token there is nothing to store. This covers the first step, which is not signed in
    // yet, and a signed-in reply with an empty token; handleSignInReply separates the two by
    // signedIn.
    if (!reply.signedIn || reply.token.empty())
        return handleSignInReply(reply, tag, false);
    // The disk may take a few frames over its fsyncs; the busy indicator stays up
    // (and keeps touches off the form) until it is done, and the reply is then
    // handled as if the write had been immediate. The token reads back at once.
    const eng::RefPtr<KRLoginPopUp> self(this);
    // Copied because the reply is moved into the callback within the same call, and a reference to
    // its token could then be read after the move. The captured self keeps the popup alive until
    // the callback has run, even if it leaves the screen first.
    const std::string token = reply.token;
    KRPlayerProfileData::getInstance()->storePlayerAuthToken(token, [self, reply = std::move(reply), tag](bool stored) {
        self->handleSignInReply(reply, tag, stored);
    });
}

// Ends in one of three ways: the code form when the reply is not yet a sign-in, the current
// window's form with an error when the token was not kept, or a finished sign-in that closes the
// popup.
void KRLoginPopUp::handleSignInReply(const SignInReply& reply, int tag, bool tokenStored)
{
    // Taken off while its token was being stored: the account's data is kept
    // with the token, but nothing is left to show it, and the opener may be gone.
    const bool shown = isRunning();
    KRActivityIndicator::stopAnimating(this);
    // Every outcome replaces or abandons the current form, so its secrets are wiped here once for
    // all of them. The kept password survives, as the code step still needs it.
    clearPanel();
    if (!reply.signedIn) {
        // The first step: the server has mailed a code, and says so.
        updateUIUFor2FAuthentication();
        if (reply.message)
            showToast(*reply.message, false);
        // typedPassword is deliberately left filled on this path, since the code step sends it.
        return;
    }
    KRPlayerProfileData* profile = KRPlayerProfileData::getInstance();
    // A token that cannot be kept signs nobody in: the player stays on the form
    // to try again, as when the reply brought none.
    if (!tokenStored) {
        // The panel was emptied above, so the form has to be rebuilt before the error is shown on
        // it.
        createUIOfPopup();
        showToast(tag == REQ_LOGIN ? SignInReply::kLoginWithoutToken : SignInReply::kSignUpWithoutToken, true);
        return;
    }
    // A popup already off the screen leaves the popup flag alone and plays no sound, but the
    // account data below is stored either way.
    if (shown) {
        clearPopUpOpen();
        if (tag == REQ_REGISTER)
            SoundManager::playSoundByTag(SOUND_POP_ALERT, kSoundVolume, false);
    }
    KRGameState::setReferralCode(reply.referralCode);
    if (reply.userName)
        profile->setPlayerUserName(*reply.userName);
    KRGameState::setCoins(-50.0f);
    // No code step or resend can follow a finished sign-in, so the password is no longer needed.
    wipe(typedPassword);
    if (!shown)
        return;

    // Read before the removal, so that nothing after it depends on the popup's members. The opener
    // is called last, when the popup is already off its parent.
    WBXLoginPopUpDelegate* delegate = loginDelegate;
    removeFromParent();
    if (delegate)
        delegate->loginSignupSuccessfull();
}

// The message popup is a child whose tag is its own type, which is how it is found and removed
// here.
void KRLoginPopUp::okButtonAction(Popup_Type type)
{
    removeChildByTag(type);
    clearPopUpOpen();
}

void KRLoginPopUp::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
    clearPopUpOpen();
}
