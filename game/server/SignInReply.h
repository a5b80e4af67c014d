#pragma once

#include <picojson.h>

#include <optional>
#include <string>

// What the account popup reads from a sign-up or login reply. A reply of the
// wrong shape reads as "no success" or "no token", never as a fault.
struct SignInReply {
    // "msg" when it is a text.
    std::optional<std::string> message;
    // "msg" is the tag's success text: the code step is done and "user" holds the account.
    bool signedIn { false };
    // "" when "user" or its "token" is missing, not a text, or too short to sign in with.
    std::string token;
    // "" when absent.
    std::string referralCode;
    // Only a text "userName" of a login reply.
    std::optional<std::string> userName;

    static SignInReply read(int tag, const picojson::object& reply);

    static constexpr const char* kSignUpSuccess = "Email verified successfully";
    static constexpr const char* kLoginSuccess = "Logged in successfully.";
    static constexpr const char* kSignUpWithoutToken = "Unable to Signup. Please try again";
    static constexpr const char* kLoginWithoutToken = "Unable to login. Please try again";
};
