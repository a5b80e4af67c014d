#pragma once

#include "engine/assets/Font.h"
#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextLayoutOptions {
    // Wrap lines longer than this (0: no limit). Ignored when dimensions.width > 0,
    // which both wraps and fixes the width.
    float maxLineWidth { 0 };
    // A fixed box; a zero side is sized by the text.
    Size dimensions;
    TextHAlignment hAlignment { TextHAlignment::Left };
    TextVAlignment vAlignment { TextVAlignment::Top };
    // Distance between line tops (0: the font's line height).
    float lineHeight { 0 };
};

// Text broken into lines and placed in its box. Coordinates are pixels from the
// box's top-left, y down (the raster's orientation); a node flips them.
//
// Lines break at "\n" and, with a width limit, at the last space that keeps the
// line within the limit (the spaces at the break are dropped); a word longer
// than the limit is broken between characters. With a fixed height, text that does
// not fit overflows the box (vertical alignment still applies). Empty text has no
// lines and, without dimensions, an empty size.
struct TextLayout {
    struct Line {
        std::string text;
        float x { 0 };
        float y { 0 }; // top of the line
        float width { 0 };
    };

    std::vector<Line> lines;
    Size contentSize;
    float lineHeight { 0 };

    static TextLayout layout(const Font& font, const std::string& utf8, const TextLayoutOptions& options = {});
    // The lines placed again for other alignments of the same text, font, box and
    // line height: alignment moves lines, it never breaks them differently.
    void realign(const TextLayoutOptions& options);
};

} // namespace eng
