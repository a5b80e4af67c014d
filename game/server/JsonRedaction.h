#pragma once

#include <string>
#include <string_view>

// Makes a request body or a reply fit for the log: the value of every key whose
// name holds a secret or personal word ("token", "password", "authorization",
// "apiKey", "otp", "secret", "mail", in any letter case, with or without
// separators, at any depth) is replaced, and so is every e-mail address; the rest
// of the text is kept as it was. Works on the text itself, so a truncated or
// malformed body is redacted as far as it goes rather than logged whole.
class JsonRedaction {
public:
    JsonRedaction() = delete;

    static std::string redact(std::string_view text);
    // `redact`, then escaped and cut to a bounded prefix: what a log line shows of a body.
    static std::string forLog(std::string_view text);
    // The key as written in the JSON text (escapes and letter case as sent).
    static bool isSecretKey(std::string_view key);

    static constexpr const char* kReplacement = "\"[redacted]\"";
};
