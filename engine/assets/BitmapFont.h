#pragma once

#include "engine/assets/BitmapFontConfig.h"
#include "engine/assets/Font.h"

#include <memory>
#include <vector>

namespace eng {

// A parsed .fnt drawn from its page images at a size: everything is scaled by
// size / the font's native size (1 when either is unknown). A character the font
// lacks is drawn as its '?' when it has one, else skipped. A missing page image
// leaves its glyphs blank but keeps their advances, so layouts do not change.
class BitmapFont : public Font {
public:
    struct Pages {
        BitmapFontConfig config;
        std::map<int, Image> images;
    };

    static BitmapFont* create(const std::string& fileName, const std::string& path, std::shared_ptr<const Pages> pages,
        float size);

    float getLineHeight() const override { return m_pages->config.lineHeight * m_scale; }
    float getAdvance(char32_t c, char32_t previous) const override;
    Image renderLine(const std::string& utf8, Color4B colour) const override;
    float getScale() const { return m_scale; }
    const BitmapFontConfig& getConfig() const { return m_pages->config; }

protected:
    using Font::Font;

private:
    const BitmapFontConfig::Glyph* glyphFor(char32_t c) const;
    void drawGlyph(Image& target, const BitmapFontConfig::Glyph& glyph, float penX, Color4B colour) const;

    std::shared_ptr<const Pages> m_pages;
    float m_scale { 1 };
};

} // namespace eng
