// The mine's frame at 1136 x 640 and 2340 x 1080: a scrolled grid of 1,700
// textured 128 x 128 tiles at the mine's scale (a tile edge is a tenth of the
// window's width), 100 falling debris sprites, the vignette round the miner (a
// 128 px see-through ring stretched 5.1 tiles wide at opacity 150), the darkness
// (an inverted clip of a dark layer round two light circles that move every
// frame) and a HUD of 30 widgets.
//
// mineFrameSoftware draws it through SdlRenderer on SDL's software renderer and,
// in the same iterations, draws the same picture with bare SDL calls (one fill,
// the visible tiles copied, the vignette stretched, the debris, a darkness
// texture prepared once, the HUD): the floor. It reports both and their ratio.
// The tuned floor draws the same with what the renderer itself does: tiles kept
// in the frame's pixel format (under linear filtering stretched once to each
// size their rounded places take, and copied unscaled), the vignette (under
// linear filtering) stretched and faded once and blended where it is not clear, and the darkness as the
// rectangles of its dark pixels copied from a texture without alpha at the
// darkness's alpha (prepared once too). The engine's frame is also drawn as it
// was before stretches were kept (old_ms), alternately.
// collapseFrame draws the mine during its collapse (the view scaled and turned,
// the darkness and every tile turned with it) at two frame sizes.
// mineFrameLogic runs the same frame through the null renderer (the tree walk,
// actions, timers, a touch) at several tile counts.
#include "tests/support/AllocationCount.h"

#include "engine/assets/Texture.h"
#include "engine/render/ScaledPictures.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <functional>
#include <utility>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The frame size of the mine's frame: 1136 x 640 or 2340 x 1080.
struct FrameSize {
    int width { 1136 };
    int height { 640 };
    eng::Size size() const { return { static_cast<float>(width), static_cast<float>(height) }; }
};
FrameSize frameSize;

FrameSize frameOfWidth(int width)
{
    return width == 2340 ? FrameSize { 2340, 1080 } : FrameSize { 1136, 640 };
}

constexpr int kColumns = 68;
constexpr int kTilePixels = 128;
float edge()
{
    return static_cast<float>(frameSize.width) / 10.0f;
}
constexpr int kDebris = 100;
constexpr int kDebrisPixels = 32;
constexpr int kHudWidgets = 30;
constexpr float kFrame = 1.0f / 60;
constexpr eng::Color4B kDark { 0, 0, 8, 230 };
// The vignette round the miner: a 128 px picture, clear in its middle, black at
// the rim, shown 5.1 tile edges wide at opacity 150, as the mine shows it.
constexpr int kVignettePixels = 128;
constexpr float kVignetteTiles = 5.1f;
constexpr uint8_t kVignetteOpacity = 150;
constexpr float kVignetteClearShare = 0.45f;

float lightRadius()
{
    return 2.5f * edge();
}

// Where the view rests: the middle of the grid's width, a few rows down.
eng::Vec2 scrolled()
{
    return { -30 * edge(), -12 * edge() };
}

// Builds size x size RGBA pixels, row by row. The remainders keep the colour channels within 90 to
// 149, 60 to 99 and 40 to 69, so no cast to a byte overflows.
std::vector<uint8_t> pattern(int size, bool roundCorners)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Offsets from the middle. For size 32, pixel (0, 0) gives 256 + 256 = 512, more than
            // 1024 / 4 = 256, so it is outside the circle and transparent.
            const float dx = static_cast<float>(x) - size / 2.0f, dy = static_cast<float>(y) - size / 2.0f;
            const bool outside = roundCorners && dx * dx + dy * dy > size * size / 4.0f;
            rgba.insert(rgba.end(), { static_cast<uint8_t>(90 + (x * 7 + y * 3) % 60),
                                        static_cast<uint8_t>(60 + (x * 5) % 40), static_cast<uint8_t>(40 + y % 30),
                                        static_cast<uint8_t>(outside ? 0 : 255) });
        }
    return rgba;
}

// Black, clear within 45 % of its half width, rising smoothly to opaque at the rim.
std::vector<uint8_t> vignettePattern()
{
    std::vector<uint8_t> rgba(static_cast<std::size_t>(kVignettePixels) * kVignettePixels * 4, 0);
    const float half = kVignettePixels / 2.0f;
    for (int y = 0; y < kVignettePixels; ++y)
        for (int x = 0; x < kVignettePixels; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
            const float t = std::clamp((d - kVignetteClearShare) / (1 - kVignetteClearShare), 0.0f, 1.0f);
            rgba[(static_cast<std::size_t>(y) * kVignettePixels + static_cast<std::size_t>(x)) * 4 + 3]
                = static_cast<uint8_t>(255 * t * t * (3 - 2 * t));
        }
    return rgba;
}

// Where the vignette is drawn: on the miner, the middle of the window, on whole pixels.
SDL_Rect vignettePlace()
{
    const float half = kVignetteTiles * edge() / 2;
    const auto at = [](float v) { return static_cast<int>(std::lround(v)); };
    const float cx = static_cast<float>(frameSize.width) / 2, cy = static_cast<float>(frameSize.height) / 2;
    return { at(cx - half), at(cy - half), at(cx + half) - at(cx - half), at(cy + half) - at(cy - half) };
}

struct MineScene {
    eng::Scene* scene { nullptr };
    eng::DrawNode* lights { nullptr };
    eng::Button* hudButton { nullptr };
    int frame { 0 };
};

struct Lights {
    eng::Vec2 first, second;
};

Lights lightsFor(int frame)
{
    const float t = static_cast<float>(frame) * 0.05f;
    return { { frameSize.width * 0.5f + std::cos(t) * 40, frameSize.height * 0.5f + std::sin(t) * 30 },
        { frameSize.width * 0.75f + std::sin(t) * 60, frameSize.height * 0.3f } };
}

void drawLights(eng::DrawNode& node, int frame)
{
    const Lights at = lightsFor(frame);
    node.clear();
    node.drawSolidCircle(at.first, lightRadius(), 0, 64, { 1, 1, 1, 1 });
    node.drawSolidCircle(at.second, lightRadius() * 0.6f, 0, 64, { 1, 1, 1, 1 });
}

eng::Button* addHud(eng::Scene& scene, int height);

// Falling pieces over the part of the ground in view, in a frame of `width` x `height`.
void addDebris(eng::Node& ground, eng::Vec2 scrolled, int width, int height)
{
    eng::Texture* piece = eng::Texture::createWithRGBA(kDebrisPixels, kDebrisPixels, pattern(kDebrisPixels, true), "debris.png");
    for (int i = 0; i < kDebris; ++i) {
        eng::Sprite* debris = eng::Sprite::createWithTexture(piece);
        debris->setPosition(-scrolled.x + static_cast<float>(i * 37 % width), -scrolled.y + static_cast<float>(i * 53 % height));
        debris->runAction(eng::RepeatForever::create(eng::Sequence::create(
            { eng::MoveBy::create(1.0f, { 0, -200 }), eng::MoveBy::create(0.0f, { 0, 200 }) })));
        ground.addChild(debris, 4998);
    }
}

MineScene buildMine(int tiles)
{
    MineScene mine;
    mine.scene = eng::Scene::create();
    const int rows = (tiles + kColumns - 1) / kColumns;
    eng::ScrollView* view = eng::ScrollView::create();
    view->setContentSize(frameSize.size());
    view->setInnerContainerSize({ kColumns * edge(), static_cast<float>(rows) * edge() });
    view->setInnerContainerPosition(scrolled());
    mine.scene->addChild(view);

    eng::Node* ground = eng::Node::create();
    view->addChild(ground);
    eng::Texture* tile = eng::Texture::createWithRGBA(kTilePixels, kTilePixels, pattern(kTilePixels, false), "Ground_tile.png");
    for (int i = 0; i < tiles; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(tile);
        sprite->setScale(edge() / kTilePixels);
        sprite->setPosition((static_cast<float>(i % kColumns) + 0.5f) * edge(), (static_cast<float>(i / kColumns) + 0.5f) * edge());
        ground->addChild(sprite, 0, "Ground_tile" + std::to_string(i));
    }
    addDebris(*ground, scrolled(), frameSize.width, frameSize.height);
    eng::Sprite* vignette = eng::Sprite::createWithTexture(
        eng::Texture::createWithRGBA(kVignettePixels, kVignettePixels, vignettePattern(), "blackImage.png"));
    vignette->setScale(kVignetteTiles * edge() / kVignettePixels);
    vignette->setOpacity(kVignetteOpacity);
    vignette->setPosition(-scrolled().x + static_cast<float>(frameSize.width) / 2,
        -scrolled().y + static_cast<float>(frameSize.height) / 2);
    ground->addChild(vignette, 1000);

    mine.lights = eng::DrawNode::create();
    drawLights(*mine.lights, 0);
    eng::ClippingNode* darkness = eng::ClippingNode::create(mine.lights);
    darkness->setInverted(true);
    darkness->setAlphaThreshold(0.05f);
    darkness->addChild(eng::LayerColor::create(kDark, frameSize.width, frameSize.height));
    mine.scene->addChild(darkness, 10);

    mine.hudButton = addHud(*mine.scene, frameSize.height);
    eng::DrawNode* lightsNode = mine.lights;
    int* frame = &mine.frame;
    mine.scene->schedule([lightsNode, frame](float) { drawLights(*lightsNode, ++*frame); }, "lights");
    return mine;
}

// The HUD's widgets along the top; returns its first button.
eng::Button* addHud(eng::Scene& scene, int height)
{
    eng::Button* first = nullptr;
    eng::Node* hud = eng::Node::create();
    scene.addChild(hud, 20);
    for (int i = 0; i < kHudWidgets; ++i) {
        const eng::Vec2 at { 60 + static_cast<float>(i % 10) * 100, static_cast<float>(height) - 40 - static_cast<float>(i / 10) * 50 };
        eng::Node* widget = nullptr;
        if (i % 3 == 0) {
            eng::Button* button = eng::Button::create("hud_button.png");
            first = first ? first : button;
            widget = button;
        } else if (i % 3 == 1) {
            widget = eng::Label::createWithTTF("Gold " + std::to_string(i * 125), "", 20);
        } else {
            widget = eng::Sprite::create("hud_icon.png");
        }
        widget->setPosition(at);
        hud->addChild(widget);
    }
    return first;
}

// The mine during its collapse, as the game builds it, at a frame of `width` x
// `height` (the design the same, a tile edge a tenth of the width): the scroll
// view scaled 1.05 and turned half a degree about its corner, over the ground's
// colour 1,700 tiles each rocked by its own 5 to 10 degrees and swayed aside, the
// debris, the flash (the ground's size, black at 150, shown a third of the time)
// and the darkness round the miner's lights inside the ground, opaque, then the
// HUD. Without art the tiles are placeholders (a box in their name's colour).
eng::Scene* buildCollapse(int width, int height, bool art)
{
    const float edge = static_cast<float>(width) / 10;
    const int rows = (1700 + kColumns - 1) / kColumns;
    const eng::Size inner { kColumns * edge, static_cast<float>(rows) * edge };
    const eng::Vec2 scrolled { -30 * edge, -12 * edge };
    eng::Scene* scene = eng::Scene::create();
    eng::ScrollView* view = eng::ScrollView::create();
    view->setContentSize({ static_cast<float>(width), static_cast<float>(height) });
    view->setInnerContainerSize(inner);
    view->setInnerContainerPosition(scrolled);
    view->setScale(1.05f);
    view->setRotation(0.5f);
    scene->addChild(view);

    eng::LayerColor* ground = eng::LayerColor::create({ 44, 20, 11, 255 }, inner.width, inner.height);
    view->addChild(ground);
    eng::Texture* tile = art ? eng::Texture::createWithRGBA(kTilePixels, kTilePixels, pattern(kTilePixels, false), "Ground_tile.png")
                             : eng::Texture::createPlaceholder("Ground_tile.png", { kTilePixels, kTilePixels });
    for (int i = 0; i < 1700; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(tile);
        sprite->setScale(edge / kTilePixels);
        sprite->setPosition((static_cast<float>(i % kColumns) + 0.5f) * edge - static_cast<float>(i % 11),
            (static_cast<float>(i / kColumns) + 0.5f) * edge);
        sprite->setRotation(static_cast<float>((i % 2 ? 1 : -1) * (5 + i % 6)));
        ground->addChild(sprite);
    }
    addDebris(*ground, scrolled, width, height);
    ground->addChild(eng::LayerColor::create({ 0, 0, 0, 150 }, inner.width, inner.height), 4999);
    eng::DrawNode* lights = eng::DrawNode::create();
    const eng::Vec2 miner = eng::Vec2(static_cast<float>(width) / 2, static_cast<float>(height) / 2) - scrolled;
    lights->drawSolidCircle(miner, 2.5f * edge, 0, 100, { 0, 1, 0, 1 });
    lights->drawSolidCircle(miner + eng::Vec2(3 * edge, edge), 2.5f * edge, 0, 100, { 0, 1, 0, 1 });
    eng::ClippingNode* darkness = eng::ClippingNode::create(lights);
    darkness->setInverted(true);
    darkness->setAlphaThreshold(1);
    darkness->addChild(eng::LayerColor::create({ 0, 0, 0, 255 }, inner.width, inner.height));
    ground->addChild(darkness, 5000);
    addHud(*scene, height);
    return scene;
}

eng::Director& startDirector(eng::Renderer* renderer, int width = frameSize.width, int height = frameSize.height)
{
    eng::Director& director = eng::Director::getInstance();
    director.reset();
    eng::GLView* view = eng::GLView::createWithFrameSize("bench", { static_cast<float>(width), static_cast<float>(height) });
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height), eng::ResolutionPolicy::EXACT_FIT);
    director.setOpenGLView(view);
    director.setRenderer(renderer);
    return director;
}

// The same picture with bare SDL: what the frame cannot beat.
class BareFrame {
public:
    // `linear`: the renderer keeps see-through stretches only under linear filtering.
    BareFrame(SDL_Renderer* sdl, bool linear)
        : m_sdl(sdl)
        , m_keptStretch(linear)
    {
        m_tile = texture(kTilePixels, pattern(kTilePixels, false), SDL_BLENDMODE_NONE);
        m_frameFormatTile = texture(kTilePixels, pattern(kTilePixels, false), SDL_BLENDMODE_NONE, SDL_PIXELFORMAT_ARGB8888);
        m_debris = texture(kDebrisPixels, pattern(kDebrisPixels, true), SDL_BLENDMODE_BLEND);
        m_hud = texture(kDebrisPixels, pattern(kDebrisPixels, true), SDL_BLENDMODE_BLEND);
        m_vignette = texture(kVignettePixels, vignettePattern(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(m_vignette, kVignetteOpacity);
        prepareStretchedVignette();
        // The darkness with its holes, prepared once.
        m_darkness = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, frameSize.width, frameSize.height);
        std::vector<uint32_t> dark(static_cast<std::size_t>(frameSize.width) * frameSize.height, 0xE6000008u);
        const Lights at = lightsFor(0);
        for (int y = 0; y < frameSize.height; ++y)
            for (int x = 0; x < frameSize.width; ++x)
                for (const auto& [centre, radius] : { std::pair { at.first, lightRadius() }, std::pair { at.second, lightRadius() * 0.6f } })
                    if (std::hypot(static_cast<float>(x) - centre.x, static_cast<float>(frameSize.height - y) - centre.y) < radius)
                        dark[static_cast<std::size_t>(y) * frameSize.width + x] = 0;
        SDL_UpdateTexture(m_darkness, nullptr, dark.data(), frameSize.width * 4);
        SDL_SetTextureBlendMode(m_darkness, SDL_BLENDMODE_BLEND);
        prepareShade(dark);
    }
    ~BareFrame()
    {
        for (SDL_Texture* t : { m_tile, m_frameFormatTile, m_debris, m_hud, m_darkness, m_shade, m_vignette, m_stretchedVignette })
            SDL_DestroyTexture(t);
        for (const StretchedTile& tile : m_stretchedTiles)
            SDL_DestroyTexture(tile.texture);
    }
    void draw(int frame, bool tuned)
    {
        SDL_SetRenderDrawColor(m_sdl, 0, 0, 0, 255);
        SDL_RenderClear(m_sdl);
        SDL_Texture* tile = tuned ? m_frameFormatTile : m_tile;
        const float tileEdge = edge();
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const SDL_FRect place { scrolled().x + static_cast<float>(column) * tileEdge,
                    static_cast<float>(frameSize.height) - (scrolled().y + static_cast<float>(row + 1) * tileEdge),
                    tileEdge, tileEdge };
                if (place.x + place.w < 0 || place.x > static_cast<float>(frameSize.width) || place.y + place.h < 0
                    || place.y > static_cast<float>(frameSize.height))
                    continue;
                if (!tuned || !m_keptStretch) {
                    SDL_RenderCopyF(m_sdl, tile, nullptr, &place);
                    continue;
                }
                // On whole pixels, copied unscaled from the tile stretched to that size.
                const auto at = [](float v) { return static_cast<int>(std::lround(v)); };
                const SDL_Rect whole { at(place.x), at(place.y), at(place.x + place.w) - at(place.x),
                    at(place.y + place.h) - at(place.y) };
                SDL_RenderCopy(m_sdl, stretchedTile(whole.w, whole.h), nullptr, &whole);
            }
        const SDL_Rect vignette = vignettePlace();
        if (tuned && m_keptStretch)
            for (const SDL_Rect& part : m_vignetteParts) {
                const SDL_Rect to { vignette.x + part.x, vignette.y + part.y, part.w, part.h };
                SDL_RenderCopy(m_sdl, m_stretchedVignette, &part, &to);
            }
        else
            SDL_RenderCopy(m_sdl, m_vignette, nullptr, &vignette);
        for (int i = 0; i < kDebris; ++i) {
            const SDL_FRect place { static_cast<float>(i * 37 % frameSize.width) - 16,
                static_cast<float>((i * 53 + frame * 3) % frameSize.height) - 16, kDebrisPixels, kDebrisPixels };
            SDL_RenderCopyF(m_sdl, m_debris, nullptr, &place);
        }
        if (tuned)
            for (const SDL_Rect& rect : m_shadeRects)
                SDL_RenderCopy(m_sdl, m_shade, &rect, &rect);
        else
            SDL_RenderCopy(m_sdl, m_darkness, nullptr, nullptr);
        for (int i = 0; i < kHudWidgets; ++i) {
            const SDL_Rect place { 60 + (i % 10) * 100 - 40, 40 + (i / 10) * 50 - 16, 80, 32 };
            SDL_RenderCopy(m_sdl, m_hud, nullptr, &place);
        }
        SDL_RenderFlush(m_sdl);
    }

private:
    // Both formats used here take four bytes a pixel, so the converted buffer has the size and the
    // row length of the original. Another format must do the same.
    SDL_Texture* texture(int size, const std::vector<uint8_t>& rgba, SDL_BlendMode blend,
        SDL_PixelFormatEnum format = SDL_PIXELFORMAT_RGBA32)
    {
        SDL_Texture* t = SDL_CreateTexture(m_sdl, format, SDL_TEXTUREACCESS_STATIC, size, size);
        std::vector<uint8_t> converted(rgba.size());
        SDL_ConvertPixels(size, size, SDL_PIXELFORMAT_RGBA32, rgba.data(), size * 4, format, converted.data(), size * 4);
        SDL_UpdateTexture(t, nullptr, converted.data(), size * 4);
        SDL_SetTextureBlendMode(t, blend);
        return t;
    }

    // The dark pixels as rectangles: each row's runs, a run that repeats the one
    // above extending its rectangle.
    void prepareShade(const std::vector<uint32_t>& dark)
    {
        m_shade = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, frameSize.width, frameSize.height);
        const std::vector<uint32_t> colour(dark.size(), 0xFF000000u | (dark[0] & 0xFFFFFFu));
        SDL_UpdateTexture(m_shade, nullptr, colour.data(), frameSize.width * 4);
        SDL_SetTextureBlendMode(m_shade, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(m_shade, static_cast<Uint8>(dark[0] >> 24));
        std::vector<std::size_t> above, row;
        for (int y = 0; y < frameSize.height; ++y) {
            row.clear();
            for (int x = 0; x < frameSize.width;) {
                if (!dark[static_cast<std::size_t>(y) * frameSize.width + x]) {
                    ++x;
                    continue;
                }
                const int first = x;
                while (x < frameSize.width && dark[static_cast<std::size_t>(y) * frameSize.width + x])
                    ++x;
                const auto same = std::find_if(above.begin(), above.end(),
                    [&](std::size_t i) { return m_shadeRects[i].x == first && m_shadeRects[i].w == x - first; });
                if (same != above.end()) {
                    ++m_shadeRects[*same].h;
                    row.push_back(*same);
                } else {
                    m_shadeRects.push_back({ first, y, x - first, 1 });
                    row.push_back(m_shadeRects.size() - 1);
                }
            }
            std::swap(above, row);
        }
    }

    // The vignette stretched once to its shown size and faded (the renderer's
    // kept stretch), and the parts of it that are not clear.
    void prepareStretchedVignette()
    {
        const SDL_Rect place = vignettePlace();
        std::vector<uint8_t> rgba = vignettePattern();
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kVignettePixels, kVignettePixels, 32,
            kVignettePixels * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_SoftStretchLinear(converted, nullptr, stretched, nullptr);
        std::vector<uint32_t> words(static_cast<std::size_t>(place.w) * place.h);
        for (int y = 0; y < place.h; ++y)
            std::copy_n(static_cast<const uint32_t*>(stretched->pixels) + static_cast<std::ptrdiff_t>(y) * stretched->pitch / 4,
                place.w, words.begin() + static_cast<std::ptrdiff_t>(y) * place.w);
        for (uint32_t& word : words)
            word = ((word >> 24) * kVignetteOpacity / 255) << 24 | (word & 0xFFFFFFu);
        m_stretchedVignette = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, place.w, place.h);
        SDL_UpdateTexture(m_stretchedVignette, nullptr, words.data(), place.w * 4);
        SDL_SetTextureBlendMode(m_stretchedVignette, SDL_BLENDMODE_BLEND);
        eng::ScaledPictures::findParts(words.data(), place.w, place.h, m_vignetteParts);
        SDL_FreeSurface(stretched);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(from);
    }

    // The tile stretched once to a size its rounded places take (two or three).
    SDL_Texture* stretchedTile(int width, int height)
    {
        for (const auto& [w, h, texture] : m_stretchedTiles)
            if (w == width && h == height)
                return texture;
        std::vector<uint8_t> rgba = pattern(kTilePixels, false);
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kTilePixels, kTilePixels, 32,
            kTilePixels * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_SoftStretchLinear(converted, nullptr, stretched, nullptr);
        SDL_Texture* texture = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        SDL_UpdateTexture(texture, nullptr, stretched->pixels, stretched->pitch);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_FreeSurface(stretched);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(from);
        m_stretchedTiles.push_back({ width, height, texture });
        return texture;
    }

    struct StretchedTile {
        int width, height;
        SDL_Texture* texture;
    };
    std::vector<StretchedTile> m_stretchedTiles;
    SDL_Renderer* m_sdl;
    bool m_keptStretch;
    SDL_Texture* m_vignette { nullptr };
    SDL_Texture* m_stretchedVignette { nullptr };
    std::vector<SDL_Rect> m_vignetteParts;
    SDL_Texture* m_tile { nullptr };
    SDL_Texture* m_debris { nullptr };
    SDL_Texture* m_hud { nullptr };
    SDL_Texture* m_darkness { nullptr };
    SDL_Texture* m_frameFormatTile { nullptr };
    SDL_Texture* m_shade { nullptr };
    std::vector<SDL_Rect> m_shadeRects;
};

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// SDL's software renderer on a frame-sized surface, with the engine's renderer on it.
struct SoftwareFrame {
    explicit SoftwareFrame(int width = frameSize.width, int height = frameSize.height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888))
        , sdl(SDL_CreateSoftwareRenderer(surface))
        , renderer(eng::SdlRenderer::create(sdl, width, height))
    {
    }
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;
    ~SoftwareFrame()
    {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }

    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<eng::SdlRenderer> renderer;
};

// Arguments: linear filtering (1) or nearest (0), and the frame's width (1136 or
// 2340). The engine's frame is drawn twice an iteration, with see-through
// pictures kept stretched (as it draws) and stretched by SDL at every draw (as it
// drew before: old_ms).
void mineFrameSoftware(benchmark::State& state)
{
    frameSize = frameOfWidth(static_cast<int>(state.range(1)));
    // The program asks SDL for linear filtering (app/DesktopDisplay); textures
    // take the hint when they are made, the floors' as the engine's. Nearest is
    // measured too, for the cost of the filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, state.range(0) ? "linear" : "nearest");
    SoftwareFrame canvas;
    SDL_Renderer* sdl = canvas.sdl;
    eng::SdlRenderer* renderer = canvas.renderer.get();
    {
        BareFrame bare(sdl, state.range(0) != 0);
        eng::Director& director = startDirector(renderer);
        MineScene mine = buildMine(1700);
        director.runWithScene(mine.scene);
        director.step(0);
        director.step(kFrame);
        double engine = 0, old = 0, floor = 0, tuned = 0;
        int frame = 0;
        // What a steady frame allocates, counted around the engine's part only.
        test::AllocationCount::reset();
        for (auto _ : state) {
            test::AllocationCount::start();
            engine += millisecondsOf([&] { director.step(kFrame); });
            test::AllocationCount::stop();
            renderer->setKeptStretches(false);
            old += millisecondsOf([&] { director.step(kFrame); });
            renderer->setKeptStretches(true);
            floor += millisecondsOf([&] { bare.draw(++frame, false); });
            tuned += millisecondsOf([&] { bare.draw(frame, true); });
        }
        state.counters["allocations/frame"]
            = static_cast<double>(test::AllocationCount::stop()) / static_cast<double>(state.iterations());
        const auto frames = static_cast<double>(state.iterations());
        state.counters["engine_ms"] = engine / frames;
        state.counters["old_ms"] = old / frames;
        state.counters["new_per_old"] = engine / old;
        state.counters["floor_ms"] = floor / frames;
        state.counters["ratio"] = engine / floor;
        state.counters["tuned_floor_ms"] = tuned / frames;
        state.counters["tuned_ratio"] = engine / tuned;
        director.reset();
    }
}

// A town-like frame: opaque ground, a street of alpha 225 twice the window wide
// and a popup's dim over everything, drawn with the renderer's shortcuts and
// without, alternately in the same iterations (the shortcut blends the two
// see-through layers from a shade of their colour).
void seeThroughLayers(benchmark::State& state)
{
    frameSize = {};
    SoftwareFrame canvas;
    eng::SdlRenderer* renderer = canvas.renderer.get();
    {
        eng::Director& director = startDirector(renderer);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create({ 70, 110, 60, 255 }, frameSize.width, frameSize.height));
        eng::LayerColor* street = eng::LayerColor::create({ 120, 100, 80, 225 }, 2 * frameSize.width, frameSize.height / 3.0f);
        street->setPosition(-frameSize.width / 2.0f, frameSize.height / 4.0f);
        scene->addChild(street);
        scene->addChild(eng::LayerColor::create({ 0, 0, 0, 150 }, frameSize.width, frameSize.height));
        director.runWithScene(scene);
        director.step(0);
        double fast = 0, general = 0;
        for (auto _ : state) {
            renderer->setFastPaths(true);
            fast += millisecondsOf([&] { director.step(kFrame); });
            renderer->setFastPaths(false);
            general += millisecondsOf([&] { director.step(kFrame); });
        }
        const auto frames = static_cast<double>(state.iterations());
        state.counters["fast_ms"] = fast / frames;
        state.counters["general_ms"] = general / frames;
        state.counters["ratio"] = fast / general;
        director.reset();
    }
}

// The collapse's frame (buildCollapse) at 1136 x 640 and 2340 x 1080, with tile
// art and without, filtered as the program asks: the renderer's shortcuts and the
// general path (every clip merged through targets, everything as triangles)
// alternately in the same iterations, with the shortcuts' target switches and
// merged clips a frame.
void collapseFrame(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SoftwareFrame canvas(width, height);
    eng::SdlRenderer* renderer = canvas.renderer.get();
    {
        eng::Director& director = startDirector(renderer, width, height);
        director.runWithScene(buildCollapse(width, height, state.range(2) != 0));
        director.step(0);
        double fast = 0, general = 0, worst = 0;
        for (auto _ : state) {
            renderer->setFastPaths(true);
            const double frame = millisecondsOf([&] { director.step(kFrame); });
            fast += frame;
            worst = std::max(worst, frame);
            renderer->setFastPaths(false);
            general += millisecondsOf([&] { director.step(kFrame); });
        }
        renderer->setFastPaths(true);
        director.step(kFrame);
        const auto frames = static_cast<double>(state.iterations());
        state.counters["fast_ms"] = fast / frames;
        state.counters["fast_max_ms"] = worst;
        state.counters["general_ms"] = general / frames;
        state.counters["switches/frame"] = renderer->getTargetSwitchCount();
        state.counters["merged/frame"] = renderer->getMergedClipCount();
        director.reset();
    }
}

void mineFrameLogic(benchmark::State& state)
{
    frameSize = {};
    const int tiles = static_cast<int>(state.range(0));
    eng::Director& director = startDirector(nullptr);
    MineScene mine = buildMine(tiles);
    director.runWithScene(mine.scene);
    director.step(0);
    const eng::Vec2 button = mine.hudButton->convertToWorldSpace(mine.hudButton->getAnchorPointInPoints());
    int frame = 0;
    test::AllocationCount::reset();
    test::AllocationCount::start();
    for (auto _ : state) {
        // A tap on the HUD every other frame.
        if (++frame % 2)
            director.getTouchDispatcher().touchBegan(1, button);
        else
            director.getTouchDispatcher().touchEnded(1, button);
        director.step(kFrame);
    }
    state.counters["allocations/frame"]
        = static_cast<double>(test::AllocationCount::stop()) / static_cast<double>(state.iterations());
    state.counters["draws/frame"] = static_cast<double>(director.getNullRenderer().getFrameCounts().drawCalls);
    state.SetComplexityN(tiles);
    director.reset();
}

} // namespace

BENCHMARK(mineFrameSoftware)
    ->ArgNames({ "linear", "width" })
    ->ArgsProduct({ { 1, 0 }, { 1136, 2340 } })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(collapseFrame)
    ->ArgNames({ "width", "height", "art" })
    ->Args({ 1136, 640, 1 })
    ->Args({ 1136, 640, 0 })
    ->Args({ 2340, 1080, 1 })
    ->Args({ 2340, 1080, 0 })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(seeThroughLayers)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(mineFrameLogic)->Arg(1700)->Arg(3400)->Arg(6800)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
