#pragma once

#include <string>

// What the opener of the account popup (the town, the HUD) is told.
class WBXLoginPopUpDelegate {
public:
    virtual ~WBXLoginPopUpDelegate() = default;

    // A navigation button handed back: close 13000, "Forgot password?" 13003,
    // sign-up 13005, resend of the withdrawal code 13023.
    virtual void buttonCalled(int buttonTag) = 0;
    // Signed in: the token is stored and the popup has removed itself.
    virtual void loginSignupSuccessfull() = 0;
    // The withdrawal form's Continue, with the typed code.
    virtual void withdrawalOTP(std::string code) = 0;
};
