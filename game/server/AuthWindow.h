#pragma once

// The forms of the account popup. 4 has no form.
enum AuthWindow : int {
    AUTH_LOGIN = 0,
    AUTH_SIGN_UP = 1,
    AUTH_FORGOT_PASSWORD = 2,
    AUTH_RESET_PASSWORD = 3,
    AUTH_WITHDRAWAL_OTP = 5,
};
