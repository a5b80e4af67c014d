#include "game/server/JsonRedaction.h"

#include "engine/base/LogText.h"

#include <algorithm>
#include <cctype>

namespace {

// A key is hidden when its name, in lower case and without separators, holds one
// of these: "authToken", "refresh_token", "api_key" and "otpCode" are caught too.
const std::string_view kSecretParts[] = { "token", "password", "passwd", "authorization", "apikey", "otp",
                                          "secret" };
// Personal data: an e-mail address is never logged, whatever the key.
const std::string_view kPersonalParts[] = { "mail" };
constexpr std::string_view kEmailReplacement = "[email]";

bool isEmailLocal(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("._%+-").find(c) != std::string_view::npos;
}

bool isEmailDomain(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// Replaces every "x@y.z" in the text, inside JSON strings or not, so that a
// reply that is not JSON, or an address inside a message, is covered as well.
std::string withoutEmails(std::string text)
{
    std::size_t at = text.find('@');
    while (at != std::string::npos) {
        std::size_t start = at;
        while (start > 0 && isEmailLocal(text[start - 1]))
            --start;
        std::size_t end = at + 1;
        while (end < text.size() && isEmailDomain(text[end]))
            ++end;
        while (end > at + 1 && (text[end - 1] == '.' || text[end - 1] == '-'))
            --end;
        const std::string_view domain(text.data() + at + 1, end - at - 1);
        const std::size_t dot = domain.find('.');
        if (start < at && dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size()) {
            text.replace(start, end - start, kEmailReplacement);
            at = text.find('@', start + kEmailReplacement.size());
        } else {
            at = text.find('@', at + 1);
        }
    }
    return text;
}

bool holdsAny(std::string_view key, const std::string_view* begin, const std::string_view* end)
{
    return std::any_of(begin, end, [&](std::string_view part) { return key.find(part) != std::string_view::npos; });
}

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

// The key as compared: lower case, simple escapes resolved and separators
// dropped, so "Token", "tok\u0065n" and "api_key" are caught as well.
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
        if (std::isalnum(static_cast<unsigned char>(c)))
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
    const std::string name = comparableKey(key);
    return holdsAny(name, std::begin(kSecretParts), std::end(kSecretParts))
        || holdsAny(name, std::begin(kPersonalParts), std::end(kPersonalParts));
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
        const std::string_view literal = text.substr(at + 1, end > at + 1 ? end - at - 2 : 0);
        const std::size_t colon = skipBlanks(text, end);
        out.append(text.substr(at, end - at));
        at = end;
        if (colon >= text.size() || text[colon] != ':')
            continue;
        if (!isSecretKey(literal))
            continue;
        const std::size_t value = skipBlanks(text, colon + 1);
        out.append(text.substr(at, value - at));
        out += kReplacement;
        at = skipValue(text, value);
    }
    return withoutEmails(std::move(out));
}

std::string JsonRedaction::forLog(std::string_view text)
{
    // Redacted whole first: a cut prefix could end inside a value that the
    // redactor, seeing no closing quote, would then pass through.
    return eng::LogText::bounded(redact(text));
}
