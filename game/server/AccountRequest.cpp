/*
 * Builds small JSON bodies by joining fixed text with values that have gone through quoted.
 */
#include "game/server/AccountRequest.h"

#include "game/server/JsonText.h"

namespace {

// Adds the quotes that JsonText::escape leaves out: a"b becomes "a\"b". A value joined in without
// this could break the JSON.
std::string quoted(const std::string& text)
{
    return "\"" + JsonText::escape(text) + "\"";
}

} // namespace

std::string AccountRequest::login(const std::string& email, const std::string& password)
{
    return "{\"email\":" + quoted(email) + ",\"password\":" + quoted(password) + "}";
}

std::string AccountRequest::signUp(const std::string& email, const std::string& userName,
                                   const std::string& referralCode)
{
    // The password is not part of this body; it travels in codeStep, next to the one-time code.
    std::string body = "{\"email\":" + quoted(email) + ",\"userName\":" + quoted(userName);
    if (!referralCode.empty())
        body += ", \"referralCode\" : " + quoted(referralCode);
    return body + "}";
}

std::string AccountRequest::codeStep(const std::string& email, const std::string& code, const std::string& password)
{
    return "{\"email\":" + quoted(email) + ",\"token\":" + quoted(code) + ", \"password\":" + quoted(password) + " }";
}

std::string AccountRequest::recovery(const std::string& email)
{
    return "{\"email\":" + quoted(email) + "}";
}
