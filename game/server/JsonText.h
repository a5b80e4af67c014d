#pragma once

#include <picojson.h>

#include <optional>
#include <string>
#include <string_view>

// Pieces for request bodies that are put together as text: whatever the player
// typed goes in escaped, and numbers read the same under any C locale. And the
// one way outside text (a reply, a stored document) is read as JSON.
class JsonText {
public:
    JsonText() = delete;

    // The content of a JSON string (no surrounding quotes): quotes, backslashes
    // and control characters escaped, everything else (UTF-8 included) kept.
    static std::string escape(std::string_view text);
    // The fixed-point text "%.<precision>f" gives in the C locale ("25.000000").
    static std::string fixed(double value, int precision = 6);
    // The text as a JSON object; nothing for anything else: not JSON, another
    // kind of value, or a number out of the double range (which the parser
    // throws for, and outside text must never end the program with).
    static std::optional<picojson::object> parseObject(std::string_view text);
};
