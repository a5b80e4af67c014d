/*
 * Measures and draws text from the page images of a parsed .fnt, which fonts of several sizes can
 * share through m_pages. Layout (getAdvance) and drawing (renderLine) both use glyphFor, the
 * kerning table and m_scale. renderLine sizes its image with measure, then moves a pen along the
 * characters while drawGlyph scales, tints and blends each glyph.
 */
#include "engine/assets/BitmapFont.h"

#include "engine/assets/Utf8.h"

#include <cmath>

namespace eng {

namespace {
constexpr char32_t kMissingGlyph = U'?';
}

BitmapFont* BitmapFont::create(const std::string& fileName, const std::string& path,
    std::shared_ptr<const Pages> pages, float size)
{
    // FontCache::loadPages gives null for a .fnt it cannot parse; passing the null on makes
    // FontCache choose a fallback font.
    if (!pages)
        return nullptr;
    const float native = pages->config.nativeSize;
    const float fontSize = size > 0 ? size : native;
    auto* font = new BitmapFont(Kind::Bitmap, fileName, path, fontSize, false, false);
    font->m_pages = std::move(pages);
    // Size 48 on a font of native size 32 gives 1.5; size 0 gives the native size and a scale of
    // 1.
    font->m_scale = size > 0 && native > 0 ? size / native : 1.0f;
    font->autorelease();
    return font;
}

// The result points into the shared pages, so it is valid only while they are alive.
const BitmapFontConfig::Glyph* BitmapFont::glyphFor(char32_t c) const
{
    const auto& glyphs = m_pages->config.glyphs;
    auto found = glyphs.find(c);
    if (found == glyphs.end())
        found = glyphs.find(kMissingGlyph);
    return found == glyphs.end() ? nullptr : &found->second;
}

float BitmapFont::getAdvance(char32_t c, char32_t previous) const
{
    const BitmapFontConfig::Glyph* glyph = glyphFor(c);
    if (!glyph)
        return 0;
    // Kerning is looked up for the character asked for, even when '?' stands in for its glyph. A
    // previous of 0 marks the start of a line, which has no pair.
    const float kerning = previous ? m_pages->config.getKerning(previous, c) : 0;
    return (glyph->xAdvance + kerning) * m_scale;
}

Image BitmapFont::renderLine(const std::string& text, Color4B colour) const
{
    const int width = static_cast<int>(std::ceil(measure(text)));
    const int height = static_cast<int>(std::ceil(getLineHeight()));
    Image line = Image::transparent(width, height);
    if (line.isEmpty())
        return line;
    float pen = 0;
    char32_t previous = 0;
    for (char32_t c : utf8::decode(text)) {
        pen += previous ? m_pages->config.getKerning(previous, c) * m_scale : 0;
        if (const BitmapFontConfig::Glyph* glyph = glyphFor(c)) {
            drawGlyph(line, *glyph, pen, colour);
            pen += glyph->xAdvance * m_scale;
        }
        previous = c;
    }
    return line;
}

// Nearest-neighbour scaling, the glyph's pixels multiplied by the colour.
void BitmapFont::drawGlyph(Image& target, const BitmapFontConfig::Glyph& glyph, float penX, Color4B colour) const
{
    const auto page = m_pages->images.find(glyph.page);
    if (page == m_pages->images.end() || page->second.isEmpty())
        return;
    const Image& source = page->second;
    const int width = static_cast<int>(std::lround(glyph.rect.size.width * m_scale));
    const int height = static_cast<int>(std::lround(glyph.rect.size.height * m_scale));
    // A glyph without area, such as a typical space, draws nothing, yet renderLine still moves the
    // pen by its advance.
    if (width <= 0 || height <= 0)
        return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * Image::kBytesPerPixel, 0);
    for (int y = 0; y < height; ++y) {
        // Dividing by the scale maps a target row back to the page: at scale 2, rows 0 and 1 both
        // read glyph row 0; at 0.5, row 1 reads glyph row 2.
        const int sy = static_cast<int>(glyph.rect.origin.y) + std::min(static_cast<int>(y / m_scale), static_cast<int>(glyph.rect.size.height) - 1);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(glyph.rect.origin.x) + std::min(static_cast<int>(x / m_scale), static_cast<int>(glyph.rect.size.width) - 1);
            // Pixels that fall outside the page stay transparent, because the buffer starts
            // zeroed.
            if (sx < 0 || sy < 0 || sx >= source.getWidth() || sy >= source.getHeight())
                continue;
            const std::uint8_t* from = &source.getPixels()[(static_cast<std::size_t>(sy) * source.getWidth() + sx) * Image::kBytesPerPixel];
            std::uint8_t* to = &pixels[(static_cast<std::size_t>(y) * width + x) * Image::kBytesPerPixel];
            // A channel of 200 tinted by 128 becomes 200 * 128 / 255 = 100; white leaves the pixel
            // as it is.
            to[0] = static_cast<std::uint8_t>(from[0] * colour.r / 255);
            to[1] = static_cast<std::uint8_t>(from[1] * colour.g / 255);
            to[2] = static_cast<std::uint8_t>(from[2] * colour.b / 255);
            to[3] = static_cast<std::uint8_t>(from[3] * colour.a / 255);
        }
    }
    target.blendOver(Image(width, height, std::move(pixels)),
        static_cast<int>(std::lround(penX + glyph.xOffset * m_scale)), static_cast<int>(std::lround(glyph.yOffset * m_scale)));
}

} // namespace eng
