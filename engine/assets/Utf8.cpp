/*
 * Converts between UTF-8 bytes and codepoints, and counts or cuts text by codepoint. Decoding,
 * counting and cutting all step through decodeAt, so they agree on where characters begin, also in
 * malformed text. Since a step is at least one byte long, their loops end on whatever input they
 * get.
 */
#include "engine/assets/Utf8.h"

namespace eng::utf8 {

namespace {

constexpr char32_t kMaxCodepoint = 0x10FFFF;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// A byte leads a sequence of `length` bytes when its bits under `mask` equal `value`; the bits
// outside the mask are payload.
struct Lead {
    unsigned char mask;
    unsigned char value;
    std::size_t length;
    char32_t minimum; // smallest codepoint of that length (shorter forms are overlong)
};

constexpr Lead kLeads[] = {
    { 0x80, 0x00, 1, 0 },
    { 0xE0, 0xC0, 2, 0x80 },
    { 0xF0, 0xE0, 3, 0x800 },
    { 0xF8, 0xF0, 4, 0x10000 },
};

} // namespace

Decoded decodeAt(std::string_view text, std::size_t offset)
{
    const auto first = static_cast<unsigned char>(text[offset]);
    for (const Lead& lead : kLeads) {
        if ((first & lead.mask) != lead.value)
            continue;
        if (offset + lead.length > text.size())
            return {};
        // For E2 82 AC the lead leaves 2, the next byte makes 0x82 and the last 0x20AC.
        char32_t codepoint = first & static_cast<unsigned char>(~lead.mask);
        for (std::size_t i = 1; i < lead.length; ++i) {
            const auto byte = static_cast<unsigned char>(text[offset + i]);
            if (!isContinuation(byte))
                return {};
            codepoint = (codepoint << 6) | (byte & 0x3F);
        }
        const bool surrogate = codepoint >= 0xD800 && codepoint <= 0xDFFF;
        // C0 80 would decode to 0, below the two-byte minimum of 0x80, so it is refused and its
        // two bytes become two replacements.
        if (codepoint < lead.minimum || codepoint > kMaxCodepoint || surrogate)
            return {};
        return { codepoint, lead.length };
    }
    // A stray continuation byte or a lead from 0xF8 up matches no row; the default result consumes
    // one byte.
    return {};
}

std::vector<char32_t> decode(std::string_view text)
{
    std::vector<char32_t> codepoints;
    // Enough for the worst case, as no codepoint takes less than one byte.
    codepoints.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const Decoded decoded = decodeAt(text, offset);
        codepoints.push_back(decoded.codepoint);
        offset += decoded.length;
    }
    return codepoints;
}

void append(std::string& out, char32_t c)
{
    // The same limits as in decodeAt, so what is written here can be read back.
    if (c > kMaxCodepoint || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encode(const std::vector<char32_t>& codepoints)
{
    std::string out;
    out.reserve(codepoints.size());
    for (char32_t c : codepoints)
        append(out, c);
    return out;
}

std::size_t length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < text.size(); ++count)
        offset += decodeAt(text, offset).length;
    return count;
}

// Cuts between decoded characters, so a valid sequence is not split; malformed bytes are copied
// unchanged. A letter and its combining accent count as two.
std::string prefix(std::string_view text, std::size_t count)
{
    std::size_t offset = 0;
    for (std::size_t taken = 0; taken < count && offset < text.size(); ++taken)
        offset += decodeAt(text, offset).length;
    return std::string(text.substr(0, offset));
}

} // namespace eng::utf8
