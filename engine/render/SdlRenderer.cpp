#include "engine/render/SdlRenderer.h"

#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/render/ClipMask.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/RectangleQuad.h"
#include "engine/render/TurnedPictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace eng {

namespace {

const char* const kTag = "render";
constexpr int kBytesPerPixel = Image::kBytesPerPixel;
// A placeholder's caption names its box for whoever looks at a picture without
// the art, and keeps out of the way of the game's own texts, which centre
// themselves in their boxes or start at their left edge: small, faint, in the
// bottom-right corner, and only in a box at least this many captions tall (a
// button's or a field's text fills a slimmer box; the dump still names it).
constexpr float kCaptionPixels = 10;
constexpr float kCaptionReferenceHeight = 640;
constexpr float kCaptionMargin = 2;
constexpr float kCaptionsPerBoxHeight = 3;
constexpr float kCaptionOpacity = 0.5f;
// Below this height a caption is unreadable and only clutters the box.
constexpr float kMinimumCaptionHeight = 5;
// Captions of many sizes (a zoom) are made again rather than kept for good.
constexpr std::size_t kMaximumCaptions = 256;
constexpr std::size_t kAlphaByte = 3;

// White at full alpha leaves a texture's own colours unchanged, so only then can a plain copy
// stand in for a tinted draw.
bool isWhite(const SDL_Color& c)
{
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

bool allOpaque(const std::vector<std::uint8_t>& pixels)
{
    for (std::size_t i = kAlphaByte; i < pixels.size(); i += kBytesPerPixel)
        if (pixels[i] != 255)
            return false;
    return true;
}

// Compares each later pixel with the first, alpha included. A buffer shorter than one pixel has no
// colour.
std::optional<SDL_Color> oneColour(const std::vector<std::uint8_t>& pixels)
{
    if (pixels.size() < static_cast<std::size_t>(kBytesPerPixel))
        return std::nullopt;
    for (std::size_t i = kBytesPerPixel; i + kBytesPerPixel <= pixels.size(); i += kBytesPerPixel)
        if (!std::equal(pixels.begin(), pixels.begin() + kBytesPerPixel, pixels.begin() + static_cast<std::ptrdiff_t>(i)))
            return std::nullopt;
    return SDL_Color { pixels[0], pixels[1], pixels[2], pixels[3] };
}

SDL_Color toSdl(Color4B color)
{
    return { color.r, color.g, color.b, color.a };
}

eng::Rect texCoordBounds(const std::vector<SDL_Vertex>& vertices)
{
    const SDL_FRect uv = RectangleQuad::extent(vertices.data(), vertices.size(), &SDL_Vertex::tex_coord);
    return { uv.x, uv.y, uv.w, uv.h };
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Rectangles that merely touch do not count, and the slack absorbs float error along shared edges:
// u ranges 0 to 0.5 and 0.5 to 1 overlap by 0, while 0 to 1 twice overlaps by 1.
bool overlapInside(const eng::Rect& a, const eng::Rect& b)
{
    constexpr float kEdge = 1e-4f;
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > kEdge
        && std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > kEdge;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Renderer* renderer, int frameWidth, int frameHeight)
{
    if (!renderer || frameWidth <= 0 || frameHeight <= 0)
        return nullptr;
    std::unique_ptr<SdlRenderer> result(new SdlRenderer(renderer, frameWidth, frameHeight));
    // On failure the half-built object is destroyed, and its shutdown frees whichever of the two
    // textures was made.
    if (!result->initCanvas())
        return nullptr;
    return result;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int frameWidth, int frameHeight)
    : m_renderer(renderer)
    , m_frameWidth(frameWidth)
    , m_frameHeight(frameHeight)
{
}

SdlRenderer::~SdlRenderer()
{
    shutdown();
}

bool SdlRenderer::initCanvas()
{
    if (!SDL_RenderTargetSupported(m_renderer)) {
        platformLog(LogLevel::Error, kTag, "the SDL renderer cannot draw into textures");
        return false;
    }
    m_canvas = SDL_CreateTexture(m_renderer, kTargetFormat, SDL_TEXTUREACCESS_TARGET, m_frameWidth, m_frameHeight);
    m_composite
        = SDL_CreateTexture(m_renderer, kClipFormat, SDL_TEXTUREACCESS_STATIC, m_frameWidth, m_frameHeight);
    if (!m_canvas || !m_composite) {
        platformLog(LogLevel::Error, kTag, "cannot make a %dx%d frame: %s", m_frameWidth, m_frameHeight,
            SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(m_composite, SDL_BLENDMODE_BLEND);
    // Turned pictures are drawn as SDL's own software rasteriser draws them.
    SDL_RendererInfo info;
    m_softwareRasteriser = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // The frame is opaque: it replaces what the output showed. SDL's fast blend
    // leaves a frame pixel's alpha a level short of full now and then, which
    // must not darken the picture shown.
    SDL_SetTextureBlendMode(m_canvas, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    setTarget(m_canvas);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    return true;
}

void SdlRenderer::shutdown()
{
    if (!m_renderer)
        return;
    dropOpenClips();
    m_caption = {};
    releaseUploads();
    m_captions.clear();
    m_captionCount = 0;
    m_opaque.clear();
    m_uniform.clear();
    m_scaled.clear();
    m_turned.clear();
    m_masks.clear();
    for (const Shade& shade : m_shades)
        SDL_DestroyTexture(shade.texture);
    m_shades.clear();
    for (SDL_Texture* target : m_freeTargets)
        SDL_DestroyTexture(target);
    m_freeTargets.clear();
    SDL_SetRenderTarget(m_renderer, nullptr);
    for (SDL_Texture** texture : { &m_canvas, &m_composite })
        if (*texture)
            SDL_DestroyTexture(std::exchange(*texture, nullptr));
    m_target = nullptr;
    m_renderer = nullptr;
}

void SdlRenderer::releaseUploads()
{
    // Releasing a slot erases the texture from m_uploaded, so walk a copy.
    const std::vector<const Texture*> uploaded(m_uploaded.begin(), m_uploaded.end());
    for (const Texture* texture : uploaded)
        const_cast<Texture*>(texture)->releaseRendererHandle();
}

void SdlRenderer::setFastPaths(bool enabled)
{
    // Setting the same value again returns early, which spares uploading every texture again.
    if (enabled == m_fastPaths)
        return;
    m_fastPaths = enabled;
    // The upload's format is one of the shortcuts.
    releaseUploads();
}

void SdlRenderer::setKeptStretches(bool enabled)
{
    m_keptStretches = enabled;
}

void SdlRenderer::beginFrame(Size designSize)
{
    if (!m_renderer)
        return;
    dropOpenClips();
    m_scaled.beginFrame();
    m_scaleX = designSize.width > 0 ? static_cast<float>(m_frameWidth) / designSize.width : 1;
    m_scaleY = designSize.height > 0 ? static_cast<float>(m_frameHeight) / designSize.height : 1;
    setTarget(m_canvas);
    m_targetSwitches = 0;
    m_mergedClips = 0;
    m_turned.resetCount();
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::endFrame()
{
    if (!m_renderer)
        return;
    // The last placeholder of a frame has no later draw to trigger its caption, so it is written
    // here, while its target is still current.
    flushCaption();
    if (!m_clips.empty()) {
        platformLog(LogLevel::Warn, kTag, "%zu clip group(s) left open at the end of a frame", m_clips.size());
        dropOpenClips();
    }
    SDL_RenderFlush(m_renderer);
}

void SdlRenderer::present()
{
    if (!m_renderer)
        return;
    // From here until the next beginFrame the current target is the renderer's output, not the
    // canvas.
    setTarget(nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_canvas, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

void SdlRenderer::toPixels(const Vertex* vertices, std::size_t count, std::vector<SDL_Vertex>& out) const
{
    out.resize(count);
    const float height = static_cast<float>(m_frameHeight);
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        // On whole pixels: SDL cuts a rectangle's position and size to whole
        // pixels apart, which leaves a one-pixel seam between neighbours that
        // meet between pixels (the pieces of a nine-slice).
        out[i].position = { std::round(v.position.x * m_scaleX), std::round(height - v.position.y * m_scaleY) };
        out[i].color = toSdl(v.color);
        out[i].tex_coord = { v.texCoord.x, v.texCoord.y };
    }
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, std::size_t vertexCount,
    const int* indices, std::size_t indexCount)
{
    if (!m_renderer || !vertices || vertexCount == 0 || isDiscarding())
        return;
    // Done before the clip phases are looked at, because keepDraw is handed the texture and
    // indices but no vertices.
    toPixels(vertices, vertexCount, m_scratch);
    if (!m_clips.empty() && m_clips.back().phase == ClipGroup::Phase::RecordingStencil) {
        keepDraw(m_clips.back().stencilDraws, texture, indices, indexCount);
        return;
    }
    if (!m_clips.empty() && m_clips.back().phase == ClipGroup::Phase::RecordingContent) {
        // A second content draw is no longer one quad.
        if (m_clips.back().contentDraws.empty()) {
            keepDraw(m_clips.back().contentDraws, texture, indices, indexCount);
            return;
        }
        materialize(m_clips.back());
        // Asked again because leaving the recording phase can turn the group into one that shows
        // nothing.
        if (isDiscarding())
            return;
    }
    renderPixels(texture, m_scratch, indices, indexCount);
    drawCoverage(indices, indexCount);
}

void SdlRenderer::renderPixels(const Texture* texture, std::vector<SDL_Vertex>& vertices, const int* indices,
    std::size_t indexCount)
{
    // Another texture, or none, means the placeholder's pieces are over. Writing the caption now
    // puts it above its own box but below whatever is drawn next.
    if (m_caption.texture && m_caption.texture != texture)
        flushCaption();
    // Placeholders turn off before uploaded(), so they never take a slot; their box is drawn
    // without a texture.
    if (texture && texture->isPlaceholder()) {
        drawPlaceholder(*texture, vertices, indices, indexCount);
        return;
    }
    SDL_Texture* sdlTexture = texture ? uploaded(*texture) : nullptr;
    // A texture that could not be uploaded is skipped rather than drawn as an untextured shape.
    if (texture && !sdlTexture)
        return;
    noteContentDrawn(vertices);
    geometry(texture, sdlTexture, vertices, indices, indexCount);
}

void SdlRenderer::geometry(const Texture* texture, SDL_Texture* sdlTexture, const std::vector<SDL_Vertex>& vertices,
    const int* indices, std::size_t indexCount)
{
    if (drawRectangle(texture, sdlTexture, vertices, indices, indexCount))
        return;
    // Opaque textures rest unblended (switching costs SDL a new blitter each time);
    // a fade needs the blend. Opaque pixels replace what they cover, which is all
    // blending them computes: unblended, SDL's triangles copy an untinted texture's
    // texels as they are and write a colour straight, several times faster.
    const bool opaque = sdlTexture && m_opaque.count(texture);
    const bool opaqueCorners = m_fastPaths
        && std::all_of(vertices.begin(), vertices.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    const bool blendTexture = opaque && !opaqueCorners;
    const bool plainColour = !sdlTexture && opaqueCorners;
    if ((!opaque || blendTexture) && drawTurnedPicture(texture, sdlTexture, opaque, vertices, indices, indexCount))
        return;
    if (blendTexture)
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    if (plainColour)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(m_renderer, sdlTexture, vertices.data(), static_cast<int>(vertices.size()), indices,
        indices ? static_cast<int>(indexCount) : 0);
    if (blendTexture)
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_NONE);
    if (plainColour)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

// A large see-through picture drawn turned (a vignette on a shaking view) is
// blended by our own walk of SDL's triangles, several times faster, with SDL's
// pixels (see TurnedPictures).
bool SdlRenderer::drawTurnedPicture(const Texture* texture, SDL_Texture* sdlTexture, bool opaque,
    const std::vector<SDL_Vertex>& vertices, const int* indices, std::size_t indexCount)
{
    // An opaque picture is blended only when faded, as here.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 alpha = 0;
    Uint8 r = 0, g = 0, b = 0;
    if (!m_fastPaths || !m_softwareRasteriser || !sdlTexture || !texture || m_target != m_canvas
        || (!opaque && SDL_GetTextureBlendMode(sdlTexture, &blend) != 0) || blend != SDL_BLENDMODE_BLEND
        || SDL_GetTextureAlphaMod(sdlTexture, &alpha) != 0 || alpha != 255
        || SDL_GetTextureColorMod(sdlTexture, &r, &g, &b) != 0 || r != 255 || g != 255 || b != 255)
        return false;
    return m_turned.draw(m_renderer, *texture, vertices.data(), vertices.size(), indices, indexCount, m_frameWidth,
        m_frameHeight, m_clipRect);
}

// Replacing pixels with an opaque source is what blending it computes, without
// the per-pixel blend.
bool SdlRenderer::drawRectangle(const Texture* texture, SDL_Texture* sdlTexture,
    const std::vector<SDL_Vertex>& vertices, const int* indices, std::size_t indexCount)
{
    if (!m_fastPaths)
        return false;
    const auto quad = RectangleQuad::find(vertices.data(), vertices.size(), indices, indexCount);
    // A turned layer of one colour over the clip area (the ground or the flash on
    // a shaking view) fills it.
    if (!quad && !sdlTexture)
        return drawCovering(vertices, indices, indexCount);
    if (!quad || !quad->oneColour)
        return false;
    const SDL_FRect place = quad->place();
    if (!sdlTexture && vertices[0].color.a < 255)
        return drawSeeThroughFill(place, vertices[0].color);
    // Opaque art shown faded or tinted is kept faded and tinted, as see-through art is.
    const bool modulated = !isWhite(vertices[0].color);
    if (sdlTexture && texture && (modulated || !m_opaque.count(texture))
        && drawKeptStretch(*texture, sdlTexture, vertices, *quad))
        return true;
    if (vertices[0].color.a != 255)
        return false;
    if (!sdlTexture) {
        const SDL_Color& c = vertices[0].color;
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(m_renderer, &place);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        return true;
    }
    if (!isWhite(vertices[0].color) || !texture || !m_opaque.count(texture))
        return false;
    const auto source
        = RectangleQuad::uprightSource(vertices.data(), *quad, texture->getPixelsWide(), texture->getPixelsHigh());
    if (!source)
        return false;
    if (drawKeptStretch(*texture, sdlTexture, vertices, *quad))
        return true;
    SDL_RenderCopyF(m_renderer, sdlTexture, &*source, &place);
    return true;
}

// A large see-through layer of one colour (a street, a popup's dim) is blended
// as the darkness is, by a copy from the colour's shade: several times faster
// than a blended fill or triangles, within 2 levels of them. Small ones stay
// fills, so that a handful of colours do not keep remaking shades.
bool SdlRenderer::drawSeeThroughFill(const SDL_FRect& place, SDL_Color colour)
{
    if (colour.a == 0 || m_target != m_canvas)
        return false;
    const SDL_Rect frame { 0, 0, m_frameWidth, m_frameHeight };
    const SDL_Rect wanted { static_cast<int>(std::lround(place.x)), static_cast<int>(std::lround(place.y)),
        static_cast<int>(std::lround(place.w)), static_cast<int>(std::lround(place.h)) };
    SDL_Rect shown;
    if (!SDL_IntersectRect(&wanted, &frame, &shown))
        return true;
    const long area = static_cast<long>(shown.w) * shown.h;
    if (area * kLargeLayerShare < static_cast<long>(m_frameWidth) * m_frameHeight)
        return false;
    fillShown(&shown, 1, colour);
    return true;
}

// SDL's software renderer stretches a picture at every draw (a see-through one
// through two scratch copies, then its general blitter); a picture shown at one
// size frame after frame is stretched once (by the same filter) and copied or
// blended unscaled, part by part, so that its clear parts (a ring's middle) cost
// nothing.
bool SdlRenderer::drawKeptStretch(const Texture& texture, SDL_Texture* sdlTexture,
    const std::vector<SDL_Vertex>& vertices, const RectangleQuad& quad)
{
    SDL_Rect whole;
    const auto stretch = stretchOf(texture, sdlTexture, vertices.data(), quad, whole);
    if (!stretch || (whole.w == stretch->w && whole.h == stretch->h))
        return false;
    // Cut by a clip rectangle within the frame, SDL stretches only the part left,
    // sampling it a little differently; across the frame's edge it stretches the
    // whole picture, as here.
    SDL_Rect kept;
    const bool insideFrame
        = whole.x >= 0 && whole.y >= 0 && whole.x + whole.w <= m_frameWidth && whole.y + whole.h <= m_frameHeight;
    if (insideFrame && m_clipRect && SDL_IntersectRect(&whole, &*m_clipRect, &kept) && !sameRect(kept, whole))
        return false;
    const ScaledPictures::Picture* picture
        = m_scaled.find(m_renderer, texture, *stretch, whole.w, whole.h, vertices[0].color);
    if (!picture)
        return false;
    for (const SDL_Rect& part : picture->parts) {
        const SDL_Rect to { whole.x + part.x, whole.y + part.y, part.w, part.h };
        SDL_RenderCopy(m_renderer, picture->texture, &part, &to);
    }
    return true;
}

std::optional<SDL_Rect> SdlRenderer::stretchOf(const Texture& texture, SDL_Texture* sdlTexture,
    const SDL_Vertex* vertices, const RectangleQuad& quad, SDL_Rect& whole) const
{
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (!m_keptStretches || !m_fastPaths || m_target != m_canvas || !quad.oneColour
        || SDL_GetTextureScaleMode(sdlTexture, &mode) != 0 || mode == SDL_ScaleModeNearest)
        return std::nullopt;
    const SDL_FRect place = quad.place();
    whole = { static_cast<int>(std::lround(place.x)), static_cast<int>(std::lround(place.y)),
        static_cast<int>(std::lround(place.w)), static_cast<int>(std::lround(place.h)) };
    if (whole.w <= 0 || whole.h <= 0)
        return std::nullopt;
    return RectangleQuad::uprightSource(vertices, quad, texture.getPixelsWide(), texture.getPixelsHigh());
}

// A clip group of plain shapes over one stretched see-through picture (the
// vignette round the player, with lanterns' circles cut out of it): the picture
// is copied from its kept stretch through the rectangles where it shows, with
// no target, as the darkness is filled through them. Made at once, since the
// general way costs far more than a stretch.
bool SdlRenderer::drawMaskedPicture(const ClipGroup& group, const StencilDraw& draw, const RectangleQuad& quad)
{
    const Texture* texture = draw.texture;
    SDL_Texture* sdlTexture = texture && !texture->isPlaceholder() ? uploaded(*texture) : nullptr;
    SDL_Rect whole;
    const auto stretch = sdlTexture ? stretchOf(*texture, sdlTexture, draw.vertices.data(), quad, whole) : std::nullopt;
    const ScaledPictures::Picture* picture = stretch
        ? m_scaled.find(m_renderer, *texture, *stretch, whole.w, whole.h, draw.vertices[0].color, true)
        : nullptr;
    if (!picture)
        return false;
    std::optional<SDL_Rect> area = maskedArea(group);
    if (!area || !SDL_IntersectRect(&*area, &whole, &*area))
        return true;
    const std::vector<SDL_Rect>& shown = shownFor(group.mask, *area, group.inverted);
    if (shown.empty())
        return true;
    noteContentDrawn(*area);
    // Where no shape reaches the picture it is drawn as anywhere else, leaving
    // out its clear parts.
    const bool untouched = shown.size() == 1 && sameRect(shown.front(), *area);
    const std::vector<SDL_Rect>& parts = untouched ? picture->parts : shown;
    for (const SDL_Rect& part : parts) {
        SDL_Rect from = part;
        SDL_Rect to = part;
        if (untouched) {
            to.x += whole.x;
            to.y += whole.y;
        } else {
            from.x -= whole.x;
            from.y -= whole.y;
        }
        SDL_RenderCopy(m_renderer, picture->texture, &from, &to);
    }
    return true;
}

SDL_Texture* SdlRenderer::uploaded(const Texture& texture)
{
    if (texture.getRendererHandle() && m_uploaded.count(&texture))
        return static_cast<SDL_Texture*>(texture.getRendererHandle());
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    if (texture.getPixels().size() != static_cast<std::size_t>(width) * height * kBytesPerPixel)
        return nullptr;
    // Opaque art is kept in the frame's own format, so that copying it (scaled or
    // not) moves pixels without converting each one; see-through art keeps its
    // byte order, which SDL blends more exactly than the frame's.
    const bool opaque = allOpaque(texture.getPixels());
    const SDL_PixelFormatEnum format = opaque && m_fastPaths ? kTargetFormat : SDL_PIXELFORMAT_RGBA32;
    SDL_Texture* sdlTexture = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!sdlTexture) {
        platformLog(LogLevel::Error, kTag, "cannot upload %s (%dx%d): %s", texture.getFileName().c_str(), width,
            height, SDL_GetError());
        return nullptr;
    }
    const int pitch = width * kBytesPerPixel;
    if (format != SDL_PIXELFORMAT_RGBA32) {
        m_uploadPixels.resize(texture.getPixels().size());
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, texture.getPixels().data(), pitch, format,
            m_uploadPixels.data(), pitch);
        SDL_UpdateTexture(sdlTexture, nullptr, m_uploadPixels.data(), pitch);
    } else {
        SDL_UpdateTexture(sdlTexture, nullptr, texture.getPixels().data(), pitch);
    }
    SDL_SetTextureBlendMode(sdlTexture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The slot is a cache of the texture's own pixels, so filling it does not
    // change the texture as its users see it.
    auto& slot = const_cast<Texture&>(texture);
    const Texture* key = &texture;
    slot.setRendererHandle(sdlTexture, [this, key](void* handle) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
        m_uploaded.erase(key);
        m_opaque.erase(key);
        m_uniform.erase(key);
        m_scaled.forget(key);
    });
    m_uploaded.insert(key);
    if (opaque)
        m_opaque.insert(key);
    if (const auto colour = oneColour(texture.getPixels()))
        m_uniform.emplace(key, *colour);
    return sdlTexture;
}

void SdlRenderer::drawPlaceholder(const Texture& texture, std::vector<SDL_Vertex>& vertices, const int* indices,
    std::size_t indexCount)
{
    // renderPixels has returned before its own call to this, so the extent is widened here.
    noteContentDrawn(vertices);
    const Color3B box = PlaceholderArt::colorForName(texture.getFileName());
    for (SDL_Vertex& v : vertices) {
        // The vertex colour tints the box as it would an image: 158 under a tint of 128 becomes
        // 79. Alpha stays as it is, so a faded placeholder fades too. The vertices are changed in
        // place.
        v.color.r = static_cast<Uint8>(box.r * v.color.r / 255);
        v.color.g = static_cast<Uint8>(box.g * v.color.g / 255);
        v.color.b = static_cast<Uint8>(box.b * v.color.b / 255);
    }
    geometry(nullptr, nullptr, vertices, indices, indexCount);
    addCaptionPiece(texture, vertices);
}

// Collects an image drawn in several pieces, such as a stretched frame, under one caption. Pieces
// of the same texture join while their texture coordinates do not overlap; an overlap starts a new
// copy, and the earlier caption is written first.
void SdlRenderer::addCaptionPiece(const Texture& texture, const std::vector<SDL_Vertex>& vertices)
{
    const Rect piece = texCoordBounds(vertices);
    const bool samePlaceholder = m_caption.texture == &texture
        && std::none_of(m_caption.pieces.begin(), m_caption.pieces.end(),
            [&](const Rect& earlier) { return overlapInside(earlier, piece); });
    if (!samePlaceholder) {
        flushCaption();
        m_caption.texture = &texture;
        // Reversed limits, so that the first vertex sets all four bounds.
        m_caption.minX = m_caption.minY = std::numeric_limits<float>::max();
        m_caption.maxX = m_caption.maxY = std::numeric_limits<float>::lowest();
    }
    m_caption.pieces.push_back(piece);
    for (const SDL_Vertex& v : vertices) {
        m_caption.minX = std::min(m_caption.minX, v.position.x);
        m_caption.minY = std::min(m_caption.minY, v.position.y);
        m_caption.maxX = std::max(m_caption.maxX, v.position.x);
        m_caption.maxY = std::max(m_caption.maxY, v.position.y);
        // The caption takes the strongest vertex alpha of all its pieces.
        m_caption.alpha = std::max(m_caption.alpha, v.color.a);
    }
}

void SdlRenderer::flushCaption()
{
    // Its pieces' buffer stays for the next caption.
    std::vector<Rect> pieces = std::move(m_caption.pieces);
    pieces.clear();
    const PendingCaption pending = std::exchange(m_caption, { .pieces = std::move(pieces) });
    if (!pending.texture || pending.alpha == 0)
        return;
    const std::string& name = pending.texture->getFileName();
    const int fullSize = static_cast<int>(
        std::round(kCaptionPixels * std::max(1.0f, static_cast<float>(m_frameHeight) / kCaptionReferenceHeight)));
    const Size full = captionFor(name, fullSize).size;
    if (full.width <= 0 || full.height <= 0)
        return;
    const float boxWidth = pending.maxX - pending.minX - 2 * kCaptionMargin;
    const float boxHeight = pending.maxY - pending.minY - 2 * kCaptionMargin;
    // A box too narrow for the caption gets it written smaller, not scaled down.
    const float scale = std::min(1.0f, boxWidth / full.width);
    const float captionHeight = full.height * scale;
    if (captionHeight < kMinimumCaptionHeight || boxHeight < kCaptionsPerBoxHeight * captionHeight)
        return;
    Texture* caption = captionTexture(name, static_cast<int>(std::floor(static_cast<float>(fullSize) * scale)));
    SDL_Texture* sdlCaption = caption ? uploaded(*caption) : nullptr;
    if (!sdlCaption)
        return;
    const int width = caption->getPixelsWide();
    const int height = caption->getPixelsHigh();
    const SDL_Rect place { static_cast<int>(std::lround(pending.maxX - kCaptionMargin - static_cast<float>(width))),
        static_cast<int>(std::lround(pending.maxY - kCaptionMargin - static_cast<float>(height))), width, height };
    SDL_SetTextureAlphaMod(sdlCaption, static_cast<Uint8>(std::lround(pending.alpha * kCaptionOpacity)));
    SDL_RenderCopy(m_renderer, sdlCaption, nullptr, &place);
    SDL_SetTextureAlphaMod(sdlCaption, 255);
}

SdlRenderer::Caption& SdlRenderer::captionFor(const std::string& fileName, int pixels)
{
    auto& sizes = m_captions[fileName];
    if (auto it = sizes.find(pixels); it != sizes.end())
        return it->second;
    if (++m_captionCount > kMaximumCaptions) {
        m_captions.clear();
        m_captionCount = 1;
    }
    Caption& caption = m_captions[fileName][pixels];
    caption.size = PlaceholderArt::captionSize(fileName, static_cast<float>(pixels));
    return caption;
}

Texture* SdlRenderer::captionTexture(const std::string& fileName, int pixels)
{
    Caption& caption = captionFor(fileName, pixels);
    if (!caption.drawn) {
        caption.texture = PlaceholderArt::createCaption(fileName, static_cast<float>(pixels));
        caption.drawn = true;
    }
    return caption.texture.get();
}

// ---- targets

void SdlRenderer::setTarget(SDL_Texture* target)
{
    // A caption belongs to the target its box was drawn into.
    flushCaption();
    if (target != m_target)
        ++m_targetSwitches;
    m_target = target;
    SDL_SetRenderTarget(m_renderer, target);
    applyClipRect();
}

void SdlRenderer::readTarget(SDL_Texture* target, std::uint32_t format, std::vector<std::uint8_t>& pixels,
    const SDL_Rect* area) const
{
    const int width = area ? area->w : m_frameWidth;
    const int height = area ? area->h : m_frameHeight;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel);
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    if (previous != target)
        m_targetSwitches += 2;
    SDL_SetRenderTarget(m_renderer, target);
    if (SDL_RenderReadPixels(m_renderer, area, format, pixels.data(), width * kBytesPerPixel) != 0)
        platformLog(LogLevel::Error, kTag, "cannot read the frame back: %s", SDL_GetError());
    // Switching targets drops SDL's clip rectangle.
    SDL_SetRenderTarget(m_renderer, previous);
    restoreSdlClipRect();
}

// ---- screenshots

Image SdlRenderer::captureFrame() const
{
    if (!m_renderer)
        return {};
    std::vector<std::uint8_t> pixels;
    readTarget(m_canvas, SDL_PIXELFORMAT_RGBA32, pixels);
    // Shown, the frame is opaque (see initCanvas).
    for (std::size_t i = kAlphaByte; i < pixels.size(); i += kBytesPerPixel)
        pixels[i] = 255;
    return Image(m_frameWidth, m_frameHeight, std::move(pixels));
}

bool SdlRenderer::saveScreenshot(const std::string& path, std::string* error) const
{
    const Image frame = captureFrame();
    if (frame.isEmpty() || !frame.saveToPNG(path)) {
        // The frame is empty once the renderer has been shut down; otherwise the failure lies in
        // writing the file.
        if (error)
            *error = frame.isEmpty() ? "no frame to save" : "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    return true;
}

} // namespace eng
