#pragma once

#include "engine/assets/Font.h"
#include "engine/assets/TextLayout.h"
#include "engine/assets/Texture.h"
#include "engine/base/Geometry.h"

namespace eng {

struct TextStyle {
    Color4B colour { Color4B::WHITE };
    bool outline { false };
    Color4B outlineColour { Color4B::BLACK };
    int outlineWidth { 0 };
    bool shadow { false };
    Color4B shadowColour { 0, 0, 0, 128 };
    // In node space: x right, y up (a shadow below-right is (2, -2)).
    Vec2 shadowOffset { 2, -2 };
    // Box-blur radius in pixels (0: a sharp shadow).
    int shadowBlur { 0 };
};

// What a rasterised layout is: the texture, and where the layout's box lies in
// it. Outline and shadow make the texture larger than the box by their reach;
// a label keeps its content size and draws the texture with the box over its
// content rectangle.
struct TextRaster {
    Texture* texture { nullptr }; // autoreleased; null for empty text
    // Top-left of the layout box inside the texture, pixels, y down.
    Vec2 boxOrigin;
    // Pixels the texture reaches beyond the box on each side.
    int padLeft { 0 }, padRight { 0 }, padTop { 0 }, padBottom { 0 };
};

// Draws a layout (TTF_RenderUTF8_Blended per line for TTF fonts) so the headless
// and the desktop builds share one text implementation: shadow below, then the
// outline, then the text.
class TextRasterizer {
public:
    static TextRaster rasterize(const Font& font, const TextLayout& layout, const TextStyle& style,
        const std::string& name = {});
    // The pixel size rasterize() gives the layout, found without drawing it (0 x 0
    // when it gives no texture).
    static Size rasterSize(const TextLayout& layout, const TextStyle& style);
};

} // namespace eng
