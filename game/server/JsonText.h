#pragma once

#include <string>
#include <string_view>

// Pieces for request bodies that are put together as text: whatever the player
// typed goes in escaped, and numbers read the same under any C locale.
class JsonText {
public:
    JsonText() = delete;

    // The content of a JSON string (no surrounding quotes): quotes, backslashes
    // and control characters escaped, everything else (UTF-8 included) kept.
    static std::string escape(std::string_view text);
    // The fixed-point text "%.<precision>f" gives in the C locale ("25.000000").
    static std::string fixed(double value, int precision = 6);
};
