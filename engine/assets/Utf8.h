#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// UTF-8 helpers for text that counts characters rather than bytes (layout, edit
// boxes' maximum length). A malformed sequence decodes as one U+FFFD per bad byte,
// so broken text still measures and never reads past its end.
namespace utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codepoint { kReplacement };
    std::size_t length { 1 }; // bytes consumed, at least 1
};

// The character starting at `offset` (which must be < text.size()).
Decoded decodeAt(std::string_view text, std::size_t offset);
std::vector<char32_t> decode(std::string_view text);
void append(std::string& out, char32_t codepoint);
std::string encode(const std::vector<char32_t>& codepoints);
std::size_t length(std::string_view text);
// The first `count` characters (all of the text when it is shorter).
std::string prefix(std::string_view text, std::size_t count);

} // namespace utf8
} // namespace eng
