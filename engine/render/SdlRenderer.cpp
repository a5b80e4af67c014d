#include "engine/render/SdlRenderer.h"

#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/render/ClipMask.h"
#include "engine/render/PlaceholderArt.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace eng {

namespace {

const char* const kTag = "render";
constexpr SDL_PixelFormatEnum kTargetFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int kBytesPerPixel = Image::kBytesPerPixel;
// Caption size at a 640-pixel-high frame; larger frames get larger captions.
constexpr float kCaptionPixels = 12;
constexpr float kCaptionReferenceHeight = 640;
constexpr float kCaptionMargin = 2;
// Below this height a caption is unreadable and only clutters the box.
constexpr float kMinimumCaptionHeight = 5;

SDL_Color toSdl(Color4B color)
{
    return { color.r, color.g, color.b, color.a };
}

struct PixelBounds {
    float minX { std::numeric_limits<float>::max() };
    float minY { std::numeric_limits<float>::max() };
    float maxX { std::numeric_limits<float>::lowest() };
    float maxY { std::numeric_limits<float>::lowest() };
    uint8_t alpha { 0 };
};

PixelBounds boundsOf(const std::vector<SDL_Vertex>& vertices)
{
    PixelBounds bounds;
    for (const SDL_Vertex& v : vertices) {
        bounds.minX = std::min(bounds.minX, v.position.x);
        bounds.minY = std::min(bounds.minY, v.position.y);
        bounds.maxX = std::max(bounds.maxX, v.position.x);
        bounds.maxY = std::max(bounds.maxY, v.position.y);
        bounds.alpha = std::max(bounds.alpha, v.color.a);
    }
    return bounds;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Renderer* renderer, int frameWidth, int frameHeight)
{
    if (!renderer || frameWidth <= 0 || frameHeight <= 0)
        return nullptr;
    std::unique_ptr<SdlRenderer> result(new SdlRenderer(renderer, frameWidth, frameHeight));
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
    m_composite = SDL_CreateTexture(
        m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, m_frameWidth, m_frameHeight);
    if (!m_canvas || !m_composite) {
        platformLog(LogLevel::Error, kTag, "cannot make a %dx%d frame: %s", m_frameWidth, m_frameHeight,
            SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(m_composite, SDL_BLENDMODE_BLEND);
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
    // Releasing a slot erases the texture from m_uploaded, so walk a copy.
    const std::vector<const Texture*> uploaded(m_uploaded.begin(), m_uploaded.end());
    for (const Texture* texture : uploaded)
        const_cast<Texture*>(texture)->releaseRendererHandle();
    m_captions.clear();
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

void SdlRenderer::beginFrame(Size designSize)
{
    if (!m_renderer)
        return;
    dropOpenClips();
    m_scaleX = designSize.width > 0 ? static_cast<float>(m_frameWidth) / designSize.width : 1;
    m_scaleY = designSize.height > 0 ? static_cast<float>(m_frameHeight) / designSize.height : 1;
    setTarget(m_canvas);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::endFrame()
{
    if (!m_renderer)
        return;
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
        out[i].position = { v.position.x * m_scaleX, height - v.position.y * m_scaleY };
        out[i].color = toSdl(v.color);
        out[i].tex_coord = { v.texCoord.x, v.texCoord.y };
    }
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, std::size_t vertexCount,
    const int* indices, std::size_t indexCount)
{
    if (!m_renderer || !vertices || vertexCount == 0)
        return;
    toPixels(vertices, vertexCount, m_scratch);
    if (texture && texture->isPlaceholder()) {
        drawPlaceholder(*texture, m_scratch, indices, indexCount);
        return;
    }
    SDL_Texture* sdlTexture = texture ? uploaded(*texture) : nullptr;
    if (texture && !sdlTexture)
        return;
    SDL_RenderGeometry(m_renderer, sdlTexture, m_scratch.data(), static_cast<int>(m_scratch.size()), indices,
        indices ? static_cast<int>(indexCount) : 0);
}

SDL_Texture* SdlRenderer::uploaded(const Texture& texture)
{
    if (texture.getRendererHandle() && m_uploaded.count(&texture))
        return static_cast<SDL_Texture*>(texture.getRendererHandle());
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    if (texture.getPixels().size() != static_cast<std::size_t>(width) * height * kBytesPerPixel)
        return nullptr;
    SDL_Texture* sdlTexture
        = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!sdlTexture) {
        platformLog(LogLevel::Error, kTag, "cannot upload %s (%dx%d): %s", texture.getFileName().c_str(), width,
            height, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(sdlTexture, nullptr, texture.getPixels().data(), width * kBytesPerPixel);
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    // The slot is a cache of the texture's own pixels, so filling it does not
    // change the texture as its users see it.
    auto& slot = const_cast<Texture&>(texture);
    const Texture* key = &texture;
    slot.setRendererHandle(sdlTexture, [this, key](void* handle) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
        m_uploaded.erase(key);
    });
    m_uploaded.insert(key);
    return sdlTexture;
}

void SdlRenderer::drawPlaceholder(const Texture& texture, std::vector<SDL_Vertex>& vertices, const int* indices,
    std::size_t indexCount)
{
    const Color3B box = PlaceholderArt::colorForName(texture.getFileName());
    for (SDL_Vertex& v : vertices) {
        v.color.r = static_cast<Uint8>(box.r * v.color.r / 255);
        v.color.g = static_cast<Uint8>(box.g * v.color.g / 255);
        v.color.b = static_cast<Uint8>(box.b * v.color.b / 255);
    }
    SDL_RenderGeometry(m_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices,
        indices ? static_cast<int>(indexCount) : 0);

    const PixelBounds bounds = boundsOf(vertices);
    Texture* caption = captionFor(texture.getFileName());
    SDL_Texture* sdlCaption = caption ? uploaded(*caption) : nullptr;
    if (!sdlCaption || bounds.alpha == 0)
        return;
    const float width = static_cast<float>(caption->getPixelsWide());
    const float height = static_cast<float>(caption->getPixelsHigh());
    const float boxWidth = bounds.maxX - bounds.minX - 2 * kCaptionMargin;
    const float boxHeight = bounds.maxY - bounds.minY - 2 * kCaptionMargin;
    const float scale = std::min({ 1.0f, boxWidth / width, boxHeight / height });
    if (height * scale < kMinimumCaptionHeight)
        return;
    const SDL_FRect place { (bounds.minX + bounds.maxX - width * scale) / 2,
        (bounds.minY + bounds.maxY - height * scale) / 2, width * scale, height * scale };
    SDL_SetTextureAlphaMod(sdlCaption, bounds.alpha);
    SDL_RenderCopyF(m_renderer, sdlCaption, nullptr, &place);
    SDL_SetTextureAlphaMod(sdlCaption, 255);
}

Texture* SdlRenderer::captionFor(const std::string& fileName)
{
    auto it = m_captions.find(fileName);
    if (it != m_captions.end())
        return it->second.get();
    const float pixels
        = std::round(kCaptionPixels * std::max(1.0f, static_cast<float>(m_frameHeight) / kCaptionReferenceHeight));
    Texture* caption = PlaceholderArt::createCaption(fileName, pixels);
    m_captions.emplace(fileName, caption);
    return caption;
}

// ---- clip groups

SDL_Texture* SdlRenderer::acquireTarget()
{
    if (!m_freeTargets.empty()) {
        SDL_Texture* target = m_freeTargets.back();
        m_freeTargets.pop_back();
        return target;
    }
    SDL_Texture* target
        = SDL_CreateTexture(m_renderer, kTargetFormat, SDL_TEXTUREACCESS_TARGET, m_frameWidth, m_frameHeight);
    if (!target)
        platformLog(LogLevel::Error, kTag, "cannot make a clip target: %s", SDL_GetError());
    return target;
}

void SdlRenderer::releaseTarget(SDL_Texture* target)
{
    if (target)
        m_freeTargets.push_back(target);
}

void SdlRenderer::setTarget(SDL_Texture* target)
{
    m_target = target;
    SDL_SetRenderTarget(m_renderer, target);
}

void SdlRenderer::beginClipStencil()
{
    if (!m_renderer)
        return;
    ClipGroup group;
    group.parent = m_target;
    group.stencil = acquireTarget();
    m_clips.push_back(group);
    // Without a target the stencil draws nowhere, and the group shows nothing.
    setTarget(group.stencil ? group.stencil : m_canvas);
    if (group.stencil) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_renderer);
    }
}

void SdlRenderer::beginClipContent(bool inverted, float alphaThreshold)
{
    if (!m_renderer || m_clips.empty())
        return;
    ClipGroup& group = m_clips.back();
    group.inverted = inverted;
    group.alphaThreshold = alphaThreshold;
    if (!group.content)
        group.content = acquireTarget();
    setTarget(group.content ? group.content : group.parent);
    if (group.content) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_renderer);
    }
}

void SdlRenderer::endClip()
{
    if (!m_renderer || m_clips.empty())
        return;
    const ClipGroup group = m_clips.back();
    m_clips.pop_back();
    composeClip(group);
    releaseTarget(group.stencil);
    releaseTarget(group.content);
    setTarget(group.parent);
}

void SdlRenderer::composeClip(const ClipGroup& group)
{
    if (!group.stencil || !group.content)
        return;
    std::vector<std::uint8_t> content = readTarget(group.content);
    ClipMask::apply(content, readTarget(group.stencil), group.inverted, group.alphaThreshold);
    SDL_UpdateTexture(m_composite, nullptr, content.data(), m_frameWidth * kBytesPerPixel);
    setTarget(group.parent);
    SDL_RenderCopy(m_renderer, m_composite, nullptr, nullptr);
}

void SdlRenderer::dropOpenClips()
{
    while (!m_clips.empty()) {
        releaseTarget(m_clips.back().stencil);
        releaseTarget(m_clips.back().content);
        m_clips.pop_back();
    }
}

std::vector<std::uint8_t> SdlRenderer::readTarget(SDL_Texture* target) const
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_frameWidth) * m_frameHeight * kBytesPerPixel);
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    SDL_SetRenderTarget(m_renderer, target);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
            m_frameWidth * kBytesPerPixel)
        != 0)
        platformLog(LogLevel::Error, kTag, "cannot read the frame back: %s", SDL_GetError());
    SDL_SetRenderTarget(m_renderer, previous);
    return pixels;
}

// ---- screenshots

Image SdlRenderer::captureFrame() const
{
    if (!m_renderer)
        return {};
    return Image(m_frameWidth, m_frameHeight, readTarget(m_canvas));
}

bool SdlRenderer::saveScreenshot(const std::string& path, std::string* error) const
{
    const Image frame = captureFrame();
    if (frame.isEmpty() || !frame.saveToPNG(path)) {
        if (error)
            *error = frame.isEmpty() ? "no frame to save" : "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    return true;
}

} // namespace eng
