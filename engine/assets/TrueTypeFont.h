#pragma once

#include "engine/assets/Font.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace eng {

// A TTF/OTF file at one point size through SDL2_ttf (FreeType). Bold uses the
// file's synthetic bold unless the file is itself a bold face.
class TrueTypeFont : public Font {
public:
    // The whole font file, shared by every size and face opened from it.
    using FileBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // Null when the bytes (the file at `path`) do not open as a font. FreeType
    // reads glyphs from the bytes as it needs them: from a file, each glyph it
    // loads costs seeks and reads.
    static TrueTypeFont* create(const std::string& fileName, const std::string& path, FileBytes bytes, float size,
        bool bold, bool fallback, bool syntheticBold);

    float getLineHeight() const override { return m_lineHeight; }
    float getAdvance(char32_t c, char32_t previous) const override;
    Image renderLine(const std::string& utf8, Color4B colour) const override;
    Image renderOutline(const std::string& utf8, Color4B colour, int width) const override;

protected:
    using Font::Font;

private:
    struct Closer {
        void operator()(_TTF_Font* font) const;
    };
    using Handle = std::unique_ptr<_TTF_Font, Closer>;

    Handle open(int outline) const;

    // Outlives the faces opened from it (declared first, destroyed last).
    FileBytes m_bytes;
    int m_pointSize { 0 };
    int m_style { 0 };
    float m_lineHeight { 0 };
    Handle m_font;
    // Outlined faces by outline width, opened on first use.
    mutable std::map<int, Handle> m_outlined;
    mutable std::unordered_map<char32_t, float> m_advances;
    // Kerning by (previous << 32 | next); FreeType's lookup costs more than the map.
    mutable std::unordered_map<std::uint64_t, float> m_kernings;
};

} // namespace eng
