// The darkness shortcut of SdlRenderer's clip groups: a stencil of a few plain
// shapes over content of one colour (a dark layer with light holes, a circle
// wipe) is drawn as the rectangles where the content shows, in its colour,
// without targets, masks or reading pixels back.
#include "engine/render/SdlRenderer.h"

#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/render/RectangleQuad.h"

#include <algorithm>

namespace eng {

namespace {

const char* const kTag = "render";
// A few stencils at once (nested or side by side) keep their rectangles.
constexpr std::size_t kCachedMasks = 4;
// Darkness and a fade of another colour in one frame each keep their shade.
constexpr std::size_t kShades = 3;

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

bool sameColour(const SDL_Color& a, const SDL_Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// How SDL's software renderer places a rectangle given in fractional pixels.
SDL_Rect placed(const SDL_FRect& r)
{
    return { static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h) };
}

} // namespace

std::optional<SDL_Color> SdlRenderer::fillColour(const StencilDraw& draw) const
{
    const SDL_Color tint = draw.vertices[0].color;
    if (!draw.texture)
        return tint;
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
    const bool oneColour = quad ? quad->oneColour : std::all_of(draw.vertices.begin(), draw.vertices.end(),
        [&](const SDL_Vertex& v) { return sameColour(v.color, draw.vertices.front().color); });
    if (!oneColour)
        return false;
    // A placeholder's caption shows through the stencil as it does outside a clip,
    // which only drawing it gives.
    if (draw.texture && draw.texture->isPlaceholder())
        return false;
    if (draw.texture && !uploaded(*draw.texture))
        return true; // nothing to draw it with, as the general path would find
    const std::optional<SDL_Color> colour = fillColour(draw);
    if (!colour)
        return quad && drawMaskedPicture(group, draw, *quad);
    flushCaption();
    if (colour->a == 0 || m_clipEmpty)
        return true;

    // Where the content can show: an upright rectangle's own, or all the stencil
    // leaves of the frame and the clip in force, less what a turned or scaled
    // content (the darkness on a shaking view) leaves out of it.
    std::optional<SDL_Rect> area = maskedArea(group);
    Cover cover = Cover::Whole;
    if (area && quad) {
        const SDL_Rect place = placed(quad->place());
        if (!SDL_IntersectRect(&*area, &place, &*area))
            area.reset();
    } else if (area) {
        cover = covers(draw.vertices, draw.indices.empty() ? nullptr : draw.indices.data(), draw.indices.size(), *area);
        if (cover == Cover::None)
            return false;
    }
    if (!area)
        return true;
    const std::vector<SDL_Rect>* shown = &shownFor(group.mask, *area, group.inverted);
    if (cover == Cover::Partly) {
        ShownRects::subtract(*shown, m_uncovered, m_shownParts);
        shown = &m_shownParts;
    }
    if (shown->empty())
        return true;
    noteContentDrawn(*area);
    fillShown(shown->data(), shown->size(), *colour);
    return true;
}

bool SdlRenderer::drawCovering(const std::vector<SDL_Vertex>& vertices, const int* indices, std::size_t indexCount)
{
    const SDL_Color colour = vertices.front().color;
    const bool oneColour = std::all_of(
        vertices.begin(), vertices.end(), [&](const SDL_Vertex& v) { return sameColour(v.color, colour); });
    SDL_Rect area { 0, 0, m_frameWidth, m_frameHeight };
    if (!oneColour || (m_clipRect && !SDL_IntersectRect(&area, &*m_clipRect, &area)))
        return false;
    // See-through, it is blended from its colour's shade, which only the frame
    // takes and only a large layer earns (as an upright one).
    const long frame = static_cast<long>(m_frameWidth) * m_frameHeight;
    if (colour.a < 255 && (m_target != m_canvas || static_cast<long>(area.w) * area.h * kLargeLayerShare < frame))
        return false;
    const Cover cover = covers(vertices, indices, indexCount, area);
    if (cover == Cover::None)
        return false;
    m_coverArea.assign(1, area);
    const std::vector<SDL_Rect>* rects = &m_coverArea;
    if (cover == Cover::Partly) {
        ShownRects::subtract(m_coverArea, m_uncovered, m_shownParts);
        rects = &m_shownParts;
    }
    if (colour.a == 0 || rects->empty())
        return true;
    if (colour.a < 255) {
        fillShown(rects->data(), rects->size(), colour);
        return true;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRects(m_renderer, rects->data(), static_cast<int>(rects->size()));
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    return true;
}

std::optional<SDL_Rect> SdlRenderer::maskedArea(const ClipGroup& group) const
{
    SDL_Rect area { 0, 0, m_frameWidth, m_frameHeight };
    // Inverted, the content shows wherever the shapes are not.
    if (m_clipEmpty || (!group.inverted && !SDL_IntersectRect(&group.mask.bounds, &area, &area))
        || (m_clipRect && !SDL_IntersectRect(&area, &*m_clipRect, &area)))
        return std::nullopt;
    return area;
}

SdlRenderer::Cover SdlRenderer::covers(const std::vector<SDL_Vertex>& vertices, const int* indices,
    std::size_t indexCount, const SDL_Rect& area)
{
    const auto direct = std::find_if(m_clips.rbegin(), m_clips.rend(),
        [this](const ClipGroup& group) { return group.direct && group.parent == m_target; });
    // Cheaply ruled out when the draw does not reach round the area, or round the
    // shapes of the clip that puts back what is outside them (their bounds reach
    // a pixel or two past them).
    SDL_Rect reach = area;
    if (direct != m_clips.rend() && !direct->inverted && SDL_IntersectRect(&area, &direct->mask.bounds, &reach)) {
        constexpr int kBoundsSlack = 2;
        reach = { reach.x + kBoundsSlack, reach.y + kBoundsSlack, reach.w - 2 * kBoundsSlack, reach.h - 2 * kBoundsSlack };
    }
    const SDL_FRect extent = RectangleQuad::extent(vertices.data(), vertices.size(), &SDL_Vertex::position);
    if (extent.x > static_cast<float>(reach.x) || extent.y > static_cast<float>(reach.y)
        || extent.x + extent.w < static_cast<float>(reach.x + reach.w)
        || extent.y + extent.h < static_cast<float>(reach.y + reach.h))
        return Cover::None;
    // The draw's triangles as a stencil of their own, every one counting, with
    // the buffers kept from frame to frame.
    if (m_coverDraw.empty())
        m_coverDraw.emplace_back();
    StencilDraw& shape = m_coverDraw.front();
    shape.vertices.assign(vertices.begin(), vertices.end());
    if (indices)
        shape.indices.assign(indices, indices + indexCount);
    else
        shape.indices.clear();
    if (!m_coverMask.assign(m_coverDraw, 1, m_frameWidth, m_frameHeight))
        return Cover::None;
    m_shownRects.build(m_coverMask, area, true, m_uncovered);
    // Left out along an edge of a layer larger than the view, a few rectangles.
    constexpr std::size_t kMostUncovered = 512;
    const Cover partly = m_uncovered.size() <= kMostUncovered ? Cover::Partly : Cover::None;
    if (m_uncovered.empty())
        return Cover::Whole;
    if (direct == m_clips.rend())
        return partly;
    // Both sets of rectangles are disjoint: every uncovered pixel is put back when
    // the put-back rectangles overlap the uncovered ones by all of their area.
    long uncovered = 0, putBack = 0;
    for (const SDL_Rect& left : m_uncovered) {
        uncovered += static_cast<long>(left.w) * left.h;
        for (const SDL_Rect& hidden : direct->hidden) {
            SDL_Rect both;
            if (SDL_IntersectRect(&left, &hidden, &both))
                putBack += static_cast<long>(both.w) * both.h;
        }
    }
    return putBack == uncovered ? Cover::Whole : partly;
}

const std::vector<SDL_Rect>& SdlRenderer::shownFor(const StencilMask& stencil, const SDL_Rect& area, bool inverted)
{
    ++m_maskClock;
    for (CachedMask& cached : m_masks)
        if (cached.inverted == inverted && SDL_RectEquals(&cached.area, &area) && cached.stencil.sameShapes(stencil)) {
            cached.lastUse = m_maskClock;
            return cached.rects;
        }
    if (m_masks.size() < kCachedMasks)
        m_masks.emplace_back();
    CachedMask& slot = *std::min_element(m_masks.begin(), m_masks.end(),
        [](const CachedMask& a, const CachedMask& b) { return a.lastUse < b.lastUse; });
    slot.stencil = stencil;
    slot.area = area;
    slot.inverted = inverted;
    slot.lastUse = m_maskClock;
    m_shownRects.build(stencil, area, inverted, slot.rects);
    return slot.rects;
}

void SdlRenderer::fillShown(const SDL_Rect* rects, std::size_t count, SDL_Color colour)
{
    // SDL blends a copy of alpha-less pixels at one alpha several times faster
    // than a fill of the same colour. Such a copy leaves the target opaque, which
    // is right only where it already was: on the frame, not in a clip's target.
    SDL_Texture* shade = colour.a < 255 && m_target == m_canvas ? shadeFor(colour) : nullptr;
    if (shade) {
        SDL_SetTextureAlphaMod(shade, colour.a);
        const int rows = std::min(kShadeRows, m_frameHeight);
        for (std::size_t i = 0; i < count; ++i)
            for (int top = 0; top < rects[i].h; top += rows) {
                const SDL_Rect band { rects[i].x, rects[i].y + top, rects[i].w, std::min(rows, rects[i].h - top) };
                const SDL_Rect from { band.x, 0, band.w, band.h };
                SDL_RenderCopy(m_renderer, shade, &from, &band);
            }
        return;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRects(m_renderer, rects, static_cast<int>(count));
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlRenderer::shadeFor(SDL_Color colour)
{
    const std::uint32_t rgb = argb({ colour.r, colour.g, colour.b, 255 });
    const auto kept = std::find_if(m_shades.begin(), m_shades.end(), [rgb](const Shade& s) { return s.rgb == rgb; });
    if (kept != m_shades.end()) {
        std::rotate(m_shades.begin(), kept, kept + 1);
        return m_shades.front().texture;
    }
    if (m_shades.size() < kShades) {
        SDL_Texture* texture = SDL_CreateTexture(
            m_renderer, kShadeFormat, SDL_TEXTUREACCESS_STATIC, m_frameWidth, std::min(kShadeRows, m_frameHeight));
        if (!texture) {
            platformLog(LogLevel::Error, kTag, "cannot make a %dx%d shade: %s", m_frameWidth,
                std::min(kShadeRows, m_frameHeight), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        m_shades.push_back({ texture, 0 });
    }
    // The least recently used colour makes way. Colours change seldom, so the
    // pixels are not kept. Filled a row at a time from one row: a buffer as
    // large as the shade costs more to touch than the copies.
    std::rotate(m_shades.begin(), m_shades.end() - 1, m_shades.end());
    Shade& shade = m_shades.front();
    shade.rgb = rgb;
    const std::vector<std::uint32_t> row(static_cast<std::size_t>(m_frameWidth), rgb);
    for (int y = 0; y < std::min(kShadeRows, m_frameHeight); ++y) {
        const SDL_Rect line { 0, y, m_frameWidth, 1 };
        SDL_UpdateTexture(shade.texture, &line, row.data(), m_frameWidth * static_cast<int>(sizeof(rgb)));
    }
    return shade.texture;
}

} // namespace eng
