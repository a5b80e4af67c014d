/*
 * Runs a table of texts through the redaction and compares the whole result, so that both what is
 * replaced and what must survive, spacing included, are pinned down. Cut-off JSON and plain text
 * are among the inputs.
 */
#include "game/server/JsonRedaction.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonRedactionTest, SecretValuesGoAndEverythingElseStays)
{
    const std::string R = JsonRedaction::kReplacement;
    const std::pair<std::string, std::string> cases[] = {
        { R"({"email":"a@b.co","password":"s3cret"})", R"({"email":"a@b.co","password":)" + R + "}" },
        { R"({"email":"a@b.co","token":"123456", "password":"p w" })",
          R"({"email":"a@b.co","token":)" + R + R"(, "password":)" + R + " }" },
        { R"({"user":{"Token" : "abc","name":"x"}})", R"({"user":{"Token" : )" + R + R"(,"name":"x"}})" },
        { R"({"otp":482913,"apiKey":null})", R"({"otp":)" + R + R"(,"apiKey":)" + R + "}" },
        { R"({"authorization":{"a":["}",1]},"k":2})", R"({"authorization":)" + R + R"(,"k":2})" },
        { R"({"tok\u0065n":"abc"})", R"({"tok\u0065n":)" + R + "}" },
        { R"({"kind":"token","note":"password: none"})", R"({"kind":"token","note":"password: none"})" },
        { R"({"esc":"a\"token\":\"b","x":1})", R"({"esc":"a\"token\":\"b","x":1})" },
        { R"({"token":"cut off)", R"({"token":)" + R },
        { R"({"password)", R"({"password)" },
        { "not json at all", "not json at all" },
        { "", "" },
    };
    for (const auto& [text, redacted] : cases)
        EXPECT_EQ(JsonRedaction::redact(text), redacted) << text;
}

} // namespace
