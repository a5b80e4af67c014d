#pragma once

#include <string>

// The account popup's request bodies. The spacing of each is what the server has
// always received and is kept byte for byte; every typed value is escaped.
class AccountRequest {
public:
    AccountRequest() = delete;

    static std::string login(const std::string& email, const std::string& password);
    // Without "referralCode" when the code is empty.
    static std::string signUp(const std::string& email, const std::string& userName, const std::string& referralCode);
    // The one-time-code step of a login or a sign-up, and the password reset.
    static std::string codeStep(const std::string& email, const std::string& code, const std::string& password);
    static std::string recovery(const std::string& email);
};
