/*
 * Converts between plain values and JSON text: escape and fixed produce pieces for a body, and
 * parseObject reads a whole document back.
 */
#include "game/server/JsonText.h"

#include <array>
#include <charconv>
#include <exception>

namespace {

// The short escapes JSON knows; every other control character becomes \u00XX.
char shortEscape(char c)
{
    switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    default: return 0;
    }
}

} // namespace

std::string JsonText::escape(std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (const char escaped = shortEscape(c)) {
            out += '\\';
            out += escaped;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\u00";
            out += kHex[(c >> 4) & 0xf];
            out += kHex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonText::fixed(double value, int precision)
{
    // Large enough for the widest double in fixed notation plus the fraction.
    std::array<char, 400> buffer {};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    // A precision too large for the buffer gives an empty string. With 6 digits the widest double
    // needs 317 characters: sign, 309 digits, point and fraction.
    if (error != std::errc())
        return {};
    return std::string(buffer.data(), end);
}

std::optional<picojson::object> JsonText::parseObject(std::string_view text)
{
    picojson::value parsed;
    try {
        std::string error;
        picojson::parse(parsed, text.begin(), text.end(), &error);
        if (!error.empty() || !parsed.is<picojson::object>())
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Moves the object out of the local value, which spares a deep copy of the tree.
    return std::move(parsed.get<picojson::object>());
}
