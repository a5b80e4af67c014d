/*
 * Turns the text of a .fnt into a BitmapFontConfig. parse goes line by line, splits off the tag,
 * finds its reader in kReaders and hands it the key=value pairs that fieldsOf extracts. The
 * readers convert values through number, integer and character, which give 0 for an absent key, so
 * incomplete lines are accepted and parse rejects only a text without a positive lineHeight.
 */
#include "engine/assets/BitmapFontConfig.h"

#include "engine/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string_view>

namespace eng {

namespace {

using Fields = std::unordered_map<std::string, std::string>;

// `tag key=value key="quoted value" ...`
Fields fieldsOf(std::string_view line, std::size_t from)
{
    // From " id=65 x=10" this collects id as "65" and x as "10". A repeated key keeps its last
    // value.
    Fields fields;
    std::size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            ++i;
        // A word without '=' is dropped. The index then rests on a blank or the end, so the outer
        // loop still moves on.
        if (i >= line.size() || line[i] != '=')
            continue;
        const std::string key(line.substr(keyStart, i - keyStart));
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            // A quoted value may hold blanks; without a closing quote it runs to the end of the
            // line. The index can then land one past the end, which the loop conditions allow for.
            const std::size_t end = close == std::string_view::npos ? line.size() : close;
            value = std::string(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const std::size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            value = std::string(line.substr(valueStart, i - valueStart));
        }
        fields[key] = value;
    }
    return fields;
}

float number(const Fields& fields, const char* key)
{
    const auto found = fields.find(key);
    return found == fields.end() ? 0.0f : std::strtof(found->second.c_str(), nullptr);
}

int integer(const Fields& fields, const char* key)
{
    // The value passes through a float, which holds whole numbers exactly up to 16777216, enough
    // for every Unicode code point (at most 1114111).
    return truncatedInt(number(fields, key)).value_or(0);
}

// A negative id names no character.
char32_t character(const Fields& fields, const char* key)
{
    return static_cast<char32_t>(std::max(0, integer(fields, key)));
}

void readInfo(BitmapFontConfig& config, const Fields& f)
{
    config.nativeSize = std::fabs(number(f, "size"));
}

void readCommon(BitmapFontConfig& config, const Fields& f)
{
    config.lineHeight = number(f, "lineHeight");
    config.base = number(f, "base");
}

void readPage(BitmapFontConfig& config, const Fields& f)
{
    // A page line without a file adds no entry, and drawGlyph skips glyphs that refer to a page it
    // cannot find.
    if (const auto file = f.find("file"); file != f.end())
        config.pages[integer(f, "id")] = file->second;
}

void readChar(BitmapFontConfig& config, const Fields& f)
{
    BitmapFontConfig::Glyph glyph;
    glyph.rect = Rect(number(f, "x"), number(f, "y"), number(f, "width"), number(f, "height"));
    glyph.xOffset = number(f, "xoffset");
    glyph.yOffset = number(f, "yoffset");
    glyph.xAdvance = number(f, "xadvance");
    glyph.page = integer(f, "page");
    config.glyphs[character(f, "id")] = glyph;
}

void readKerning(BitmapFontConfig& config, const Fields& f)
{
    const char32_t first = character(f, "first");
    const char32_t second = character(f, "second");
    // The key keeps the order of the pair: 65 then 86 is a different entry from 86 then 65.
    config.kernings[BitmapFontConfig::kerningKey(first, second)] = number(f, "amount");
}

using LineReader = void (*)(BitmapFontConfig&, const Fields&);
// Tags must match in full, so a "chars" line does not reach readChar; lines with an unlisted tag
// are ignored. The string_view keys point at literals, which live as long as the program.
const std::unordered_map<std::string_view, LineReader> kReaders {
    { "info", readInfo },
    { "common", readCommon },
    { "page", readPage },
    { "char", readChar },
    { "kerning", readKerning },
};

} // namespace

float BitmapFontConfig::getKerning(char32_t first, char32_t second) const
{
    const auto found = kernings.find(kerningKey(first, second));
    return found == kernings.end() ? 0.0f : found->second;
}

std::optional<BitmapFontConfig> BitmapFontConfig::parse(const std::string& text)
{
    BitmapFontConfig config;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline leaves the '\r' of a CRLF line ending in place, and it would otherwise become
        // part of a last unquoted value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tagEnd = line.find_first_of(" \t");
        const std::string_view tag = std::string_view(line).substr(0, tagEnd);
        // A line that is only a tag is read from its end and yields no fields. An indented line
        // has an empty tag, so no reader matches it.
        if (const auto reader = kReaders.find(tag); reader != kReaders.end())
            reader->second(config, fieldsOf(line, tagEnd == std::string::npos ? line.size() : tagEnd));
    }
    // lineHeight starts at 0, so this also catches a missing "common" line. nativeSize may stay 0;
    // BitmapFont then uses a scale of 1.
    if (config.lineHeight <= 0)
        return std::nullopt;
    return config;
}

} // namespace eng
