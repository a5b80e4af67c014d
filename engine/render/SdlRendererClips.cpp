// The clip groups of SdlRenderer (see the class comment).
#include "engine/render/SdlRenderer.h"

#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/render/ClipMask.h"
#include "engine/render/RectangleQuad.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

const char* const kTag = "render";
constexpr int kBytesPerPixel = Image::kBytesPerPixel;

// Wipes the whole of the current target to transparent black, since SDL_RenderClear ignores the
// clip rectangle. It leaves the renderer's draw colour at zero alpha, so code that draws with that
// colour afterwards has to set its own.
void clearTarget(SDL_Renderer* renderer)
{
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
}

} // namespace

// Takes a target from the pool or creates one of frame size. A reused target still holds its last
// pixels, so callers clear it before drawing. The result is null when SDL cannot create the
// texture.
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

void SdlRenderer::beginClipStencil()
{
    if (!m_renderer)
        return;
    // A caption pending belongs to what was drawn before the group.
    flushCaption();
    // A group inside content that was being kept needs the content's target.
    if (!m_clips.empty() && m_clips.back().phase == ClipGroup::Phase::RecordingContent)
        materialize(m_clips.back());
    // A group inside a stencil draws into that stencil, so it must exist now.
    if (!m_clips.empty() && m_clips.back().phase == ClipGroup::Phase::RecordingStencil) {
        drawStencilTargets(m_clips.back());
        m_clips.back().phase = ClipGroup::Phase::DrawingStencil;
    }
    ClipGroup group = takeGroup();
    group.parent = m_target;
    m_clips.push_back(std::move(group));
}

SdlRenderer::ClipGroup SdlRenderer::takeGroup()
{
    if (m_spareGroups.empty())
        return {};
    ClipGroup group = std::move(m_spareGroups.back());
    m_spareGroups.pop_back();
    return group;
}

void SdlRenderer::recycleGroup(ClipGroup&& group)
{
    // Only the buffers are kept; everything else starts afresh.
    ClipGroup spare;
    recycleDraws(group.stencilDraws);
    recycleDraws(group.contentDraws);
    spare.stencilDraws = std::move(group.stencilDraws);
    spare.contentDraws = std::move(group.contentDraws);
    spare.mask.triangles = std::move(group.mask.triangles);
    spare.mask.triangles.clear();
    spare.hidden = std::move(group.hidden);
    spare.hidden.clear();
    m_spareGroups.push_back(std::move(spare));
}

// Copies the geometry in m_scratch, so the scratch buffer is free for the next draw. The texture
// is kept as a bare pointer and must stay alive until the draw is replayed or recycled. Missing
// indices become an empty list, which the replay turns back into a null pointer.
void SdlRenderer::keepDraw(std::vector<StencilDraw>& into, const Texture* texture, const int* indices,
    std::size_t indexCount)
{
    StencilDraw draw;
    if (!m_spareDraws.empty()) {
        draw = std::move(m_spareDraws.back());
        m_spareDraws.pop_back();
    }
    draw.texture = texture;
    draw.vertices.assign(m_scratch.begin(), m_scratch.end());
    if (indices)
        draw.indices.assign(indices, indices + indexCount);
    else
        draw.indices.clear();
    into.push_back(std::move(draw));
}

// Moves each draw to the spare list with its buffers emptied but still allocated. The old texture
// pointer stays in the spare until keepDraw overwrites it.
void SdlRenderer::recycleDraws(std::vector<StencilDraw>& draws)
{
    for (StencilDraw& draw : draws) {
        draw.vertices.clear();
        draw.indices.clear();
        m_spareDraws.push_back(std::move(draw));
    }
    draws.clear();
}

// Replays the recorded stencil into two targets: coverage marks each pixel the geometry touches,
// whatever its alpha, while stencil holds the real pixels. If either target is missing the group
// shows nothing, and the one that was obtained is returned by releaseGroup.
void SdlRenderer::drawStencilTargets(ClipGroup& group)
{
    group.stencil = acquireTarget();
    group.coverage = acquireTarget();
    if (!group.stencil || !group.coverage) {
        group.showsNothing = true;
        return;
    }
    setTarget(group.coverage);
    clearTarget(m_renderer);
    for (StencilDraw& draw : group.stencilDraws) {
        // White is put on a copy because the second pass still needs the original colours.
        std::vector<SDL_Vertex> white = draw.vertices;
        for (SDL_Vertex& v : white)
            v.color = { 255, 255, 255, 255 };
        SDL_RenderGeometry(m_renderer, nullptr, white.data(), static_cast<int>(white.size()),
            draw.indices.empty() ? nullptr : draw.indices.data(), static_cast<int>(draw.indices.size()));
    }
    // The stencil comes second so that it is left as the current target, which drawCoverage checks
    // for and a nested group takes as its parent.
    setTarget(group.stencil);
    clearTarget(m_renderer);
    for (StencilDraw& draw : group.stencilDraws)
        renderPixels(draw.texture, draw.vertices, draw.indices.empty() ? nullptr : draw.indices.data(),
            draw.indices.size());
    recycleDraws(group.stencilDraws);
}

// Repeats the geometry in m_scratch into the coverage target while a stencil is being drawn live,
// then returns to the stencil. It overwrites the scratch colours with white, so whatever needs the
// real ones has to run first.
void SdlRenderer::drawCoverage(const int* indices, std::size_t indexCount)
{
    if (m_clips.empty() || m_clips.back().phase != ClipGroup::Phase::DrawingStencil
        || m_target != m_clips.back().stencil || !m_clips.back().coverage)
        return;
    for (SDL_Vertex& v : m_scratch)
        v.color = { 255, 255, 255, 255 };
    SDL_Texture* stencil = m_target;
    setTarget(m_clips.back().coverage);
    SDL_RenderGeometry(m_renderer, nullptr, m_scratch.data(), static_cast<int>(m_scratch.size()), indices,
        indices ? static_cast<int>(indexCount) : 0);
    setTarget(stencil);
}

// Ends the stencil and picks the cheapest way to clip: a clip rectangle, showing nothing,
// recording against a mask of shapes, or full targets. A stencil that is already being drawn live
// goes straight to a content target. A second call for the same group is ignored.
void SdlRenderer::beginClipContent(bool inverted, float alphaThreshold)
{
    if (!m_renderer || m_clips.empty() || m_clips.back().phase == ClipGroup::Phase::Content
        || m_clips.back().phase == ClipGroup::Phase::RecordingContent)
        return;
    ClipGroup& group = m_clips.back();
    group.inverted = inverted;
    group.alphaThreshold = alphaThreshold;
    if (group.phase == ClipGroup::Phase::RecordingStencil) {
        SDL_Rect rect;
        const StencilDraw::Shape shape = StencilDraw::classify(group.stencilDraws, alphaThreshold, rect);
        const bool nothing = shape == StencilDraw::Shape::Nothing;
        // An inverted rectangle is not taken here, because a clip rectangle can only keep what
        // lies inside it.
        if ((shape == StencilDraw::Shape::Rectangle && !inverted) || (nothing && inverted)) {
            // Inverted around nothing, the content shows everywhere.
            group.byClipRect = true;
            group.rect = inverted ? SDL_Rect { 0, 0, m_frameWidth, m_frameHeight } : rect;
        } else if (nothing) {
            group.showsNothing = true;
        }
        if (group.byClipRect || group.showsNothing) {
            group.phase = ClipGroup::Phase::Content;
            recycleDraws(group.stencilDraws);
            applyClipRect();
            return;
        }
        if (m_fastPaths) {
            group.masked = group.mask.assign(group.stencilDraws, alphaThreshold, m_frameWidth, m_frameHeight);
            if (group.masked) {
                group.phase = ClipGroup::Phase::RecordingContent;
                return;
            }
        }
        drawStencilTargets(group);
    }
    beginContentTarget(group);
}

void SdlRenderer::beginContentTarget(ClipGroup& group)
{
    group.phase = ClipGroup::Phase::Content;
    // With no target the group is marked as showing nothing, so isDiscarding reports true until it
    // closes.
    group.content = group.showsNothing ? nullptr : acquireTarget();
    if (!group.content) {
        group.showsNothing = true;
        return;
    }
    setTarget(group.content);
    clearTarget(m_renderer);
}

void SdlRenderer::materialize(ClipGroup& group, bool ended)
{
    if (beginDirect(group)) {
        if (!group.showsNothing)
            for (StencilDraw& draw : group.contentDraws)
                renderPixels(draw.texture, draw.vertices, draw.indices.empty() ? nullptr : draw.indices.data(),
                    draw.indices.size());
        recycleDraws(group.contentDraws);
        return;
    }
    // A stencil of plain shapes needs no targets: its pixels are worked out when
    // the content is merged.
    if (!group.masked)
        drawStencilTargets(group);
    beginContentTarget(group);
    if (!group.showsNothing)
        replayContent(group, group.contentDraws, ended);
    recycleDraws(group.contentDraws);
}

void SdlRenderer::replayContent(ClipGroup& group, std::vector<StencilDraw>& draws, bool ended)
{
    // Alone, a draw can be written rather than blended into the cleared target: the
    // same pixels with straight alpha, so blending it in (the merge) and undoing
    // the premultiplication are both saved. A placeholder's box and caption are two.
    const bool lone = ended && m_fastPaths && group.masked && draws.size() == 1
        && !(draws.front().texture && draws.front().texture->isPlaceholder());
    SDL_Texture* texture = lone && draws.front().texture ? uploaded(*draws.front().texture) : nullptr;
    if (lone) {
        // Tells composeClip that colours are not premultiplied. A red of 200 at alpha 128 is
        // stored as 200 when written, but as about 100 when blended into the cleared target.
        group.straight = true;
        // Geometry without a texture follows the renderer's blend mode, and textured geometry
        // follows the texture's, so both are switched.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        if (texture)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    for (StencilDraw& draw : draws) {
        const int* indices = draw.indices.empty() ? nullptr : draw.indices.data();
        if (lone) {
            noteContentDrawn(draw.vertices);
            SDL_RenderGeometry(m_renderer, texture, draw.vertices.data(), static_cast<int>(draw.vertices.size()),
                indices, indices ? static_cast<int>(draw.indices.size()) : 0);
        } else {
            renderPixels(draw.texture, draw.vertices, indices, draw.indices.size());
        }
    }
    if (lone) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        // Textures listed in m_opaque stay at no blending; the others go back to blending.
        if (texture && !m_opaque.count(draws.front().texture))
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderer::endClip()
{
    if (!m_renderer || m_clips.empty())
        return;
    // The last placeholder's caption belongs to the content, before it is merged.
    flushCaption();
    if (m_clips.back().phase == ClipGroup::Phase::RecordingContent) {
        if (drawMasked(m_clips.back())) {
            recycleGroup(std::move(m_clips.back()));
            m_clips.pop_back();
            return;
        }
        materialize(m_clips.back(), true);
        // A kept placeholder drawn just now left its caption pending: it keeps to
        // the group's stencil too, so it is drawn before the hidden pixels come back
        // or the content is merged.
        flushCaption();
    }
    ClipGroup group = std::move(m_clips.back());
    m_clips.pop_back();
    if (group.direct)
        endDirect(group);
    else if (group.phase == ClipGroup::Phase::Content && group.content && !group.showsNothing)
        composeClip(group);
    releaseGroup(group);
    setTarget(group.parent);
    recycleGroup(std::move(group));
}

bool SdlRenderer::beginDirect(ClipGroup& group)
{
    if (!m_fastPaths || !group.masked)
        return false;
    // What is drawn into a stencil must reach its coverage too, which only the
    // general way does.
    const bool intoStencil = std::any_of(m_clips.begin(), m_clips.end(),
        [this](const ClipGroup& g) { return m_target && (g.stencil == m_target || g.coverage == m_target); });
    if (intoStencil)
        return false;
    group.phase = ClipGroup::Phase::Content;
    const std::optional<SDL_Rect> area = maskedArea(group);
    if (!area) {
        group.showsNothing = true;
        return true;
    }
    // A turned view's rectangle that still fills its area hides nothing: no
    // copies and no target at all.
    m_shownRects.build(group.mask, *area, !group.inverted, group.hidden);
    if (!group.hidden.empty()) {
        group.saved = acquireTarget();
        if (!group.saved) {
            group.showsNothing = true;
            return true;
        }
        SDL_Texture* parent = m_target;
        setTarget(group.saved);
        copyRects(parent, group.hidden);
        setTarget(parent);
    }
    group.direct = true;
    group.byClipRect = true;
    group.rect = *area;
    applyClipRect();
    return true;
}

void SdlRenderer::endDirect(const ClipGroup& group)
{
    // The clip in force still holds the group's area, and the hidden pixels lie in it.
    if (group.saved && !m_clipEmpty)
        copyRects(group.saved, group.hidden);
}

void SdlRenderer::copyRects(SDL_Texture* from, const std::vector<SDL_Rect>& rects)
{
    // SDL takes the blend mode with each copy as it is queued.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(from, &mode);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& rect : rects)
        SDL_RenderCopy(m_renderer, from, &rect, &rect);
    SDL_SetTextureBlendMode(from, mode);
}

void SdlRenderer::composeClip(const ClipGroup& group)
{
    // Outside what the content drew there is nothing to show.
    const SDL_Rect& area = group.drawn;
    if (area.w <= 0 || area.h <= 0)
        return;
    ++m_mergedClips;
    const bool everyPixel = group.alphaThreshold >= 1;
    readTarget(group.content, kClipFormat, m_contentPixels, &area);
    if (group.masked && !group.stencil) {
        // Full alpha (the last byte, the top of a little-endian word) where the shapes count.
        constexpr std::uint32_t kCounts = 0xFF000000u;
        m_maskWords.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
        group.mask.rasterize(m_maskWords.data(), area.w, kCounts, 0, &area);
        m_stencilPixels.resize(m_maskWords.size() * sizeof(std::uint32_t));
        std::memcpy(m_stencilPixels.data(), m_maskWords.data(), m_stencilPixels.size());
    } else {
        readTarget(everyPixel ? group.coverage : group.stencil, kClipFormat, m_stencilPixels, &area);
    }
    ClipMask::apply(m_contentPixels, m_stencilPixels, group.inverted, group.alphaThreshold, !group.straight);
    SDL_UpdateTexture(m_composite, &area, m_contentPixels.data(), area.w * kBytesPerPixel);
    setTarget(group.parent);
    if (!m_clipEmpty) {
        SDL_RenderCopy(m_renderer, m_composite, &area, &area);
        noteContentDrawn(area);
    }
}

void SdlRenderer::noteContentDrawn(const SDL_Rect& area)
{
    // Groups that draw straight into their parent's target (clip rectangles,
    // masks) may sit above the one whose content this is.
    const auto owner = std::find_if(m_clips.rbegin(), m_clips.rend(),
        [this](const ClipGroup& group) { return group.content && group.content == m_target; });
    if (owner == m_clips.rend())
        return;
    // Grows to the bounding box: {10, 10, 20, 20} joined with {40, 0, 10, 10} becomes {10, 0, 40,
    // 30}. Untouched pixels inside it only cost time.
    SDL_Rect& drawn = owner->drawn;
    if (drawn.w <= 0 || drawn.h <= 0)
        drawn = area;
    else
        SDL_UnionRect(&drawn, &area, &drawn);
}

void SdlRenderer::noteContentDrawn(const std::vector<SDL_Vertex>& vertices)
{
    if (vertices.empty() || m_clips.empty())
        return;
    const SDL_FRect extent = RectangleQuad::extent(vertices.data(), vertices.size(), &SDL_Vertex::position);
    const float minX = extent.x, maxX = extent.x + extent.w, minY = extent.y, maxY = extent.y + extent.h;
    // A pixel either side for the rasteriser's rounding, within the frame.
    const auto clamp = [](float value, int high) {
        return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(high)));
    };
    // For example, x from 10.4 to 20.2 gives left 9 and right 22. Geometry wholly off the frame
    // collapses to an empty range and is not noted.
    const int left = clamp(std::floor(minX) - 1, m_frameWidth), top = clamp(std::floor(minY) - 1, m_frameHeight);
    const int right = clamp(std::ceil(maxX) + 1, m_frameWidth), bottom = clamp(std::ceil(maxY) + 1, m_frameHeight);
    if (right > left && bottom > top)
        noteContentDrawn(SDL_Rect { left, top, right - left, bottom - top });
}

// Intersects the rectangles of the open groups that draw into the current target; {0, 0, 100, 100}
// with {50, 50, 100, 100} leaves {50, 50, 50, 50}. The result depends on m_clips and m_target, so
// it goes stale when either changes.
void SdlRenderer::applyClipRect()
{
    std::optional<SDL_Rect> clip;
    for (const ClipGroup& group : m_clips) {
        if (!group.byClipRect || group.parent != m_target)
            continue;
        SDL_Rect both = group.rect;
        // Once empty, the clip stays empty through the remaining groups, because intersecting with
        // an empty rectangle fails again.
        if (clip && !SDL_IntersectRect(&*clip, &group.rect, &both))
            both = {};
        clip = both;
    }
    m_clipEmpty = clip && (clip->w <= 0 || clip->h <= 0);
    // SDL takes an empty rectangle as no clipping at all; drawing stops instead.
    m_clipRect = m_clipEmpty ? std::nullopt : clip;
    restoreSdlClipRect();
}

void SdlRenderer::restoreSdlClipRect() const
{
    SDL_RenderSetClipRect(m_renderer, m_clipRect ? &*m_clipRect : nullptr);
}

// Abandons the open groups without merging their content. Targets are released before the buffers
// are recycled, as recycleGroup would lose them.
void SdlRenderer::dropOpenClips()
{
    while (!m_clips.empty()) {
        releaseGroup(m_clips.back());
        recycleGroup(std::move(m_clips.back()));
        m_clips.pop_back();
    }
    m_clipRect.reset();
    m_clipEmpty = false;
}

// One group that shows nothing silences everything nested in it, so the whole stack is searched
// and not just its top.
bool SdlRenderer::isDiscarding() const
{
    return m_clipEmpty
        || std::any_of(m_clips.begin(), m_clips.end(), [](const ClipGroup& group) { return group.showsNothing; });
}

void SdlRenderer::releaseGroup(const ClipGroup& group)
{
    for (SDL_Texture* target : { group.stencil, group.coverage, group.content, group.saved })
        releaseTarget(target);
}

} // namespace eng
