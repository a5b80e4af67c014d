/*
 * Measures and draws text through SDL_ttf faces opened over one shared block of font bytes.
 * create() stores the bytes, size and style before it calls open(), which reads them. Advances,
 * kerning and outlined faces are cached on first use inside const methods without a lock, so calls
 * on one font must not overlap.
 */
#include "engine/assets/TrueTypeFont.h"

#include "engine/base/Log.h"

#include <SDL_ttf.h>

#include <cmath>

namespace eng {

namespace {

bool ensureTtfReady()
{
    // Evaluated once: a failed start of SDL_ttf is remembered and not tried again.
    static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

Image renderWith(TTF_Font* font, const std::string& text, Color4B colour)
{
    // The font is null when an outlined face did not open; like empty text, that gives an empty
    // image.
    if (!font || text.empty())
        return {};
    const SDL_Color sdlColour { colour.r, colour.g, colour.b, colour.a };
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(TTF_RenderUTF8_Blended(font, text.c_str(), sdlColour));
    Image image;
    if (surface)
        image.initWithSurface(surface.get());
    return image;
}

} // namespace

void TrueTypeFont::Closer::operator()(_TTF_Font* font) const
{
    TTF_CloseFont(font);
}

TrueTypeFont* TrueTypeFont::create(const std::string& fileName, const std::string& path, FileBytes bytes, float size,
    bool bold, bool fallback, bool syntheticBold)
{
    if (!ensureTtfReady() || !bytes || bytes->empty())
        return nullptr;
    auto* font = new TrueTypeFont(Kind::TrueType, fileName, path, size, bold, fallback);
    font->m_bytes = std::move(bytes);
    // A size of 12.5 becomes 13, and 0.3, which rounds to 0, is raised to 1.
    font->m_pointSize = std::max(1, static_cast<int>(std::lround(size)));
    font->m_style = bold && syntheticBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    font->m_font = font->open(0);
    if (!font->m_font) {
        platformLog(LogLevel::Warn, "assets", "cannot open font %s: %s", path.c_str(), TTF_GetError());
        font->release();
        return nullptr;
    }
    font->m_lineHeight = static_cast<float>(TTF_FontLineSkip(font->m_font.get()));
    font->autorelease();
    return font;
}

TrueTypeFont::Handle TrueTypeFont::open(int outline) const
{
    SDL_RWops* stream = SDL_RWFromConstMem(m_bytes->data(), static_cast<int>(m_bytes->size()));
    // The stream reads m_bytes in place. The 1 hands it to SDL_ttf, which closes it with the face
    // or when opening fails.
    Handle handle(stream ? TTF_OpenFontRW(stream, 1, m_pointSize) : nullptr);
    if (handle) {
        TTF_SetFontStyle(handle.get(), m_style);
        TTF_SetFontOutline(handle.get(), outline);
    }
    return handle;
}

float TrueTypeFont::getAdvance(char32_t c, char32_t previous) const
{
    auto cached = m_advances.find(c);
    if (cached == m_advances.end()) {
        int advance = 0;
        // A failed lookup counts as advance 0 and is cached like any other.
        if (TTF_GlyphMetrics32(m_font.get(), c, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
            advance = 0;
        cached = m_advances.emplace(c, static_cast<float>(advance)).first;
    }
    if (!previous)
        return cached->second;
    // 'A' (0x41) before 'V' (0x56) gives 0x0000004100000056; "VA" has its own key, as its kerning
    // may differ.
    const std::uint64_t pair = (static_cast<std::uint64_t>(previous) << 32) | c;
    auto kerning = m_kernings.find(pair);
    if (kerning == m_kernings.end())
        kerning = m_kernings.emplace(pair, static_cast<float>(TTF_GetFontKerningSizeGlyphs32(m_font.get(), previous, c))).first;
    return cached->second + kerning->second;
}

Image TrueTypeFont::renderLine(const std::string& text, Color4B colour) const
{
    return renderWith(m_font.get(), text, colour);
}

Image TrueTypeFont::renderOutline(const std::string& text, Color4B colour, int width) const
{
    if (width <= 0)
        return renderLine(text, colour);
    auto outlined = m_outlined.find(width);
    // The outline is a setting of the whole face, so each width gets its own and m_font stays
    // plain for measuring. A null handle is stored too, so a failed open is not repeated.
    if (outlined == m_outlined.end())
        outlined = m_outlined.emplace(width, open(width)).first;
    return renderWith(outlined->second.get(), text, colour);
}

} // namespace eng
