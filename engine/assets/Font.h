#pragma once

#include "engine/assets/Image.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>
#include <string_view>

namespace eng {

// A font at one size, as text layout and rasterising see it: advances per
// character, a line height, and one line drawn into an image. FontCache makes
// them; a font whose file is missing is served by the fallback TTF and says so
// (isFallback) while keeping the name the game asked for.
class Font : public Ref {
public:
    enum class Kind { TrueType, Bitmap };

    Kind getKind() const { return m_kind; }
    // The name the game asked for ("Evogria.ttf", "arial.fnt").
    const std::string& getFileName() const { return m_fileName; }
    // The file that actually serves the text (empty for the last-resort box font).
    const std::string& getPath() const { return m_path; }
    bool isFallback() const { return m_fallback; }
    float getSize() const { return m_size; }
    bool isBold() const { return m_bold; }

    // Distance from one line's top to the next line's top.
    virtual float getLineHeight() const = 0;
    // How far the pen moves for `c` drawn after `previous` (0 at a line's start),
    // kerning included.
    virtual float getAdvance(char32_t c, char32_t previous) const = 0;
    // Sum of the advances of a single line (no line breaks inside).
    float measure(std::string_view utf8) const;

    // One line in `colour`, the pen starting at the left edge and the line's top at
    // the top row; about measure() wide (glyph overhangs may add a pixel or two).
    // Empty for empty text.
    virtual Image renderLine(const std::string& utf8, Color4B colour) const = 0;
    // The line's outline of `width` pixels in `colour`: 2 x width larger in each
    // direction, the glyphs shifted right and down by `width`. The default grows
    // the alpha of renderLine by `width` (a square kernel); TTF fonts draw it with
    // FreeType's stroker.
    virtual Image renderOutline(const std::string& utf8, Color4B colour, int width) const;

protected:
    Font(Kind kind, std::string fileName, std::string path, float size, bool bold, bool fallback);

private:
    Kind m_kind;
    std::string m_fileName;
    std::string m_path;
    float m_size { 0 };
    bool m_bold { false };
    bool m_fallback { false };
};

} // namespace eng
