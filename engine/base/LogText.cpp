#include "engine/base/LogText.h"

#include <cstdio>

namespace eng {

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at `at`, or 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t characterLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(c))
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // C1 controls (U+0080 to U+009F) act on terminals as their 7-bit forms do.
    const bool control = code >= 0x80 && code <= 0x9F;
    if (overlong || surrogate || code > 0x10FFFF || control)
        return 0;
    return length;
}

bool isPlain(unsigned char c)
{
    return c >= 0x20 && c < 0x7F;
}

void appendEscape(std::string& out, unsigned char c)
{
    switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: {
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02x", c);
        out += code;
    }
    }
}

} // namespace

bool LogText::needsEscaping(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (isPlain(c)) {
            ++at;
            continue;
        }
        const std::size_t length = c < 0x80 ? 0 : characterLength(text, at);
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

std::string LogText::escaped(std::string_view text)
{
    if (!needsEscaping(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (isPlain(c)) {
            out += static_cast<char>(c);
            ++at;
            continue;
        }
        const std::size_t length = c < 0x80 ? 0 : characterLength(text, at);
        if (length == 0) {
            // A bad sequence is escaped one byte at a time, so what follows it is
            // read afresh.
            appendEscape(out, c);
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

std::string LogText::bounded(std::string_view text, std::size_t limit)
{
    std::string out = escaped(text);
    if (out.size() <= limit)
        return out;
    std::size_t cut = limit;
    // Back off to the start of an escape ("\x1b", "\n") or of a character that
    // the cut would split; the escaped text holds only whole characters.
    const std::size_t escapeStart = out.rfind('\\', cut);
    if (escapeStart != std::string::npos && cut - escapeStart < 4)
        cut = escapeStart;
    while (cut > 0 && isContinuation(static_cast<unsigned char>(out[cut])))
        --cut;
    out.resize(cut);
    out += "... [" + std::to_string(text.size()) + " bytes]";
    return out;
}

std::string LogText::withoutUserInfo(std::string_view address)
{
    const std::size_t scheme = address.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t authorityEnd = address.find_first_of("/?#", start);
    const std::string_view authority = address.substr(start, authorityEnd == std::string_view::npos
                                                                 ? std::string_view::npos
                                                                 : authorityEnd - start);
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos)
        return std::string(address);
    std::string out(address.substr(0, start));
    out.append(address.substr(start + at + 1));
    return out;
}

} // namespace eng
