/*
 * Turns the file name of a missing image into a box colour and a caption. The colour comes from
 * hashing the whole name to a hue, with saturation and value fixed. The caption keeps only the
 * last path component, which is laid out in the fallback font and then either rasterised or just
 * measured. Nothing is stored here between calls.
 */
#include "engine/render/PlaceholderArt.h"

#include "engine/assets/FontCache.h"
#include "engine/assets/TextLayout.h"
#include "engine/assets/TextRasterizer.h"

#include <cmath>
#include <cstdint>

namespace eng {

namespace {

// Muted, mid-bright colours: light text with an outline stays readable on all.
constexpr float kSaturation = 0.45f;
constexpr float kValue = 0.62f;
constexpr int kCaptionOutline = 1;

std::uint32_t fnv1a(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    // Read as unsigned, bytes of 128 and above are not sign-extended, so the hash is the same
    // whether char is signed or not.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// Expects a hue of at least 0. Hue 120 with saturation 0.45 and value 0.62 gives c 0.279, x 0 and
// m 0.341, so case 2 returns (87, 158, 87).
Color3B fromHsv(float hueDegrees, float saturation, float value)
{
    const float c = value * saturation;
    const float h = hueDegrees / 60.0f;
    const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    const float m = value - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h) % 6) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    const auto channel = [m](float v) { return static_cast<uint8_t>(std::lround((v + m) * 255)); };
    return { channel(r), channel(g), channel(b) };
}

Font* captionFont(float pixelSize)
{
    return FontCache::getInstance().getTrueTypeFont(FontCache::fallbackFontPath(false), pixelSize);
}

TextStyle captionStyle()
{
    TextStyle style;
    style.colour = Color4B(245, 245, 245, 255);
    style.outline = true;
    style.outlineColour = Color4B(20, 20, 20, 255);
    style.outlineWidth = kCaptionOutline;
    return style;
}

} // namespace

namespace PlaceholderArt {

Color3B colorForName(const std::string& fileName)
{
    const float hue = static_cast<float>(fnv1a(fileName) % 360);
    return fromHsv(hue, kSaturation, kValue);
}

std::string captionForName(const std::string& fileName)
{
    // "ui/button.png" gives "button.png"; a name ending in a slash gives an empty caption, which
    // both callers below handle before touching the font.
    const auto slash = fileName.find_last_of('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

Texture* createCaption(const std::string& fileName, float pixelSize)
{
    const std::string caption = captionForName(fileName);
    if (caption.empty())
        return nullptr;
    Font* font = captionFont(pixelSize);
    return TextRasterizer::rasterize(*font, TextLayout::layout(*font, caption), captionStyle(), "placeholder:" + caption)
        .texture;
}

Size captionSize(const std::string& fileName, float pixelSize)
{
    const std::string caption = captionForName(fileName);
    if (caption.empty())
        return {};
    // Must use the same font, layout and style as createCaption, or the measured size no longer
    // matches the drawn caption.
    return TextRasterizer::rasterSize(TextLayout::layout(*captionFont(pixelSize), caption), captionStyle());
}

} // namespace PlaceholderArt

} // namespace eng
