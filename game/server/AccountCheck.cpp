/*
 * Validates form input with the GameUtils predicates and stops at the first fault, so the order of
 * the tests decides which text the player sees.
 */
#include "game/server/AccountCheck.h"

#include "game/core/GameUtils.h"

std::optional<std::string> AccountCheck::login(const std::string& email, const std::string& password)
{
    if (!GameUtils::is_email(email))
        return kInvalidEmail;
    if (!GameUtils::is_password(password))
        return kShortPassword;
    return std::nullopt;
}

std::optional<std::string> AccountCheck::signUp(const std::string& email, const std::string& password,
                                                const std::string& confirmation)
{
    if (password != confirmation)
        return kPasswordMismatch;
    // With equal passwords the rest is the login check: a bad address together with a short
    // password gives "Invalid email".
    return login(email, password);
}

std::optional<std::string> AccountCheck::recovery(const std::string& email)
{
    if (!GameUtils::is_email(email))
        return kInvalidEmail;
    return std::nullopt;
}

std::optional<std::string> AccountCheck::reset(const std::string& password, const std::string& confirmation)
{
    if (password != confirmation)
        return kPasswordMismatch;
    // Both texts are equal by now, so testing one covers the confirmation too.
    if (!GameUtils::is_password(password))
        return kShortPassword;
    return std::nullopt;
}
