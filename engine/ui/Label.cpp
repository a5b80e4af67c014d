/*
 * Takes text through three stages, font, layout and pixels, and redoes only those a change
 * affects. Font setters go to refreshFont, shape setters to relayout, and colour or effect setters
 * to forgetRasters; each stage leads into the next. Layout is done inside the setter, so the
 * content size is current on return, while pixels wait for draw or getRaster. When drawing, the
 * label works out its scale on screen, takes a raster made for about that size from rasterShownAt,
 * and converts its measurements back to the label's own units.
 */
#include "engine/ui/Label.h"

#include "engine/assets/FontCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/ui/TextureQuad.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace eng {

namespace {

// Text shown smaller than this many pixels is not worth a raster of its own.
constexpr int kSmallestShownPixelSize = 4;

} // namespace

Label* Label::create()
{
    auto* label = new Label();
    return autoreleaseIfInitialized(label, label->init());
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
    TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    Label* label = create();
    if (!label)
        return nullptr;
    label->m_text = text;
    label->m_fontFile = fontFile;
    label->m_fontSize = fontSize;
    label->m_options.dimensions = dimensions;
    label->m_options.hAlignment = hAlignment;
    label->m_options.vAlignment = vAlignment;
    // The flag is needed because create() has already laid out an empty label: if the cache
    // returns the same font for these settings, refreshFont would otherwise keep that layout and
    // the new text would have no size.
    label->refreshFont(true);
    return label;
}

Label* Label::createWithBMFont(const std::string& fontFile, const std::string& text, TextHAlignment hAlignment,
    float maxLineWidth)
{
    Label* label = create();
    if (!label)
        return nullptr;
    label->m_kind = Kind::Bitmap;
    label->m_text = text;
    label->m_fontFile = fontFile;
    label->m_options.hAlignment = hAlignment;
    label->m_options.maxLineWidth = maxLineWidth;
    label->refreshFont(true);
    return label;
}

bool Label::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint({ 0.5f, 0.5f });
    refreshFont();
    return true;
}

void Label::setString(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    relayout();
}

bool Label::isBitmapFontName(const std::string& fontFile)
{
    constexpr std::string_view kSuffix = ".fnt";
    // The length test comes first because compare throws when the start lies past the end, as the
    // wrapped subtraction would for a short name. The match is case-sensitive: "a.FNT" counts as
    // TrueType.
    return fontFile.size() >= kSuffix.size()
        && fontFile.compare(fontFile.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

void Label::setFont(const std::string& fontFile, float size)
{
    if (isBitmapFontName(fontFile)) {
        m_kind = Kind::Bitmap;
        m_fontFile = fontFile;
        m_bmFontSize = size;
        refreshFont();
    } else {
        setTTFFont(fontFile, size);
    }
}

void Label::setTTFFont(const std::string& fontFile, float fontSize)
{
    m_kind = Kind::TrueType;
    m_fontFile = fontFile;
    m_fontSize = fontSize;
    refreshFont();
}

void Label::setFontFile(const std::string& fontFile)
{
    m_fontFile = fontFile;
    refreshFont();
}

void Label::setFontSize(float size)
{
    // Each kind keeps its own size. On a bitmap label this one is stored but has no effect until
    // the label becomes TrueType.
    m_fontSize = size;
    refreshFont();
}

void Label::setBMFontFile(const std::string& fontFile)
{
    m_kind = Kind::Bitmap;
    m_fontFile = fontFile;
    refreshFont();
}

void Label::setBMFontSize(float size)
{
    m_bmFontSize = size;
    refreshFont();
}

void Label::setTextColor(Color4B color)
{
    m_style.colour = color;
    forgetRasters();
}

void Label::enableOutline(Color4B color, int width)
{
    m_style.outline = width > 0;
    m_style.outlineColour = color;
    m_style.outlineWidth = width;
    forgetRasters();
}

void Label::enableShadow(Color4B color, Vec2 offset, int blurRadius)
{
    m_style.shadow = true;
    m_style.shadowColour = color;
    m_style.shadowOffset = offset;
    m_style.shadowBlur = blurRadius;
    forgetRasters();
}

void Label::enableBold()
{
    m_bold = true;
    refreshFont();
}

void Label::disableEffect()
{
    m_style.outline = false;
    m_style.shadow = false;
    m_bold = false;
    // Also covers the outline and shadow: even when the font turns out unchanged, refreshFont
    // drops the rasters.
    refreshFont();
}

void Label::setDimensions(float width, float height)
{
    // Callers such as EditBox::layoutChildren set the same dimensions on every pass, and this
    // spares them a new layout.
    if (m_options.dimensions == Size(width, height))
        return;
    m_options.dimensions = Size(width, height);
    relayout();
}

void Label::setMaxLineWidth(float width)
{
    if (m_options.maxLineWidth == width)
        return;
    m_options.maxLineWidth = width;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment)
{
    setAlignment(hAlignment, m_options.vAlignment);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (m_options.hAlignment == hAlignment && m_options.vAlignment == vAlignment)
        return;
    m_options.hAlignment = hAlignment;
    m_options.vAlignment = vAlignment;
    m_layout.realign(m_options);
    forgetRasters();
}

void Label::setLineHeight(float height)
{
    if (m_options.lineHeight == height)
        return;
    m_options.lineHeight = height;
    relayout();
}

void Label::refreshFont(bool textChanged)
{
    FontCache& fonts = FontCache::getInstance();
    Font* font = nullptr;
    if (m_kind == Kind::Bitmap)
        font = fonts.getBitmapFont(m_fontFile, m_bmFontSize);
    else if (m_fontFile.empty()) // the system font, which is not missing art
        font = fonts.getTrueTypeFont(FontCache::fallbackFontPath(m_bold), m_fontSize, m_bold);
    else
        font = fonts.getTrueTypeFont(m_fontFile, m_fontSize, m_bold);
    // The layout depends on the font alone of all this; the pixels also on the
    // size the label is nominally shown at.
    if (font == m_font.get() && !textChanged) {
        forgetRasters();
        return;
    }
    m_font = font;
    relayout();
}

void Label::relayout()
{
    m_layout = TextLayout::layout(*m_font, m_text, m_options);
    Node::setContentSize(m_layout.contentSize);
    forgetRasters();
}

void Label::forgetRasters()
{
    m_rasterDirty = true;
    // Resets the kept pixel size to 0, a size rasterShownAt never makes a raster for, so the next
    // scaled draw cannot match the old one.
    m_shown = {};
}

float Label::nominalPixelSize() const
{
    if (m_kind == Kind::Bitmap)
        return m_bmFontSize > 0 ? m_bmFontSize : m_font->getSize();
    return m_fontSize;
}

const TextRaster& Label::rasterShownAt(float shown, float& madeAt)
{
    madeAt = 1;
    const float nominal = nominalPixelSize();
    // Fonts come in whole pixel sizes; a size within half a pixel of the nominal
    // one, or too small to read, is drawn from the nominal raster.
    const int pixelSize = static_cast<int>(std::lround(nominal * shown));
    // The test for a nominal size of 0 or less also protects the division below. A size of 20
    // shown at 1.02 rounds back to 20, and at 0.1 it gives 2; both use the nominal raster.
    if (nominal <= 0 || pixelSize < kSmallestShownPixelSize || pixelSize == static_cast<int>(std::lround(nominal)))
        return getRaster();
    // One scaled raster is kept at a time, so a label that is growing or shrinking makes a new one
    // at each whole pixel size it reaches.
    if (m_shown.pixelSize != pixelSize) {
        const float scale = static_cast<float>(pixelSize) / nominal;
        FontCache& fonts = FontCache::getInstance();
        Font* font = m_kind == Kind::Bitmap ? fonts.getBitmapFont(m_fontFile, static_cast<float>(pixelSize))
            : m_fontFile.empty() ? fonts.getTrueTypeFont(FontCache::fallbackFontPath(m_bold), static_cast<float>(pixelSize), m_bold)
                                 : fonts.getTrueTypeFont(m_fontFile, static_cast<float>(pixelSize), m_bold);
        // The limits grow with the font, so that lines break at about the same places as in the
        // nominal layout.
        TextLayoutOptions options = m_options;
        options.maxLineWidth *= scale;
        options.dimensions = Size(options.dimensions.width * scale, options.dimensions.height * scale);
        options.lineHeight *= scale;
        TextStyle style = m_style;
        // At least 1, or a thin outline would round away on a small label: width 1 at scale 0.4
        // gives 0.
        style.outlineWidth = m_style.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(m_style.outlineWidth) * scale))) : 0;
        style.shadowOffset = m_style.shadowOffset * scale;
        style.shadowBlur = static_cast<int>(std::lround(static_cast<float>(m_style.shadowBlur) * scale));
        m_shown.pixelSize = pixelSize;
        m_shown.scale = scale;
        m_shown.raster = TextRasterizer::rasterize(*font, TextLayout::layout(*font, m_text, options), style, m_text);
        m_shown.texture = m_shown.raster.texture;
    }
    // Reports the scale after rounding, not `shown`. A size of 20 shown at 1.52 asks for 30.4, is
    // made at 30 and reports 1.5; dividing the texture's size by that gives exact label units, and
    // the transform supplies the small remaining stretch.
    madeAt = m_shown.scale;
    return m_shown.raster;
}

const TextRaster& Label::getRaster()
{
    // The flag decides, not the texture: empty text has a null texture and would otherwise be
    // rasterised at every draw.
    if (m_rasterDirty) {
        m_raster = TextRasterizer::rasterize(*m_font, m_layout, m_style, m_text);
        m_rasterTexture = m_raster.texture;
        m_rasterDirty = false;
    }
    return m_raster;
}

void Label::draw(Renderer& renderer, const DrawCommand& command)
{
    // How many frame pixels a unit of the label's own space covers.
    const AffineTransform& t = command.transform;
    const GLView* view = Director::getInstance().getOpenGLView();
    const float viewScale = view ? std::min(view->getScaleX(), view->getScaleY()) : 1.0f;
    // The root of the determinant is the mean scale of the two axes: rotation leaves it alone, and
    // a stretch of 2 by 0.5 counts as 1. A mirrored label has a negative determinant, hence fabs.
    const float shown = std::sqrt(std::fabs(t.a * t.d - t.b * t.c)) * viewScale;
    float madeAt = 1;
    const TextRaster& raster = rasterShownAt(shown, madeAt);
    if (!raster.texture)
        return;
    const Size texture = raster.texture->getContentSize();
    const float width = texture.width / madeAt;
    const float height = texture.height / madeAt;
    // boxOrigin is where the content's top left corner lies in the texture, counted downwards,
    // while node space counts up. With content 24 high, an origin of (3, 3), a texture 30 high and
    // scale 1, the quad runs from y -3 to 27 and starts at x -3, so outline and shadow spill
    // outside the content rectangle.
    const float top = getContentSize().height + raster.boxOrigin.y / madeAt;
    TextureQuad quad;
    quad.texture = raster.texture;
    quad.nodeRect = Rect(-raster.boxOrigin.x / madeAt, top - height, width, height);
    quad.draw(renderer, command);
}

} // namespace eng
