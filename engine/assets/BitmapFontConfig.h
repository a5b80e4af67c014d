#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng {

// The contents of a text-format bitmap font (.fnt): "info", "common", "page",
// "char" and "kerning" lines of key=value pairs. Units are the font's pixels at
// its native size.
struct BitmapFontConfig {
    struct Glyph {
        Rect rect; // in the page image, origin top-left
        float xOffset { 0 };
        float yOffset { 0 }; // from the line's top
        float xAdvance { 0 };
        int page { 0 };
    };

    // "info size" (absolute: some tools write it negative); 0 when absent.
    float nativeSize { 0 };
    float lineHeight { 0 };
    float base { 0 };
    std::map<int, std::string> pages; // page id -> image file, relative to the .fnt
    std::unordered_map<char32_t, Glyph> glyphs;
    std::unordered_map<std::uint64_t, float> kernings; // kerningKey(first, second) -> amount

    static std::uint64_t kerningKey(char32_t first, char32_t second)
    {
        return (static_cast<std::uint64_t>(first) << 32) | second;
    }
    float getKerning(char32_t first, char32_t second) const;

    // Null unless the text holds a "common" line with a positive lineHeight.
    static std::optional<BitmapFontConfig> parse(const std::string& text);
};

} // namespace eng
