/*
 * Holds what fonts share: their identity, the width of a line and a default outline. measure and
 * renderOutline are built on the virtual getAdvance and renderLine, so a subclass that supplies
 * those two gets both.
 */
#include "engine/assets/Font.h"

#include "engine/assets/Utf8.h"

#include <algorithm>

namespace eng {

Font::Font(Kind kind, std::string fileName, std::string path, float size, bool bold, bool fallback)
    : m_kind(kind)
    , m_fileName(std::move(fileName))
    , m_path(std::move(path))
    , m_size(size)
    , m_bold(bold)
    , m_fallback(fallback)
{
}

float Font::measure(std::string_view text) const
{
    float width = 0;
    char32_t previous = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const utf8::Decoded decoded = utf8::decodeAt(text, offset);
        width += getAdvance(decoded.codepoint, previous);
        // Each character is passed on as the next one's predecessor, so kerning counts towards the
        // width.
        previous = decoded.codepoint;
        offset += decoded.length;
    }
    return width;
}

Image Font::renderOutline(const std::string& text, Color4B colour, int width) const
{
    // Drawn in white so that the line's alpha is not already scaled by the outline colour's alpha,
    // which is applied once at the end.
    const Image line = renderLine(text, Color4B::WHITE);
    if (line.isEmpty() || width <= 0)
        return line;
    const int w = line.getWidth();
    const int h = line.getHeight();
    const int outW = w + 2 * width;
    const int outH = h + 2 * width;
    // Alpha of the grown glyphs: the maximum over a (2 width + 1) square around
    // each pixel, done as two one-dimensional passes.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(outW) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < outW; ++x) {
            std::uint8_t best = 0;
            // Output column x lies over source column x - width, so the window runs from x - 2 *
            // width to x. With width 2, output column 5 lies over source column 3 and scans 1 to
            // 5, clamped to the line.
            for (int sx = std::max(0, x - 2 * width); sx <= std::min(w - 1, x); ++sx)
                best = std::max(best, line.getPixels()[(static_cast<std::size_t>(y) * w + sx) * Image::kBytesPerPixel + 3]);
            rows[static_cast<std::size_t>(y) * outW + x] = best;
        }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(outW) * outH * Image::kBytesPerPixel, 0);
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            std::uint8_t best = 0;
            // The same window runs down the columns of the first pass; the maximum of the row
            // maxima is the maximum of the whole square.
            for (int sy = std::max(0, y - 2 * width); sy <= std::min(h - 1, y); ++sy)
                best = std::max(best, rows[static_cast<std::size_t>(sy) * outW + x]);
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * outW + x) * Image::kBytesPerPixel];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            pixel[3] = static_cast<std::uint8_t>(best * colour.a / 255);
        }
    return Image(outW, outH, std::move(pixels));
}

} // namespace eng
