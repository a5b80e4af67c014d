#pragma once

#include "game/server/AuthWindow.h"
#include "game/server/KRServerDelegate.h"
#include "game/server/ServerRequest.h"
#include "game/server/WBXLoginPopUpDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"

#include "engine/scene/Widget.h"

#include <string>

namespace eng {
class Button;
class Sprite;
}

struct SignInReply;

// The popup's widgets and the buttons it hands back to its opener.
enum KRLoginPopUpTag : int {
    TAG_LOGIN_CLOSE = 13000,
    TAG_LOGIN_EMAIL = 13001,
    TAG_LOGIN_PASSWORD = 13002,
    TAG_LOGIN_FORGOT = 13003,
    TAG_LOGIN_LOGIN = 13004,
    TAG_LOGIN_SIGN_UP_FORM = 13005,
    TAG_LOGIN_RESET = 13006,
    TAG_LOGIN_RECOVERY = 13007,
    TAG_SIGN_UP_NAME = 13008,
    TAG_SIGN_UP_EMAIL = 13009,
    TAG_SIGN_UP_PASSWORD = 13010,
    TAG_SIGN_UP_CONFIRM = 13011,
    TAG_SIGN_UP_SEND = 13012,
    TAG_CODE_FIELD = 13013,
    TAG_CODE_LOGIN_CONTINUE = 13014,
    TAG_CODE_LOGIN_RESEND = 13015,
    TAG_CODE_SIGN_UP_CONTINUE = 13016,
    TAG_RESET_PASSWORD = 13017,
    TAG_RESET_CONFIRM = 13018,
    TAG_RESET_CODE = 13019,
    TAG_CODE_SIGN_UP_RESEND = 13020,
    TAG_CODE_WITHDRAWAL_CONTINUE = 13022,
    TAG_CODE_WITHDRAWAL_RESEND = 13023,
    TAG_SIGN_UP_REFERRAL = 13024,
};

// The account popup: login, sign-up, password recovery and reset, and the
// one-time-code step of a sign-in or a withdrawal. Its forms are rebuilt in
// place on its panel; what the opener must do is handed back through
// WBXLoginPopUpDelegate.
class KRLoginPopUp : public BaseLayer, public KRServerDelegate, public KRPopUpDelegate {
public:
    static KRLoginPopUp* createPopup(AuthWindow window);

    void setPopUpDelegate(WBXLoginPopUpDelegate* delegate) { loginDelegate = delegate; }
    WBXLoginPopUpDelegate* getPopUpDelegate() const { return loginDelegate; }
    AuthWindow getWindow() const { return shownWindow; }

    // Builds the current window's form on the panel.
    void createUIOfPopup();
    // The one-time-code form.
    void updateUIUFor2FAuthentication();
    // The new-password form that follows a recovery request.
    void resetPassword();

    void serverResponseComplete(int tag) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;

    void onEnter() override;
    void onExit() override;

    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    static constexpr int TAG_LOGIN_PANEL = 13006;

    // Wipes the typed password from memory.
    ~KRLoginPopUp() override;

    // The layout tables of the forms.
    struct FormPiece;
    struct FormLayout;

protected:
    KRLoginPopUp() = default;
    bool initWithWindow(AuthWindow window);

private:
    TouchCallback buttonHandler();
    eng::Sprite* panel() const;
    void buildForm(const FormLayout& form);
    void addPiece(const FormPiece& piece, const FormLayout& form, eng::Node*& base);
    eng::Button* addTextButton(int tag, const std::string& title, float titleSize, eng::Vec2 position, eng::Vec2 anchor);
    std::string fieldText(int tag) const;
    // Every child of the panel goes, the typed secrets overwritten first.
    void clearPanel();
    void wipeSecretFields();
    void showToast(const std::string& text, bool isError);
    void send(const std::string& body, ServerRequest tag, bool busy);
    // A sign-in's token is stored first; the reply is handled once the storage
    // says whether it is kept.
    void storeSignIn(SignInReply reply, int tag);
    void handleSignInReply(const SignInReply& reply, int tag, bool tokenStored);

    void onClose();
    void onForgotPassword();
    void onSignUpForm();
    void onLogin();
    void onSignUp();
    void onRecovery();
    void onReset();
    void onLoginCode();
    void onSignUpCode();
    void onLoginResend();
    void onSignUpResend();
    void onWithdrawalCode();
    void onWithdrawalResend();

    WBXLoginPopUpDelegate* loginDelegate { nullptr };
    std::string typedPassword;
    std::string typedEmail;
    std::string userName;
    AuthWindow shownWindow { AUTH_LOGIN };
};
