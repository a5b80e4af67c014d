/*
 * Draws a laid-out text into one RGBA texture and can tell the size of that texture in advance.
 * Both entry points round the box up to whole pixels and add the margins from paddingFor(), so a
 * change to the rounding or to the empty check must be made in both. rasterize() blends the lines
 * onto a transparent canvas, derives any shadow from the finished canvas through shadowOf() and
 * puts the canvas back on top.
 */
#include "engine/assets/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

struct Padding {
    int left { 0 }, right { 0 }, top { 0 }, bottom { 0 };
};

// The shadow is a copy of the outlined text, so it reaches outline + blur, moved by the offset;
// the offset has y up, so a negative dy enlarges the bottom. With outline 2, blur 3 and offset (2,
// -2), left and top are max(2, 2 + 3 - 2) = 3, right and bottom 2 + 3 + 2 = 7.
Padding paddingFor(const TextStyle& style)
{
    const int outline = style.outline ? std::max(0, style.outlineWidth) : 0;
    Padding pad { outline, outline, outline, outline };
    if (!style.shadow)
        return pad;
    const int blur = std::max(0, style.shadowBlur);
    const int dx = static_cast<int>(std::lround(style.shadowOffset.x));
    const int dy = static_cast<int>(std::lround(style.shadowOffset.y));
    pad.left = std::max(pad.left, outline + blur - dx);
    pad.right = std::max(pad.right, outline + blur + dx);
    pad.top = std::max(pad.top, outline + blur + dy);
    pad.bottom = std::max(pad.bottom, outline + blur - dy);
    return pad;
}

// Separable box blur of the alpha channel, radius r, in place.
void blurAlpha(std::vector<float>& alpha, int width, int height, int r)
{
    if (r <= 0)
        return;
    std::vector<float> scratch(alpha.size());
    // Divides by the full window even at the borders, where fewer samples are summed, so pixels
    // outside the image count as transparent.
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    // `step` is the distance between samples of a line, `stride` the distance between lines. Rows
    // go into scratch and columns back into alpha, since a pass must not read values it has
    // already overwritten. With r = 1 a lone 1.0 becomes 1/3 in three pixels, then 1/9 in nine.
    const auto pass = [&](const std::vector<float>& from, std::vector<float>& to, int count, int length, int step,
                          int stride) {
        for (int line = 0; line < count; ++line) {
            const int base = line * stride;
            for (int i = 0; i < length; ++i) {
                float sum = 0;
                for (int k = std::max(0, i - r); k <= std::min(length - 1, i + r); ++k)
                    sum += from[base + k * step];
                to[base + i * step] = sum * scale;
            }
        }
    };
    pass(alpha, scratch, height, width, 1, width);
    pass(scratch, alpha, width, height, width, 1);
}

Image shadowOf(const Image& text, const TextStyle& style)
{
    const int width = text.getWidth();
    const int height = text.getHeight();
    std::vector<float> alpha(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = text.getPixels()[i * Image::kBytesPerPixel + 3] / 255.0f;
    blurAlpha(alpha, width, height, style.shadowBlur);
    std::vector<std::uint8_t> pixels(alpha.size() * Image::kBytesPerPixel);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        std::uint8_t* pixel = &pixels[i * Image::kBytesPerPixel];
        pixel[0] = style.shadowColour.r;
        pixel[1] = style.shadowColour.g;
        pixel[2] = style.shadowColour.b;
        // Full coverage gets the shadow colour's own alpha; coverage 0.5 with alpha 128 gives 64.
        pixel[3] = static_cast<std::uint8_t>(std::lround(alpha[i] * style.shadowColour.a));
    }
    return Image(width, height, std::move(pixels));
}

} // namespace

Size TextRasterizer::rasterSize(const TextLayout& layout, const TextStyle& style)
{
    const int boxWidth = static_cast<int>(std::ceil(layout.contentSize.width));
    const int boxHeight = static_cast<int>(std::ceil(layout.contentSize.height));
    if (layout.lines.empty() || boxWidth <= 0 || boxHeight <= 0)
        return {};
    const Padding pad = paddingFor(style);
    return Size(static_cast<float>(boxWidth + pad.left + pad.right), static_cast<float>(boxHeight + pad.top + pad.bottom));
}

TextRaster TextRasterizer::rasterize(const Font& font, const TextLayout& layout, const TextStyle& style,
    const std::string& name)
{
    TextRaster raster;
    const int boxWidth = static_cast<int>(std::ceil(layout.contentSize.width));
    const int boxHeight = static_cast<int>(std::ceil(layout.contentSize.height));
    if (layout.lines.empty() || boxWidth <= 0 || boxHeight <= 0)
        return raster;
    const Padding pad = paddingFor(style);
    const int outline = style.outline ? std::max(0, style.outlineWidth) : 0;

    // Text and outline first, on a canvas the size of the result; the shadow is
    // made from it and goes underneath.
    Image text = Image::transparent(boxWidth + pad.left + pad.right, boxHeight + pad.top + pad.bottom);
    for (const TextLayout::Line& line : layout.lines) {
        const int x = pad.left + static_cast<int>(std::lround(line.x));
        const int y = pad.top + static_cast<int>(std::lround(line.y));
        if (outline > 0)
            text.blendOver(font.renderOutline(line.text, style.outlineColour, outline), x - outline, y - outline);
        text.blendOver(font.renderLine(line.text, style.colour), x, y);
    }
    Image result;
    if (!style.shadow) {
        result = std::move(text);
    } else {
        // Shifted before blurring, so the blur spreads into the room the padding made.
        Image shifted = Image::transparent(text.getWidth(), text.getHeight());
        // Image rows go down while the offset has y up, hence the minus: (2, -2) moves the copy 2
        // right and 2 down.
        shifted.blendOver(text, static_cast<int>(std::lround(style.shadowOffset.x)),
            -static_cast<int>(std::lround(style.shadowOffset.y)));
        result = shadowOf(shifted, style);
        result.blendOver(text, 0, 0);
    }
    // Read before the call below, because the order in which its arguments are evaluated is not
    // fixed and takePixels() takes from the image.
    const int width = result.getWidth();
    const int height = result.getHeight();
    raster.texture = Texture::createWithRGBA(width, height, result.takePixels(), name);
    raster.boxOrigin = Vec2(static_cast<float>(pad.left), static_cast<float>(pad.top));
    raster.padLeft = pad.left;
    raster.padRight = pad.right;
    raster.padTop = pad.top;
    raster.padBottom = pad.bottom;
    return raster;
}

} // namespace eng
