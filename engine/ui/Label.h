#pragma once

#include "engine/assets/Font.h"
#include "engine/assets/TextLayout.h"
#include "engine/assets/TextRasterizer.h"
#include "engine/assets/Texture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <string>

namespace eng {

// A node that shows text in a TrueType or a bitmap font. The text is laid out
// as soon as anything that changes its shape is set, so the content size is
// always the laid-out size (or the fixed dimensions) and layout code can read it
// at once; the pixels are made only when the label is first drawn after a change.
//
// The text colour is baked into the pixels; the node's colour tints them on top
// (a bitmap-font label is usually white text tinted by the node colour). Outline
// and shadow grow the pixels beyond the content rectangle, never the content
// size. Anchored at its centre.
class Label : public Node {
public:
    enum class Kind { TrueType, Bitmap };

    // A TrueType label in the system font (the fallback face), size 12. An empty
    // font file name always means the system font.
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
        Size dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
        TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text,
        TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0);

    bool init() override;

    Kind getKind() const { return m_kind; }
    const std::string& getString() const { return m_text; }
    void setString(const std::string& text);

    // Either kind by name: a ".fnt" file is a bitmap font at `size` (its bitmap-font
    // size), anything else a TrueType font.
    void setFont(const std::string& fontFile, float size);
    static bool isBitmapFontName(const std::string& fontFile);
    // TrueType font file and size; switches a bitmap label to TrueType.
    void setTTFFont(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return m_fontFile; }
    void setFontFile(const std::string& fontFile);
    float getFontSize() const { return m_fontSize; }
    void setFontSize(float size);
    // Bitmap font file; switches a TrueType label to bitmap.
    void setBMFontFile(const std::string& fontFile);
    // Size of a bitmap-font label (0: the font's own size).
    float getBMFontSize() const { return m_bmFontSize; }
    void setBMFontSize(float size);

    Color4B getTextColor() const { return m_style.colour; }
    void setTextColor(Color4B color);

    void enableOutline(Color4B color, int width = 1);
    bool isOutlineEnabled() const { return m_style.outline; }
    Color4B getOutlineColor() const { return m_style.outlineColour; }
    int getOutlineSize() const { return m_style.outline ? m_style.outlineWidth : 0; }
    // Offset in node space (x right, y up); blur radius in pixels.
    void enableShadow(Color4B color = { 0, 0, 0, 128 }, Vec2 offset = { 2, -2 }, int blurRadius = 0);
    bool isShadowEnabled() const { return m_style.shadow; }
    Color4B getShadowColor() const { return m_style.shadowColour; }
    Vec2 getShadowOffset() const { return m_style.shadowOffset; }
    int getShadowBlurRadius() const { return m_style.shadowBlur; }
    // The bold face of a TrueType font (the bold fallback face when the font is missing).
    void enableBold();
    bool isBold() const { return m_bold; }
    // Outline, shadow and bold off.
    void disableEffect();

    // A fixed box: wraps at its width; a zero side is sized by the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_options.dimensions; }
    void setWidth(float width) { setDimensions(width, m_options.dimensions.height); }
    void setHeight(float height) { setDimensions(m_options.dimensions.width, height); }
    // Wraps longer lines without fixing the width (0: no limit).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_options.maxLineWidth; }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return m_options.hAlignment; }
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, m_options.vAlignment); }
    TextVAlignment getVerticalAlignment() const { return m_options.vAlignment; }
    void setVerticalAlignment(TextVAlignment alignment) { setAlignment(m_options.hAlignment, alignment); }
    // Distance between line tops (0: the font's).
    void setLineHeight(float height);
    float getLineHeight() const { return m_layout.lineHeight; }

    const TextLayout& getLayout() const { return m_layout; }
    int getStringNumLines() const { return static_cast<int>(m_layout.lines.size()); }
    // The font serving the text (the fallback when the named file is missing).
    Font* getFont() const { return m_font; }
    // The pixels as they are drawn, made now if needed; the texture is null for empty text.
    const TextRaster& getRaster();

    void draw(Renderer& renderer, const DrawCommand& command) override;

protected:
    Label() = default;

private:
    // The text rasterised at the size it is shown (a scaled-down texture loses
    // its thin strokes), kept while the shown size stays; the content size, which
    // layouts read, stays the one at the nominal size.
    struct ShownRaster {
        int pixelSize { 0 };
        float scale { 1 };
        TextRaster raster;
        RefPtr<Texture> texture;
    };

    // `textChanged`: the text or the layout's options were set without laying out.
    void refreshFont(bool textChanged = false);
    void relayout();
    // The pixels made again at the next draw.
    void forgetRasters();
    float nominalPixelSize() const;
    // The raster for a label shown `shown` times its nominal size, and the scale it was made at.
    const TextRaster& rasterShownAt(float shown, float& madeAt);

    Kind m_kind { Kind::TrueType };
    std::string m_text;
    std::string m_fontFile;
    float m_fontSize { 12 };
    float m_bmFontSize { 0 };
    bool m_bold { false };
    TextStyle m_style;
    TextLayoutOptions m_options;
    RefPtr<Font> m_font;
    TextLayout m_layout;
    TextRaster m_raster;
    RefPtr<Texture> m_rasterTexture;
    bool m_rasterDirty { true };
    ShownRaster m_shown;
};

} // namespace eng
