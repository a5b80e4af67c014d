/*
 * Checks the account code without a popup or a network: the JSON bodies built for the server, the
 * form checks, and the reading of sign-in replies. Bodies are compared as whole strings, so
 * spacing and key order count as well as content. A reply is parsed first and then read together
 * with its request type, because login and sign-up have different success texts.
 */
#include "game/server/AccountCheck.h"
#include "game/server/AccountRequest.h"
#include "game/server/ServerRequest.h"
#include "game/server/SignInReply.h"

#include <gtest/gtest.h>

namespace {

TEST(AccountRequestTest, BodiesKeepTheirSpacingAndEscapeTypedValues)
{
    // The expected texts are raw strings, so a backslash followed by n is two characters there: a
    // typed line break must arrive in that form. An empty referral code drops its key altogether,
    // whereas an empty confirmation code keeps its token key.
    const std::pair<std::string, std::string> cases[] = {
        { AccountRequest::login("a@b.co", "secret1"), R"({"email":"a@b.co","password":"secret1"})" },
        { AccountRequest::login("a\"@b.co", "p\\w\n"), R"({"email":"a\"@b.co","password":"p\\w\n"})" },
        { AccountRequest::signUp("a@b.co", "digger", "REF42"),
          R"({"email":"a@b.co","userName":"digger", "referralCode" : "REF42"})" },
        { AccountRequest::signUp("a@b.co", "dig\"ger", ""), R"({"email":"a@b.co","userName":"dig\"ger"})" },
        { AccountRequest::codeStep("a@b.co", "123456", "secret1"),
          R"({"email":"a@b.co","token":"123456", "password":"secret1" })" },
        { AccountRequest::codeStep("a@b.co", "", "secret1"), R"({"email":"a@b.co","token":"", "password":"secret1" })" },
        { AccountRequest::recovery("a@b.co"), R"({"email":"a@b.co"})" },
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(body, expected);
}

TEST(AccountRequestTest, FormChecksReportTheFirstFault)
{
    using C = AccountCheck;
    const std::optional<std::string> ok;
    // When a form has several faults the order decides: a password mismatch comes before a bad
    // address, and a bad address before a short password. So ab.co with 12345 reports the address,
    // not the five characters.
    EXPECT_EQ(C::login("a@b.co", "12345"), C::kShortPassword);
    EXPECT_EQ(C::login("ab.co", "12345"), C::kInvalidEmail);
    // The dot has to follow the @; one in front of it does not count.
    EXPECT_EQ(C::login("ab.co@x", "123456"), C::kInvalidEmail);
    EXPECT_EQ(C::login("a@b.co", "123456"), ok);
    EXPECT_EQ(C::signUp("not-an-address", "123456", "654321"), C::kPasswordMismatch);
    EXPECT_EQ(C::signUp("not-an-address", "123456", "123456"), C::kInvalidEmail);
    EXPECT_EQ(C::signUp("a@b.co", "12345", "12345"), C::kShortPassword);
    EXPECT_EQ(C::signUp("a@b.co", "123456", "123456"), ok);
    EXPECT_EQ(C::recovery("a@bco"), C::kInvalidEmail);
    EXPECT_EQ(C::recovery("a@b.co"), ok);
    EXPECT_EQ(C::reset("123456", "123457"), C::kPasswordMismatch);
    EXPECT_EQ(C::reset("12345", "12345"), C::kShortPassword);
    EXPECT_EQ(C::reset("123456", "123456"), ok);
}

picojson::object parse(const std::string& text)
{
    picojson::value value;
    EXPECT_EQ(picojson::parse(value, text), "");
    return value.get<picojson::object>();
}

TEST(AccountRequestTest, SignInRepliesNeedTheExactSuccessTextAndATextToken)
{
    struct Case {
        int tag;
        const char* reply;
        bool signedIn;
        const char* token;
        const char* referral;
        // Unset means that no name was read, which is not the same as an empty name.
        std::optional<std::string> userName;
    };
    // signedIn follows from the message alone and can be true with an empty token, as with the
    // numeric token 7, so a caller has to look at both. A sign-up reply yields no user name even
    // if it carries one.
    const Case cases[] = {
        { REQ_LOGIN, R"({"msg":"Logged in successfully.","user":{"token":"t0k3n-value","userName":"dig","referralCode":"R1"}})",
          true, "t0k3n-value", "R1", "dig" },
        { REQ_LOGIN, R"({"msg":"Logged in successfully","user":{"token":"t0k3n-value"}})", false, "", "", std::nullopt },
        { REQ_LOGIN, R"({"msg":"Logged in successfully.","user":{"token":7,"userName":3,"referralCode":[]}})",
          true, "", "", std::nullopt },
        { REQ_LOGIN, R"({"msg":"Logged in successfully.","user":"t0k3n"})", true, "", "", std::nullopt },
        { REQ_REGISTER, R"({"msg":"Email verified successfully","user":{"token":"abc-sign-up","userName":"x"}})", true,
          "abc-sign-up", "", std::nullopt },
        // Ten characters or fewer sign nobody in: no token.
        { REQ_LOGIN, R"({"msg":"Logged in successfully.","user":{"token":"0123456789"}})", true, "", "", std::nullopt },
        { REQ_REGISTER, R"({"msg":"Logged in successfully.","user":{"token":"abc"}})", false, "", "", std::nullopt },
        { REQ_REGISTER, R"({"msg":5})", false, "", "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const SignInReply reply = SignInReply::read(c.tag, parse(c.reply));
        EXPECT_EQ(reply.signedIn, c.signedIn);
        EXPECT_EQ(reply.token, c.token);
        EXPECT_EQ(reply.referralCode, c.referral);
        EXPECT_EQ(reply.userName, c.userName);
    }
}

} // namespace
