#pragma once

#include <optional>
#include <string>

// The checks the account forms make before anything is sent. Each returns the
// text to show for the first fault, or nothing when the form may be sent.
class AccountCheck {
public:
    AccountCheck() = delete;

    static std::optional<std::string> login(const std::string& email, const std::string& password);
    // The confirmation is compared first, before the address is looked at.
    static std::optional<std::string> signUp(const std::string& email, const std::string& password,
                                             const std::string& confirmation);
    static std::optional<std::string> recovery(const std::string& email);
    static std::optional<std::string> reset(const std::string& password, const std::string& confirmation);

    static constexpr const char* kInvalidEmail = "Invalid email";
    static constexpr const char* kShortPassword = "Password must be 6 characters long";
    static constexpr const char* kPasswordMismatch = "Password mismatch";
};
