#pragma once

#include "engine/assets/Image.h"
#include "engine/base/RefPtr.h"
#include "engine/render/ScaledPictures.h"
#include "engine/render/TurnedPictures.h"
#include "engine/render/ShownRects.h"
#include "engine/render/StencilDraw.h"
#include "engine/render/StencilMask.h"
#include "engine/scene/Renderer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

struct RectangleQuad;

// The desktop renderer over SDL2's 2D renderer. A frame is drawn into a canvas of
// the frame size (device pixels); the design area is stretched over it (exact fit),
// and `present` shows the canvas on the renderer's output, whatever that output's
// size. Keeping the frame in a texture of its own is what lets a screenshot read
// the last frame back at any time.
//
// Engine textures are uploaded on first use and kept in their renderer slot until
// the texture dies or the renderer shuts down. A placeholder texture (a missing
// image) draws as a box in a colour derived from its name with the name inside.
//
// A clip group keeps its stencil's draws until its content begins. A stencil that
// is one opaque axis-aligned rectangle (scroll and table views) clips with the
// renderer's clip rectangle. A stencil of plain untextured shapes (a turned or
// scaled view's rectangle, light circles) is rasterised on the CPU as SDL would:
// content of one colour is drawn as the rectangles where it shows; any other
// content is drawn straight into the surrounding target, as a stencil buffer
// would let it, after the pixels it must not change there were copied aside, and
// those are put back at the group's end. Any other stencil draws itself and the
// content into targets of their own and, at its end, merges the content into the
// surrounding target through the stencil (see ClipMask). That stencil is also
// drawn as bare coverage: without an alpha threshold every pixel its shapes
// cover counts, transparent or not. It reads pixels back, so it is slow, but it
// is exact, nests, and needs no stencil buffer, which SDL's 2D renderer does not
// have.
class SdlRenderer : public Renderer {
public:
    // Draws through `renderer` (not owned; it must outlive this object or see
    // `shutdown` first). Null when the renderer cannot draw into textures.
    static std::unique_ptr<SdlRenderer> create(SDL_Renderer* renderer, int frameWidth, int frameHeight);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Size designSize) override;
    void endFrame() override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, std::size_t vertexCount, const int* indices,
        std::size_t indexCount) override;
    void beginClipStencil() override;
    void beginClipContent(bool inverted, float alphaThreshold) override;
    void endClip() override;

    // Shows the last frame on the renderer's output, stretched to it.
    void present();
    // The last frame, frame-sized RGBA.
    Image captureFrame() const;
    // Writes the last frame as PNG. False (with `error` set) when it cannot.
    bool saveScreenshot(const std::string& path, std::string* error = nullptr) const;

    int getFrameWidth() const { return m_frameWidth; }
    int getFrameHeight() const { return m_frameHeight; }
    // Engine textures that hold an uploaded copy right now.
    std::size_t getUploadedTextureCount() const { return m_uploaded.size(); }
    // Stencils kept (as the rectangles where their content shows) for clip groups
    // drawn through the darkness shortcut.
    std::size_t getCachedMaskCount() const { return m_masks.size(); }
    // Frame-sized textures of one colour kept for blending see-through rectangles.
    std::size_t getShadeCount() const { return m_shades.size(); }
    // How often this frame the renderer moved SDL to another target (each one
    // makes SDL run the draws it has queued).
    int getTargetSwitchCount() const { return m_targetSwitches; }
    // Clip groups this frame whose content was read back from a target of its own
    // and merged through the stencil.
    int getMergedClipCount() const { return m_mergedClips; }
    // Turned see-through pictures this frame blended by our own walk of SDL's triangles.
    int getTurnedPictureCount() const { return m_turned.drawn(); }
    // Frees every uploaded texture and off-screen target; the renderer draws nothing afterwards.
    void shutdown();
    // The rectangle and darkness shortcuts (on by default). Off, everything goes
    // through the triangle rasteriser and the general clip groups, and textures
    // are uploaded in their own byte order: the same picture, for comparing the
    // two. A change uploads every texture again.
    void setFastPaths(bool enabled);
    bool hasFastPaths() const { return m_fastPaths; }
    // Stretched see-through pictures kept at their shown size (on by default, one
    // of the fast paths). Off, SDL stretches them at every draw: the same picture,
    // for comparing the two.
    void setKeptStretches(bool enabled);
    // Stretched pictures kept right now.
    std::size_t getKeptStretchCount() const { return m_scaled.size(); }

private:
    // The caption of the placeholder being drawn, written once its last piece is.
    struct PendingCaption {
        const Texture* texture { nullptr };
        float minX { 0 }, minY { 0 }, maxX { 0 }, maxY { 0 };
        uint8_t alpha { 0 };
        // Texture coordinates of each piece so far: a piece that overlaps one is
        // another copy of the image, not the next piece of this one.
        std::vector<Rect> pieces;
    };
    struct ClipGroup {
        enum class Phase {
            RecordingStencil, // draws are kept in `stencilDraws`
            DrawingStencil, // into the stencil and coverage targets (a group nested in the stencil forced it)
            // A stencil of plain shapes: content draws are kept in `contentDraws`
            // until the group ends (one colour quad: drawn as the rectangles where it shows) or
            // proves to need targets.
            RecordingContent,
            Content,
        };
        Phase phase { Phase::RecordingStencil };
        SDL_Texture* parent { nullptr };
        std::vector<StencilDraw> stencilDraws;
        // A stencil of plain shapes (`masked`): its counting triangles.
        StencilMask mask;
        bool masked { false };
        std::vector<StencilDraw> contentDraws;
        // The content draws straight into the parent, within `rect`.
        bool byClipRect { false };
        SDL_Rect rect {};
        // With a stencil of plain shapes (byClipRect too, `rect` round where it can
        // show): the parent's pixels at `hidden` were copied into `saved` and go
        // back at the end.
        bool direct { false };
        std::vector<SDL_Rect> hidden;
        SDL_Texture* saved { nullptr };
        SDL_Texture* stencil { nullptr };
        SDL_Texture* coverage { nullptr };
        SDL_Texture* content { nullptr };
        bool inverted { false };
        float alphaThreshold { 1 };
        // The pixels its content target was drawn on (empty: none): only those are
        // read back, masked and merged.
        SDL_Rect drawn {};
        // Its one content draw was written unblended: straight alpha, no overlaps.
        bool straight { false };
        // The content shows nowhere (or a target could not be made): it is not drawn.
        bool showsNothing { false };
    };

    static constexpr SDL_PixelFormatEnum kTargetFormat = SDL_PIXELFORMAT_ARGB8888;
    // Clip groups read and write pixels in the byte order the targets already have
    // on little-endian machines (no conversion); the mask needs alpha in byte 3.
    static constexpr SDL_PixelFormatEnum kClipFormat = SDL_PIXELFORMAT_BGRA32;
    // No alpha channel: copied at one alpha, SDL's software renderer blends it
    // two channels at a time.
    static constexpr SDL_PixelFormatEnum kShadeFormat = SDL_PIXELFORMAT_RGB888;
    // A see-through fill covering at least 1 / this of the frame is blended from a shade.
    static constexpr long kLargeLayerShare = 8;
    // A shade is the frame's width and this many rows, copied band by band: its
    // pixels are all alike, and making a whole frame of them (tens of megabytes at
    // a phone's size) cost the frame that first showed a popup's dim layer more
    // than all its drawing.
    static constexpr int kShadeRows = 128;

    SdlRenderer(SDL_Renderer* renderer, int frameWidth, int frameHeight);
    bool initCanvas();
    void releaseUploads();
    void toPixels(const Vertex* vertices, std::size_t count, std::vector<SDL_Vertex>& out) const;
    SDL_Texture* uploaded(const Texture& texture);
    // An opaque one-colour rectangle, or an opaque texture's upright region shown
    // untinted, drawn by SDL's rectangle fill or copy; false when it is neither.
    bool drawRectangle(const Texture* texture, SDL_Texture* sdlTexture, const std::vector<SDL_Vertex>& vertices,
        const int* indices, std::size_t indexCount);
    bool drawSeeThroughFill(const SDL_FRect& place, SDL_Color colour);
    // A see-through texture's upright region stretched onto the frame, from its
    // kept stretched copy and only where that shows; false when it has none.
    bool drawTurnedPicture(const Texture* texture, SDL_Texture* sdlTexture, bool opaque,
        const std::vector<SDL_Vertex>& vertices, const int* indices, std::size_t indexCount);
    bool drawKeptStretch(const Texture& texture, SDL_Texture* sdlTexture, const std::vector<SDL_Vertex>& vertices,
        const RectangleQuad& quad);
    // The texels of an upright quad that may be drawn from a kept stretch, and
    // (`whole`) the frame pixels it covers; none when it may not.
    std::optional<SDL_Rect> stretchOf(const Texture& texture, SDL_Texture* sdlTexture, const SDL_Vertex* vertices,
        const RectangleQuad& quad, SDL_Rect& whole) const;
    // Through drawRectangle when it can, else SDL's triangles.
    void geometry(const Texture* texture, SDL_Texture* sdlTexture, const std::vector<SDL_Vertex>& vertices,
        const int* indices, std::size_t indexCount);
    void drawPlaceholder(const Texture& texture, std::vector<SDL_Vertex>& vertices, const int* indices,
        std::size_t indexCount);
    void addCaptionPiece(const Texture& texture, const std::vector<SDL_Vertex>& vertices);
    void flushCaption();
    struct Caption;
    Caption& captionFor(const std::string& fileName, int pixels);
    Texture* captionTexture(const std::string& fileName, int pixels);
    SDL_Texture* acquireTarget();
    void releaseTarget(SDL_Texture* target);
    void setTarget(SDL_Texture* target);
    // Into `pixels` (resized to the frame), so buffers are reused frame after frame.
    void readTarget(SDL_Texture* target, std::uint32_t format, std::vector<std::uint8_t>& pixels,
        const SDL_Rect* area = nullptr) const;
    // Widens the content extent of the group drawing into the current target.
    void noteContentDrawn(const SDL_Rect& area);
    void noteContentDrawn(const std::vector<SDL_Vertex>& vertices);
    void renderPixels(const Texture* texture, std::vector<SDL_Vertex>& vertices, const int* indices,
        std::size_t indexCount);
    void drawStencilTargets(ClipGroup& group);
    void composeClip(const ClipGroup& group);
    void drawCoverage(const int* indices, std::size_t indexCount);
    void releaseGroup(const ClipGroup& group);
    // Groups and kept draws are recycled with their buffers, so that a steady frame
    // of clip groups allocates nothing.
    ClipGroup takeGroup();
    void recycleGroup(ClipGroup&& group);
    void keepDraw(std::vector<StencilDraw>& into, const Texture* texture, const int* indices, std::size_t indexCount);
    void recycleDraws(std::vector<StencilDraw>& draws);
    // Content into a target of its own, after whatever was kept of it.
    void beginContentTarget(ClipGroup& group);
    // A group whose content was kept goes the general way from here; `ended`
    // when no more content comes.
    void materialize(ClipGroup& group, bool ended = false);
    // The kept draws into the content target; a lone one unblended when it can.
    void replayContent(ClipGroup& group, std::vector<StencilDraw>& draws, bool ended);
    // The group's one content draw of one colour, drawn as the rectangles where
    // it shows through the stencil's shapes; false when it is not such.
    bool drawMasked(const ClipGroup& group);
    // The group's one content quad, a stretched see-through picture, copied from
    // its kept stretch through the rectangles where it shows; false when it is not such.
    bool drawMaskedPicture(const ClipGroup& group, const StencilDraw& draw, const RectangleQuad& quad);
    // Where a group with a stencil of plain shapes can show, within the frame and
    // the clip in force; none when nowhere.
    std::optional<SDL_Rect> maskedArea(const ClipGroup& group) const;
    // How much of `area` that can still show the triangles cover: a pixel left
    // out that the clip drawing straight into this target puts back at its end (a
    // turned view's corner) needs no cover. Partly: the pixels left out are in
    // m_uncovered, not too many rectangles.
    enum class Cover { None, Partly, Whole };
    Cover covers(const std::vector<SDL_Vertex>& vertices, const int* indices, std::size_t indexCount,
        const SDL_Rect& area);
    // An untextured draw of one colour that covers the clip area in force but for
    // a few rectangles (a turned layer larger than the view) drawn as the rest of
    // that area; false when it is not such.
    bool drawCovering(const std::vector<SDL_Vertex>& vertices, const int* indices, std::size_t indexCount);
    // The content of a group with a stencil of plain shapes goes straight into
    // its parent from here; false (nothing changed) when it cannot.
    bool beginDirect(ClipGroup& group);
    void endDirect(const ClipGroup& group);
    // Copies `rects` of `from` into the current target as they are.
    void copyRects(SDL_Texture* from, const std::vector<SDL_Rect>& rects);
    std::optional<SDL_Color> fillColour(const StencilDraw& draw) const;
    // Where content over `area` shows through `stencil`, kept while the shapes stay.
    const std::vector<SDL_Rect>& shownFor(const StencilMask& stencil, const SDL_Rect& area, bool inverted);
    void fillShown(const SDL_Rect* rects, std::size_t count, SDL_Color colour);
    // A texture of the colour without alpha, the frame's width and kShadeRows tall
    // (none when it cannot be made).
    SDL_Texture* shadeFor(SDL_Color colour);
    // The clip rectangle of the groups drawing straight into the current target.
    void applyClipRect();
    void restoreSdlClipRect() const;
    bool isDiscarding() const;
    void dropOpenClips();

    SDL_Renderer* m_renderer { nullptr };
    int m_frameWidth { 0 };
    int m_frameHeight { 0 };
    float m_scaleX { 1 };
    float m_scaleY { 1 };
    SDL_Texture* m_canvas { nullptr };
    SDL_Texture* m_target { nullptr };
    SDL_Texture* m_composite { nullptr };
    std::vector<SDL_Texture*> m_freeTargets;
    std::vector<ClipGroup> m_clips;
    std::vector<ClipGroup> m_spareGroups;
    std::vector<StencilDraw> m_spareDraws;
    std::optional<SDL_Rect> m_clipRect;
    // The clip rectangles in force leave nothing to draw into.
    bool m_clipEmpty { false };
    std::unordered_set<const Texture*> m_uploaded;
    // Uploaded textures with no pixel short of full alpha.
    std::unordered_set<const Texture*> m_opaque;
    // Placeholder captions by name and pixel size, drawn without scaling. A caption
    // is measured first and drawn only when a box has room for it: most boxes
    // (buttons, fields) are too slim, and the full size only tells which size fits.
    struct Caption {
        Size size;
        RefPtr<Texture> texture;
        bool drawn { false };
    };
    std::unordered_map<std::string, std::unordered_map<int, Caption>> m_captions;
    std::size_t m_captionCount { 0 };
    bool m_fastPaths { true };
    bool m_keptStretches { true };
    ScaledPictures m_scaled;
    TurnedPictures m_turned;
    bool m_softwareRasteriser { false };
    // Uploaded textures of one colour throughout.
    std::unordered_map<const Texture*, SDL_Color> m_uniform;
    // The shown rectangles of recent stencils, made again only when their shapes
    // or area change.
    struct CachedMask {
        StencilMask stencil;
        SDL_Rect area {};
        bool inverted { false };
        std::vector<SDL_Rect> rects;
        std::uint64_t lastUse { 0 };
    };
    std::vector<CachedMask> m_masks;
    std::uint64_t m_maskClock { 0 };
    ShownRects m_shownRects;
    struct Shade {
        SDL_Texture* texture { nullptr };
        std::uint32_t rgb { 0 };
    };
    // Most recently used first.
    std::vector<Shade> m_shades;
    std::vector<SDL_Vertex> m_scratch;
    // The one draw whose coverage `covers` is checking, and what it leaves out.
    std::vector<StencilDraw> m_coverDraw;
    StencilMask m_coverMask;
    std::vector<SDL_Rect> m_uncovered;
    std::vector<SDL_Rect> m_shownParts;
    std::vector<SDL_Rect> m_coverArea;
    mutable int m_targetSwitches { 0 };
    int m_mergedClips { 0 };
    PendingCaption m_caption;
    std::vector<std::uint8_t> m_contentPixels;
    std::vector<std::uint8_t> m_stencilPixels;
    std::vector<std::uint32_t> m_maskWords;
    std::vector<std::uint8_t> m_uploadPixels;
};

} // namespace eng
