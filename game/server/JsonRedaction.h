#pragma once

#include <string>
#include <string_view>

// Makes a request body or a reply fit for the log: the value of every key that
// holds a secret ("token", "password", "authorization", "apiKey", "otp", in any
// letter case and at any depth) is replaced, the rest of the text is kept as it
// was. Works on the text itself, so a truncated or malformed body is redacted
// as far as it goes rather than logged whole.
class JsonRedaction {
public:
    JsonRedaction() = delete;

    static std::string redact(std::string_view text);
    static bool isSecretKey(std::string_view key);

    static constexpr const char* kReplacement = "\"[redacted]\"";
};
