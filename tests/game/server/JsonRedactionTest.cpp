/*
 * Feeds texts to the redaction and compares the whole result, so that anything changed beyond
 * secret values and e-mail addresses fails as well.
 */
#include "game/server/JsonRedaction.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonRedactionTest, SecretValuesGoAndEverythingElseStays)
{
    // Stands where a JSON value would, quotes and all, so the expected texts add none around it.
    const std::string R = JsonRedaction::kReplacement;
    const std::pair<std::string, std::string> cases[] = {
        { R"({"name":"a","password":"s3cret"})", R"({"name":"a","password":)" + R + "}" },
        { R"({"name":"a","token":"123456", "password":"p w" })",
          R"({"name":"a","token":)" + R + R"(, "password":)" + R + " }" },
        { R"({"user":{"Token" : "abc","name":"x"}})", R"({"user":{"Token" : )" + R + R"(,"name":"x"}})" },
        { R"({"otp":482913,"apiKey":null})", R"({"otp":)" + R + R"(,"apiKey":)" + R + "}" },
        { R"({"authorization":{"a":["}",1]},"k":2})", R"({"authorization":)" + R + R"(,"k":2})" },
        { R"({"tok\u0065n":"abc"})", R"({"tok\u0065n":)" + R + "}" },
        { R"({"kind":"token","note":"password: none"})", R"({"kind":"token","note":"password: none"})" },
        { R"({"esc":"a\"token\":\"b","x":1})", R"({"esc":"a\"token\":\"b","x":1})" },
        { R"({"token":"cut off)", R"({"token":)" + R },
        { R"({"password)", R"({"password)" },
        { "not json at all", "not json at all" },
        // Any key whose name holds a secret word, with or without separators.
        { R"({"authToken":"a","accessToken":"b","refresh_token":"c","api_key":"d","sessionToken":"e","otpCode":7,"secret":"g","level":3})",
          R"({"authToken":)" + R + R"(,"accessToken":)" + R + R"(,"refresh_token":)" + R + R"(,"api_key":)" + R
              + R"(,"sessionToken":)" + R + R"(,"otpCode":)" + R + R"(,"secret":)" + R + R"(,"level":3})" },
        // No e-mail address, under a mail key or anywhere else, JSON or not.
        { R"({"list":[{"email":"x@y.io","userName":"digger"},{"userEmail":"p.q@r.co.uk"}]})",
          R"({"list":[{"email":)" + R + R"(,"userName":"digger"},{"userEmail":)" + R + "}]}" },
        { R"({"users":["first.last+tag@mail.example.org","not@mail","@x.y"],"content":"write to a_b@c.de."})",
          R"({"users":["[email]","not@mail","@x.y"],"content":"write to [email]."})" },
        { "not json: ann@example.com", "not json: [email]" },
        { "", "" },
    };
    // Prints the input on failure, since the rows have no names.
    for (const auto& [text, redacted] : cases)
        EXPECT_EQ(JsonRedaction::redact(text), redacted) << text;
}

} // namespace
