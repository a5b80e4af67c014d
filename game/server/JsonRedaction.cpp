/*
 * Scans text once from left to right, copying it until a string literal turns out to be a key with
 * a secret name. The key is normalised by comparableKey and looked up by isSecretKey; its value is
 * then stepped over by skipValue and replaced. No JSON tree is built, and the scanning helpers
 * stop at the end of the text, so input cut off in the middle is handled too.
 */
#include "game/server/JsonRedaction.h"

#include <algorithm>
#include <cctype>

namespace {

// Entries must be lower case, because comparableKey lowers the key before the comparison; "apiKey"
// written here would never match.
const std::string_view kSecretKeys[] = { "token", "password", "authorization", "apikey", "otp" };

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipBlanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// `at` is on an opening quote; returns the position after the closing one (or the end).
std::size_t skipString(std::string_view text, std::size_t at)
{
    for (++at; at < text.size(); ++at) {
        // Steps over the escaped character, so an escaped quote does not end the string.
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return text.size();
}

bool isHexDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The key as compared: lower case, simple escapes resolved, so "Token" and
// "tok\u0065n" are caught as well.
std::string comparableKey(std::string_view literal)
{
    std::string key;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        char c = literal[i];
        if (c == '\\' && i + 1 < literal.size()) {
            c = literal[++i];
            if (c == 'u' && i + 4 < literal.size() && isHexDigits(literal.substr(i + 1, 4))) {
                const unsigned long code = std::stoul(std::string(literal.substr(i + 1, 4)), nullptr, 16);
                c = code < 0x80 ? static_cast<char>(code) : '?';
                i += 4;
            }
        }
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

// Returns the end of the JSON value that starts at `at`.
std::size_t skipValue(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return at;
    if (text[at] == '"')
        return skipString(text, at);
    if (text[at] == '{' || text[at] == '[') {
        // Both bracket kinds share one counter: {"a":[1]} goes 1, 2, 1, 0 and ends at the last
        // brace. Strings are skipped whole, so brackets inside them do not count.
        int depth = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '"') {
                at = skipString(text, at);
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return at + 1;
            ++at;
        }
        return at;
    }
    // A number, true, false or null has no closing mark and ends at a blank, a comma or a closing
    // bracket.
    while (at < text.size() && !isBlank(text[at]) && text[at] != ',' && text[at] != '}' && text[at] != ']')
        ++at;
    return at;
}

} // namespace

bool JsonRedaction::isSecretKey(std::string_view key)
{
    return std::find(std::begin(kSecretKeys), std::end(kSecretKeys), key) != std::end(kSecretKeys);
}

std::string JsonRedaction::redact(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '"') {
            out += text[at++];
            continue;
        }
        const std::size_t end = skipString(text, at);
        // The text between the quotes: for "otp" at position 0, end is 5 and the length 5 - 0 - 2
        // = 3. A lone quote at the end of the text gives an empty literal.
        const std::string_view literal = text.substr(at + 1, end > at + 1 ? end - at - 2 : 0);
        const std::size_t colon = skipBlanks(text, end);
        out.append(text.substr(at, end - at));
        at = end;
        // Without a colon after it the string is a value, not a key, and has already been copied.
        if (colon >= text.size() || text[colon] != ':')
            continue;
        if (!isSecretKey(comparableKey(literal)))
            continue;
        const std::size_t value = skipBlanks(text, colon + 1);
        // Keeps the colon and the blanks around it: {"otp": 12} becomes {"otp": "[redacted]"}.
        out.append(text.substr(at, value - at));
        out += kReplacement;
        at = skipValue(text, value);
    }
    return out;
}
