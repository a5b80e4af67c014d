// The darkness shortcut of SdlRenderer's clip groups: a stencil of a few plain
// shapes over content of one colour (a dark layer with light holes, a circle
// wipe) is drawn as fills around the shapes and one blended mask the size of
// the shapes, without frame-sized targets or reading pixels back.
#include "engine/render/SdlRenderer.h"

#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/RectangleQuad.h"

#include <algorithm>

namespace eng {

namespace {

const char* const kTag = "render";
// A few stencils at once (nested or side by side) keep their masks.
constexpr std::size_t kCachedMasks = 4;

Uint8 modulate(Uint8 a, Uint8 b)
{
    return static_cast<Uint8>((static_cast<unsigned>(a) * b + 127) / 255);
}

SDL_Color modulate(SDL_Color a, SDL_Color b)
{
    return { modulate(a.r, b.r), modulate(a.g, b.g), modulate(a.b, b.b), modulate(a.a, b.a) };
}

// A pixel of kTargetFormat.
std::uint32_t argb(SDL_Color c)
{
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16)
        | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

bool sameColour(SDL_Color a, SDL_Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// How SDL's software renderer places a rectangle given in fractional pixels.
SDL_Rect placed(const SDL_FRect& r)
{
    return { static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h) };
}

void fill(SDL_Renderer* renderer, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    const SDL_Rect rect { x, y, w, h };
    SDL_RenderFillRect(renderer, &rect);
}

} // namespace

std::optional<SDL_Color> SdlRenderer::fillColour(const StencilDraw& draw) const
{
    const SDL_Color tint = draw.vertices[0].color;
    if (!draw.texture)
        return tint;
    if (draw.texture->isPlaceholder()) {
        // As drawPlaceholder tints the box (a clipped placeholder's caption never shows).
        const Color3B box = PlaceholderArt::colorForName(draw.texture->getFileName());
        return SDL_Color { static_cast<Uint8>(box.r * tint.r / 255), static_cast<Uint8>(box.g * tint.g / 255),
            static_cast<Uint8>(box.b * tint.b / 255), tint.a };
    }
    const auto uniform = m_uniform.find(draw.texture);
    if (uniform == m_uniform.end())
        return std::nullopt;
    return modulate(uniform->second, tint);
}

bool SdlRenderer::drawMasked(const ClipGroup& group)
{
    if (group.contentDraws.empty() || group.showsNothing)
        return true;
    const StencilDraw& draw = group.contentDraws.front();
    if (group.contentDraws.size() != 1 || !group.masked)
        return false;
    const auto quad = RectangleQuad::find(draw.vertices.data(), draw.vertices.size(),
        draw.indices.empty() ? nullptr : draw.indices.data(), draw.indices.size());
    if (!quad || !quad->oneColour)
        return false;
    if (draw.texture && !draw.texture->isPlaceholder() && !uploaded(*draw.texture))
        return true; // nothing to draw it with, as the general path would find
    const std::optional<SDL_Color> colour = fillColour(draw);
    if (!colour)
        return false;
    flushCaption();
    if (colour->a == 0 || m_clipEmpty)
        return true;

    // The content's rectangle within the clip already in force.
    SDL_Rect area = placed(quad->place());
    if (m_clipRect && !SDL_IntersectRect(&area, &*m_clipRect, &area))
        return true;
    const SDL_Rect& shapes = group.mask.bounds;
    const bool anyShape = shapes.w > 0 && shapes.h > 0;
    // Made first: making it switches targets, which resets the clip.
    SDL_Texture* mask = anyShape ? maskFor(group.mask, *colour, group.inverted) : nullptr;
    SDL_RenderSetClipRect(m_renderer, &area);
    noteContentDrawn(area);
    if (group.inverted) {
        // Around the shapes' box the content shows everywhere.
        SDL_SetRenderDrawBlendMode(m_renderer, colour->a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, colour->r, colour->g, colour->b, colour->a);
        if (!anyShape) {
            fill(m_renderer, area.x, area.y, area.w, area.h);
        } else {
            const int right = shapes.x + shapes.w, bottom = shapes.y + shapes.h;
            fill(m_renderer, 0, 0, m_frameWidth, shapes.y);
            fill(m_renderer, 0, bottom, m_frameWidth, m_frameHeight - bottom);
            fill(m_renderer, 0, shapes.y, shapes.x, shapes.h);
            fill(m_renderer, right, shapes.y, m_frameWidth - right, shapes.h);
        }
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    if (mask) {
        const SDL_Rect source { 0, 0, shapes.w, shapes.h };
        SDL_RenderCopy(m_renderer, mask, &source, &shapes);
    }
    restoreSdlClipRect();
    return true;
}

SDL_Texture* SdlRenderer::maskFor(const StencilMask& stencil, SDL_Color colour, bool inverted)
{
    ++m_maskClock;
    for (CachedMask& cached : m_masks)
        if (cached.inverted == inverted && sameColour(cached.colour, colour) && cached.stencil.sameShapes(stencil)) {
            cached.lastUse = m_maskClock;
            return cached.texture;
        }
    if (m_masks.size() < kCachedMasks)
        m_masks.emplace_back();
    CachedMask& slot = *std::min_element(m_masks.begin(), m_masks.end(),
        [](const CachedMask& a, const CachedMask& b) { return a.lastUse < b.lastUse; });
    const SDL_Rect& bounds = stencil.bounds;
    if (!slot.texture || slot.width < bounds.w || slot.height < bounds.h) {
        if (slot.texture)
            SDL_DestroyTexture(slot.texture);
        slot.width = std::max(slot.width, bounds.w);
        slot.height = std::max(slot.height, bounds.h);
        slot.texture
            = SDL_CreateTexture(m_renderer, kTargetFormat, SDL_TEXTUREACCESS_STREAMING, slot.width, slot.height);
        if (!slot.texture) {
            platformLog(LogLevel::Error, kTag, "cannot make a %dx%d clip mask: %s", slot.width, slot.height,
                SDL_GetError());
            slot = {};
            return nullptr;
        }
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
    }
    slot.stencil = stencil;
    slot.colour = colour;
    slot.inverted = inverted;
    slot.lastUse = m_maskClock;

    // The content's colour where it shows, nothing elsewhere.
    const std::uint32_t shown = argb(colour);
    const SDL_Rect area { 0, 0, bounds.w, bounds.h };
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot.texture, &area, &pixels, &pitch) != 0) {
        platformLog(LogLevel::Error, kTag, "cannot write a clip mask: %s", SDL_GetError());
        slot.stencil = {};
        return nullptr;
    }
    stencil.rasterize(static_cast<std::uint32_t*>(pixels), pitch / static_cast<int>(sizeof(std::uint32_t)),
        inverted ? 0 : shown, inverted ? shown : 0);
    SDL_UnlockTexture(slot.texture);
    return slot.texture;
}

} // namespace eng
