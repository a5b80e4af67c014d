// The renderer's shortcuts and the frame's culling draw the same picture as the
// general path: each scene is drawn both ways and compared pixel for pixel.
#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/SceneHelpers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using test::director;

using eng::Color4B;
using eng::Vec2;

struct FrameSetup {
    const char* name;
    int width, height;
    float designWidth, designHeight;
};

// A texture whose every texel differs from its neighbours, so a copy that picks
// a neighbouring texel shows.
eng::Texture* patterned(int width, int height, uint8_t alpha = 255)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), { static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 5 + y * 71),
                                        static_cast<uint8_t>((x ^ y) * 23), alpha });
    return eng::Texture::createWithRGBA(width, height, std::move(rgba), "patterned");
}

class FastPathTest : public ::testing::TestWithParam<FrameSetup> {
protected:
    void SetUp() override
    {
        const FrameSetup& setup = GetParam();
        director().reset();
        surface = SDL_CreateRGBSurfaceWithFormat(0, setup.width, setup.height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        renderer = eng::SdlRenderer::create(sdl, setup.width, setup.height);
        ASSERT_NE(renderer, nullptr);
        eng::GLView* view = eng::GLView::createWithFrameSize("test", { setup.designWidth, setup.designHeight });
        view->setDesignResolutionSize(setup.designWidth, setup.designHeight, eng::ResolutionPolicy::EXACT_FIT);
        director().setOpenGLView(view);
        director().setRenderer(renderer.get());
    }
    void TearDown() override
    {
        director().setCullingEnabled(true);
        director().reset();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }

    eng::Image drawn(bool fast)
    {
        renderer->setFastPaths(fast);
        director().setCullingEnabled(fast);
        director().step(0);
        return renderer->captureFrame();
    }

    // Every pixel within `tolerance` per channel; reports the first that is not.
    static ::testing::AssertionResult samePicture(const eng::Image& a, const eng::Image& b, int tolerance = 0)
    {
        const auto& p = a.getPixels();
        const auto& q = b.getPixels();
        if (p.size() != q.size() || p.empty())
            return ::testing::AssertionFailure() << "frames of different sizes";
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::abs(p[i] - q[i]) > tolerance) {
                const std::size_t pixel = i / eng::Image::kBytesPerPixel;
                return ::testing::AssertionFailure()
                    << "pixel (" << pixel % static_cast<std::size_t>(a.getWidth()) << ", "
                    << pixel / static_cast<std::size_t>(a.getWidth()) << ") channel " << i % 4 << ": " << +p[i]
                    << " against " << +q[i];
            }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult drawsTheSameBothWays(const std::function<void(eng::Scene*)>& build, int tolerance = 0)
    {
        eng::Scene* scene = eng::Scene::create();
        build(scene);
        director().runWithScene(scene);
        const eng::Image fast = drawn(true);
        const eng::Image general = drawn(false);
        return samePicture(fast, general, tolerance);
    }

    // Runs the scene and draws one frame with every stretch made by SDL at the
    // draw, then turns kept stretches back on.
    eng::Image stretchedBySdlAtEveryDraw(eng::Scene* scene)
    {
        director().runWithScene(scene);
        renderer->setKeptStretches(false);
        director().step(0);
        eng::Image frame = renderer->captureFrame();
        renderer->setKeptStretches(true);
        return frame;
    }

    // Textures made meanwhile (uploaded at their first draw) are filtered linearly, as the program asks.
    struct LinearFiltering {
        LinearFiltering() { SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); }
        ~LinearFiltering() { SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest"); }
        LinearFiltering(const LinearFiltering&) = delete;
        LinearFiltering& operator=(const LinearFiltering&) = delete;
    };

    test::AssetFolder assets;
    SDL_Surface* surface { nullptr };
    SDL_Renderer* sdl { nullptr };
    std::unique_ptr<eng::SdlRenderer> renderer;
};

eng::LayerColor* layer(Color4B color, float x, float y, float width, float height)
{
    eng::LayerColor* l = eng::LayerColor::create(color, width, height);
    l->setPosition(x, y);
    return l;
}

TEST_P(FastPathTest, OpaqueFillsAtAnyPlaceMatchTheTriangles)
{
    EXPECT_TRUE(drawsTheSameBothWays([](eng::Scene* scene) {
        scene->addChild(layer({ 30, 60, 90, 255 }, 0, 0, 160, 120));
        scene->addChild(layer({ 200, 10, 10, 255 }, 10.3f, 7.7f, 20.5f, 13.2f));
        scene->addChild(layer({ 10, 200, 10, 255 }, 40.5f, 40.5f, 15.5f, 9.25f));
        scene->addChild(layer({ 10, 10, 200, 255 }, -5.6f, 100.2f, 30, 40)); // over the edges
        scene->addChild(layer({ 250, 250, 0, 128 }, 20, 20, 30, 30)); // small and half transparent: the general path
        auto* turned = layer({ 0, 250, 250, 255 }, 100, 60, 30, 20);
        turned->setRotation(30);
        scene->addChild(turned);
        eng::DrawNode* shapes = eng::DrawNode::create();
        shapes->drawSolidRect({ 120.4f, 10.6f }, { 150.2f, 30.9f }, { 1, 0.5f, 0, 1 });
        shapes->drawSolidCircle({ 60, 90 }, 12, 0, 24, { 1, 1, 1, 1 });
        scene->addChild(shapes);
    }));
}

TEST_P(FastPathTest, OpaqueSpritesMatchTheTriangles)
{
    EXPECT_TRUE(drawsTheSameBothWays([](eng::Scene* scene) {
        eng::Texture* texture = patterned(16, 12);
        const struct {
            Vec2 position;
            float scale;
        } sprites[] = { { { 20, 20 }, 1 }, { { 50.4f, 30.6f }, 1 }, { { 80, 80 }, 2 }, { { 130.3f, 90.1f }, 0.8875f },
            { { 5, 115 }, 1 } };
        for (const auto& s : sprites) {
            eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
            sprite->setPosition(s.position);
            sprite->setScale(s.scale);
            scene->addChild(sprite);
        }
        eng::Sprite* region = eng::Sprite::createWithTexture(texture);
        region->setTextureRect({ 4, 2, 8, 6 });
        region->setPosition(120, 20);
        scene->addChild(region);
        eng::Sprite* flipped = eng::Sprite::createWithTexture(texture);
        flipped->setFlippedX(true);
        flipped->setPosition(100, 50);
        scene->addChild(flipped);
        eng::Sprite* tinted = eng::Sprite::createWithTexture(texture);
        tinted->setColor({ 255, 128, 128 });
        tinted->setPosition(140, 50);
        scene->addChild(tinted);
        eng::Sprite* seeThrough = eng::Sprite::createWithTexture(patterned(10, 10, 128));
        seeThrough->setPosition(30, 60);
        scene->addChild(seeThrough);
    }));
}

// Turned opaque pixels replace what they cover without the blend: a layer larger
// than the window fills it, sprites' texels are copied, tinted or not. Exactly
// the triangles' picture.
TEST_P(FastPathTest, TurnedOpaqueLayersAndSpritesMatchTheTriangles)
{
    EXPECT_TRUE(drawsTheSameBothWays([](eng::Scene* scene) {
        auto* ground = layer({ 44, 20, 11, 255 }, -40, -40, 240, 200);
        ground->setRotation(0.5f);
        scene->addChild(ground);
        auto* notCovering = layer({ 90, 20, 11, 255 }, -40, -40, 240, 150);
        notCovering->setRotation(-1);
        scene->addChild(notCovering);
        eng::Texture* texture = patterned(16, 12);
        for (int i = 0; i < 6; ++i) {
            eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
            sprite->setPosition(static_cast<float>(i) * 25 + 15, 40 + static_cast<float>(i % 2) * 40);
            sprite->setScale(1.5f + static_cast<float>(i) * 0.3f);
            sprite->setRotation(static_cast<float>(i * 7 - 20));
            if (i == 2)
                sprite->setColor({ 255, 120, 60 });
            if (i == 4)
                sprite->setOpacity(128);
            scene->addChild(sprite);
        }
        eng::Sprite* placeholder = eng::Sprite::create("Ground_tile.png");
        placeholder->setScale(0.4f);
        placeholder->setRotation(8);
        placeholder->setPosition(120, 90);
        scene->addChild(placeholder);
    }));
}

TEST_P(FastPathTest, PlaceholdersAndCulledNodesMatchEverythingDrawn)
{
    EXPECT_TRUE(drawsTheSameBothWays([](eng::Scene* scene) {
        for (int i = 0; i < 30; ++i) {
            eng::Sprite* tile = eng::Sprite::create("Ground_tile.png");
            tile->setScale(0.3f);
            tile->setPosition(static_cast<float>(i % 10) * 20 - 15, static_cast<float>(i / 10) * 50 - 20);
            scene->addChild(tile);
        }
        eng::ScrollView* view = eng::ScrollView::create();
        view->setContentSize({ 60, 40 });
        view->setInnerContainerSize({ 60, 200 });
        view->setPosition({ 90, 10 });
        for (int i = 0; i < 10; ++i)
            view->addChild(layer({ static_cast<uint8_t>(i * 25), 90, 40, 255 }, 5, static_cast<float>(i) * 20, 50, 15));
        scene->addChild(view);
    }));
}

// The dark layer with light holes (and the circle wipe) through a mask the size
// of its shapes: the same picture within 2 levels a channel (the general path
// blends the layer through premultiplied targets, rounding differently).
constexpr int kDarknessTolerance = 2;

eng::DrawNode* lights(Vec2 first, Vec2 second, float alpha = 1)
{
    eng::DrawNode* shapes = eng::DrawNode::create();
    shapes->drawSolidCircle(first, 25, 0, 40, { 1, 1, 1, alpha });
    shapes->drawSolidCircle(second, 18.5f, 0.3f, 40, 1.2f, 0.8f, { 1, 1, 1, alpha });
    return shapes;
}

eng::ClippingNode* darkness(eng::Node* stencil, eng::Node* content, bool inverted, float threshold)
{
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    clip->setInverted(inverted);
    clip->setAlphaThreshold(threshold);
    clip->addChild(content);
    return clip;
}

void groundUnder(eng::Scene* scene)
{
    scene->addChild(layer({ 120, 90, 60, 255 }, 0, 0, 160, 120));
    scene->addChild(layer({ 40, 160, 90, 255 }, 30, 20, 70, 50));
}

TEST_P(FastPathTest, DarknessWithLightHolesMatchesTheGeneralClip)
{
    eng::DrawNode* moving = nullptr;
    EXPECT_TRUE(drawsTheSameBothWays(
        [&](eng::Scene* scene) {
            groundUnder(scene);
            moving = lights({ 50.3f, 60.7f }, { 118, 30 });
            scene->addChild(darkness(moving, layer({ 0, 0, 10, 200 }, 0, 0, 160, 120), true, 0.5f));
        },
        kDarknessTolerance));
    EXPECT_EQ(renderer->getCachedMaskCount(), 1u);
    // A light half out of the window, then moved again: the mask is made anew.
    for (Vec2 at : { Vec2(-10, 110), Vec2(81.6f, 14.2f) }) {
        moving->clear();
        moving->drawSolidCircle(at, 25, 0, 40, { 1, 1, 1, 1 });
        EXPECT_TRUE(samePicture(drawn(true), drawn(false), kDarknessTolerance));
    }
}

TEST_P(FastPathTest, CircleWipesAndLitAreasMatchTheGeneralClip)
{
    EXPECT_TRUE(drawsTheSameBothWays(
        [](eng::Scene* scene) {
            groundUnder(scene);
            // The wipe: a placeholder overlay larger than the window, inverted round a circle.
            eng::Sprite* overlay = eng::Sprite::create("blackImage.png");
            overlay->setScale(3);
            eng::DrawNode* circle = eng::DrawNode::create();
            circle->drawSolidCircle({ 80, 60 }, 33, 0, 60, { 1, 1, 1, 1 });
            scene->addChild(darkness(circle, overlay, true, 1));
            // Only inside the shapes, a part of the window, opaque.
            scene->addChild(darkness(lights({ 20, 20 }, { 140, 100 }), layer({ 250, 240, 100, 255 }, 10, 5, 120, 100),
                false, 1));
            // Inside a scroll view's clip rectangle.
            eng::ScrollView* view = eng::ScrollView::create();
            view->setContentSize({ 60, 50 });
            view->setPosition({ 90, 60 });
            view->addChild(darkness(lights({ 10, 10 }, { 50, 45 }), layer({ 10, 0, 40, 180 }, 0, 0, 160, 120), true, 1));
            scene->addChild(view);
        },
        kDarknessTolerance));
    // The wipe's placeholder is drawn straight through its circle, caption and all.
    EXPECT_EQ(renderer->getCachedMaskCount(), 2u);
    drawn(true);
    EXPECT_EQ(renderer->getMergedClipCount(), 0);
}

// See-through darkness on the frame is copied from a texture of its colour, a
// few colours kept: three in one frame take turns and each keeps its own.
TEST_P(FastPathTest, DarknessesOfThreeColoursEachKeepTheirColour)
{
    const auto build = [](eng::Scene* scene) {
        groundUnder(scene);
        const Color4B colours[] = { { 0, 0, 10, 200 }, { 90, 0, 0, 150 }, { 0, 80, 20, 120 } };
        for (int i = 0; i < 3; ++i) {
            const float x = static_cast<float>(i) * 50;
            scene->addChild(darkness(lights({ x + 20, 60 }, { x + 35, 30 }), layer(colours[i], x, 10, 50, 100), true, 1));
        }
    };
    EXPECT_TRUE(drawsTheSameBothWays(build, kDarknessTolerance));
    // Again, after the colours have pushed each other out.
    EXPECT_TRUE(samePicture(drawn(true), drawn(false), kDarknessTolerance));
}

// Inside a group merged the general way the darkness draws into that group's
// target, over pixels nothing has drawn yet, and must leave them as see-through
// as blending would.
TEST_P(FastPathTest, DarknessInsideAMergedClipMatchesTheGeneralClip)
{
    EXPECT_TRUE(drawsTheSameBothWays(
        [](eng::Scene* scene) {
            groundUnder(scene);
            eng::Sprite* window = eng::Sprite::createWithTexture(patterned(8, 6));
            window->setScale(14);
            window->setPosition(80, 60);
            eng::Node* dark = darkness(lights({ 50, 60 }, { 110, 40 }), layer({ 0, 0, 10, 200 }, 0, 0, 160, 120), true, 1);
            scene->addChild(darkness(window, dark, false, 1));
        },
        kDarknessTolerance));
    EXPECT_EQ(renderer->getCachedMaskCount(), 1u);
}

// Merged the general way, a lone content draw is written unblended and merged
// with straight alpha, which rounds like the mask (within the same 2 levels).
TEST_P(FastPathTest, StencilsTheMaskCannotTakeGoTheGeneralWay)
{
    EXPECT_TRUE(drawsTheSameBothWays([](eng::Scene* scene) {
        groundUnder(scene);
        // Faint lights under the threshold could add up where they overlap.
        scene->addChild(darkness(lights({ 50, 60 }, { 70, 60 }, 0.3f), layer({ 0, 0, 0, 220 }, 0, 0, 160, 120), true, 0.5f));
        // Content of one see-through picture (a vignette round lanterns).
        eng::Sprite* vignette = eng::Sprite::createWithTexture(patterned(12, 12, 140));
        vignette->setScale(6);
        vignette->setPosition(70, 50);
        scene->addChild(darkness(lights({ 60, 40 }, { 100, 70 }), vignette, true, 1));
        // Content of more than one draw.
        eng::Node* content = eng::Node::create();
        content->addChild(layer({ 200, 0, 0, 255 }, 0, 0, 80, 60));
        content->addChild(layer({ 0, 0, 200, 255 }, 80, 60, 80, 60));
        scene->addChild(darkness(lights({ 40, 30 }, { 120, 90 }), content, false, 1));
    }, kDarknessTolerance));
    EXPECT_EQ(renderer->getCachedMaskCount(), 0u);
}

// A street twice the window wide, a popup's dim over the whole window, one in a
// scroll view's clip: large see-through layers of one colour are blended from a
// shade of their colour; small ones and those inside a merged group's target
// stay fills. All within the darkness's 2 levels of the general path.
TEST_P(FastPathTest, LargeSeeThroughLayersMatchTheTriangles)
{
    EXPECT_TRUE(drawsTheSameBothWays(
        [](eng::Scene* scene) {
            groundUnder(scene);
            scene->addChild(layer({ 120, 90, 60, 225 }, -160, 20, 320, 60)); // the street
            scene->addChild(layer({ 0, 0, 0, 150 }, 0, 0, 160, 120)); // a popup's dim
            scene->addChild(layer({ 250, 250, 250, 40 }, 30.4f, 10.6f, 90.3f, 70.2f)); // a light one, off whole pixels
            scene->addChild(layer({ 250, 0, 0, 128 }, 10, 10, 10, 10)); // small: a fill
            eng::ScrollView* view = eng::ScrollView::create();
            view->setContentSize({ 80, 60 });
            view->setPosition({ 40, 30 });
            view->setInnerContainerSize({ 80, 200 });
            view->addChild(layer({ 0, 40, 120, 180 }, -20, 0, 120, 200));
            scene->addChild(view);
            eng::Node* dark = darkness(lights({ 50, 60 }, { 110, 40 }), layer({ 0, 0, 10, 200 }, 0, 0, 160, 120), true, 1);
            eng::Node* inside = eng::Node::create();
            inside->addChild(layer({ 90, 0, 90, 160 }, 0, 0, 160, 120));
            inside->addChild(dark);
            eng::Sprite* window = eng::Sprite::createWithTexture(patterned(8, 6));
            window->setScale(10);
            window->setPosition(80, 60);
            scene->addChild(darkness(window, inside, false, 1));
        },
        kDarknessTolerance));
    // The street's, the dim's, the light one's colours (the scroll view's pushed one out).
    EXPECT_EQ(renderer->getShadeCount(), 3u);
}

// A turned see-through layer larger than the window (the collapse's flash on
// the shaking view) is blended as an upright one is, within the same 2 levels.
TEST_P(FastPathTest, TurnedSeeThroughLayersOverTheWindowMatchTheTriangles)
{
    EXPECT_TRUE(drawsTheSameBothWays(
        [](eng::Scene* scene) {
            groundUnder(scene);
            auto* flash = layer({ 0, 0, 0, 150 }, -40, -40, 240, 200);
            flash->setRotation(-0.5f);
            scene->addChild(flash);
        },
        2));
    EXPECT_EQ(renderer->getShadeCount(), 1u);
}

// A ring of see-through texels with a clear middle, each texel's colour and
// alpha unlike its neighbours'.
eng::Texture* speckledRing(int size)
{
    std::vector<uint8_t> rgba;
    const float middle = static_cast<float>(size - 1) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float reach = std::hypot(static_cast<float>(x) - middle, static_cast<float>(y) - middle) / middle;
            const uint8_t alpha = reach < 0.45f ? 0 : static_cast<uint8_t>(std::min(255.0f, (reach - 0.45f) * 400 + (x * 7 + y * 3) % 40));
            rgba.insert(rgba.end(), { static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 5 + y * 71),
                                        static_cast<uint8_t>((x ^ y) * 23), alpha });
        }
    return eng::Texture::createWithRGBA(size, size, std::move(rgba), "speckled ring");
}

// Large see-through pictures turned (the vignette on the shaking view, faded and
// tinted, or opaque art faded) are blended by the renderer's own walk of the
// triangles: the very pixels of SDL's rasteriser, whichever way they turn,
// mirrored, cut by the frame's edge or a clip rectangle. Small ones, and opaque
// art unfaded (copied, not blended), are left to SDL.
TEST_P(FastPathTest, TurnedSeeThroughPicturesMatchTheTrianglesExactly)
{
    const struct Case {
        float degrees, scaleX, scaleY, x, y;
        Color4B colour;
        bool clipped;
        int drawnOurWay;
        bool opaqueArt { false };
    } cases[] = {
        { 0.5f, 9.3f, 9.3f, 80, 60, { 255, 255, 255, 150 }, false, 1 }, // the vignette on the shaking view
        { -0.5f, 9.8f, 9.8f, 70, 66, { 200, 230, 120, 255 }, false, 1 },
        { 33, -8, 7, 90, 50, { 255, 255, 255, 200 }, false, 1 }, // mirrored: the other winding
        { 0.4f, 13, 13, 110, 45, { 255, 255, 255, 150 }, false, 1 }, // over the frame's edges
        { 0.5f, 11, 11, 80, 60, { 255, 255, 255, 150 }, true, 1 }, // inside a scroll view's rectangle
        { 0.5f, 2, 2, 80, 60, { 255, 255, 255, 150 }, false, 0 }, // small: SDL's
        { -0.5f, 9.3f, 9.3f, 80, 60, { 255, 255, 255, 150 }, false, 1, true }, // opaque art, faded
        { -0.5f, 9.3f, 9.3f, 80, 60, { 255, 255, 255, 255 }, false, 0, true }, // opaque art: SDL's plain copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, scale " << c.scaleX << ", clipped " << c.clipped);
        EXPECT_TRUE(drawsTheSameBothWays([&](eng::Scene* scene) {
            groundUnder(scene);
            eng::Sprite* picture = eng::Sprite::createWithTexture(c.opaqueArt ? patterned(16, 16) : speckledRing(16));
            picture->setScaleX(c.scaleX);
            picture->setScaleY(c.scaleY);
            picture->setRotation(c.degrees);
            picture->setPosition(c.x, c.y);
            picture->setColor({ c.colour.r, c.colour.g, c.colour.b });
            picture->setOpacity(c.colour.a);
            if (!c.clipped) {
                scene->addChild(picture);
                return;
            }
            eng::ScrollView* view = eng::ScrollView::create();
            view->setContentSize({ 158, 116 });
            view->setPosition({ 1, 2 });
            view->setInnerContainerSize({ 158, 116 });
            picture->setPosition(c.x - 1, c.y - 2);
            view->addChild(picture);
            scene->addChild(view);
        }));
        renderer->setFastPaths(true);
        director().step(0);
        EXPECT_EQ(renderer->getTurnedPictureCount(), c.drawnOurWay);
    }
}

// The mine's collapse shakes its scroll view: scaled up to 1.05, turned half a
// degree either way, moved aside. The view's rectangle and the darkness round the
// lights inside it are then plain shapes that are not upright: the view's content
// is drawn straight into the frame (the few pixels outside its turned rectangle
// put back afterwards) and the darkness as the rectangles where it shows, with no
// target switched (none at all while the turned view still fills the window).
struct Shake {
    float scale, degrees, aside;
    // Turned about its middle (the mine turns it about its corner).
    bool aboutTheMiddle;
    // The turned view still fills the window: nothing outside it to keep.
    bool fillsTheWindow;
    // Scrolled to the ground's top left corner, whose edges turn with the view's:
    // along them the layers the ground's size leave pixels of the view uncovered.
    bool atTheCorner { false };
};

void shakingMine(eng::Scene* scene, const Shake& shake)
{
    eng::ScrollView* view = eng::ScrollView::create();
    view->setContentSize({ 160, 120 });
    view->setInnerContainerSize({ 320, 240 });
    view->setInnerContainerPosition(shake.atTheCorner ? Vec2(0, -120) : Vec2(-40, -60));
    view->setScale(shake.scale);
    view->setRotation(shake.degrees);
    if (shake.aboutTheMiddle)
        view->setAnchorPoint({ 0.5f, 0.5f });
    view->setPosition(shake.aboutTheMiddle ? Vec2(80 + shake.aside, 60) : Vec2(shake.aside, 0));
    eng::Node* ground = layer({ 120, 90, 60, 255 }, 0, 0, 320, 240);
    eng::Texture* tile = patterned(16, 16);
    for (int i = 0; i < 40; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(tile);
        sprite->setScale(1.5f);
        sprite->setPosition(static_cast<float>(i % 8) * 30 + 30, static_cast<float>(i / 8) * 30 + 50);
        sprite->setRotation(static_cast<float>(i % 11) - 5); // each tile rocks too
        ground->addChild(sprite);
    }
    // At the corner, a pixel row or so short of the ground's top, as rounding
    // leaves the frame's pixels along a turned edge.
    const float high = shake.atTheCorner ? 238.6f : 240;
    ground->addChild(layer({ 0, 0, 0, 90 }, 0, 0, 320, high)); // the flash
    ground->addChild(darkness(lights({ 110, 120 }, { 170, 90 }), layer({ 0, 0, 0, 255 }, 0, 0, 320, high), true, 1));
    view->addChild(ground);
    scene->addChild(view);
}

TEST_P(FastPathTest, AShakingViewAndItsDarknessMatchTheGeneralClipWithoutTargets)
{
    const Shake shakes[] = { { 1.05f, 0.5f, 0, true, true }, { 1.05f, -0.5f, -4, true, false },
        { 1.05f, 0.5f, 0, false, false }, { 1, 0.5f, 0, false, false }, { 1, -0.5f, -30, false, false },
        { 1.05f, 0.5f, -30, false, false, true }, { 1, -0.5f, 0, false, false, true } };
    for (const Shake& shake : shakes) {
        SCOPED_TRACE(testing::Message() << "scale " << shake.scale << ", " << shake.degrees << " degrees, "
                                        << shake.aside << " aside");
        EXPECT_TRUE(drawsTheSameBothWays([&](eng::Scene* scene) { shakingMine(scene, shake); }, kDarknessTolerance));
        const int general = renderer->getTargetSwitchCount();
        EXPECT_EQ(renderer->getMergedClipCount(), 2);
        drawn(true);
        EXPECT_EQ(renderer->getMergedClipCount(), 0);
        EXPECT_EQ(renderer->getTargetSwitchCount(), shake.fillsTheWindow ? 0 : 2);
        EXPECT_GE(general, 6);
    }
}

// A placeholder inside a clip shows its caption as it does outside one, both
// ways: the group's last caption is part of its content, not left behind once
// the content is merged, and one from before the group is not clipped by it.
TEST_P(FastPathTest, APlaceholderInsideAClipKeepsItsCaption)
{
    const auto placeholder = [](Vec2 at) {
        eng::Sprite* box = eng::Sprite::create("Ground_tile.png");
        box->setScale(0.5f);
        box->setPosition(at);
        return box;
    };
    eng::Scene* bare = eng::Scene::create();
    groundUnder(bare);
    bare->addChild(placeholder({ 40, 60 }));
    bare->addChild(placeholder({ 115, 60 }));
    director().runWithScene(bare);
    const eng::Image unclipped[] = { drawn(false), drawn(true) };
    for (bool fast : { true, false }) {
        eng::Scene* scene = eng::Scene::create();
        groundUnder(scene);
        scene->addChild(placeholder({ 40, 60 }));
        eng::DrawNode* turned = eng::DrawNode::create();
        turned->drawSolidRect({ 80, -40 }, { 240, 160 }, { 1, 1, 1, 1 });
        turned->setRotation(1);
        scene->addChild(darkness(turned, placeholder({ 115, 60 }), false, 1));
        director().runWithScene(scene);
        EXPECT_TRUE(samePicture(drawn(fast), unclipped[fast], kDarknessTolerance)) << (fast ? "fast" : "general");
    }
}

// A placeholder's caption is part of its box: where the stencil hides the box's
// corner, it hides the caption too, as the general way does (the cut-scenes'
// circle wipe, opened past the window, showed its overlay's caption).
TEST_P(FastPathTest, APlaceholdersCaptionKeepsToItsStencil)
{
    struct Case {
        const char* name;
        bool inverted;
        Vec2 centre;
        float radius;
    };
    // The box's bottom-right corner, where its caption is written, lies outside
    // the first circle and inside the second; the third covers the whole frame.
    for (const Case& c : { Case { "upright", false, { 80, 60 }, 30 }, Case { "inverted", true, { 100, 35 }, 22 },
                           Case { "inverted over all", true, { 80, 60 }, 200 } }) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(drawsTheSameBothWays(
            [&c](eng::Scene* scene) {
                groundUnder(scene);
                eng::Sprite* box = eng::Sprite::create("Ground_tile.png");
                box->setScale(0.5f);
                box->setPosition(80, 60);
                eng::DrawNode* circle = eng::DrawNode::create();
                circle->drawSolidCircle(c.centre, c.radius, 0, 40, { 1, 1, 1, 1 });
                scene->addChild(darkness(circle, box, c.inverted, 1));
            },
            kDarknessTolerance));
    }
}

// The direct way keeps to its stencil with any content: several draws, a
// see-through picture, a one-colour layer that does not cover the window (drawn
// as triangles), a group nested in it, and an inverted stencil.
TEST_P(FastPathTest, ContentDrawnStraightThroughTurnedStencilsKeepsToThem)
{
    EXPECT_TRUE(drawsTheSameBothWays(
        [](eng::Scene* scene) {
            groundUnder(scene);
            eng::DrawNode* turned = eng::DrawNode::create();
            turned->drawSolidRect({ 20, 15 }, { 120, 95 }, { 1, 1, 1, 1 });
            eng::Node* content = eng::Node::create();
            content->setRotation(3);
            content->addChild(layer({ 200, 30, 30, 255 }, 0, 0, 90, 70));
            eng::Sprite* picture = eng::Sprite::createWithTexture(patterned(12, 12, 140));
            picture->setScale(5);
            picture->setPosition(80, 60);
            content->addChild(picture);
            content->addChild(darkness(lights({ 60, 40 }, { 100, 70 }), layer({ 0, 0, 30, 255 }, 30, 20, 100, 60), true, 1));
            eng::ClippingNode* outer = darkness(turned, content, false, 1);
            outer->setRotation(-2);
            scene->addChild(outer);
            eng::Node* twoLayers = eng::Node::create();
            twoLayers->addChild(layer({ 30, 30, 220, 255 }, 100, 0, 60, 60));
            twoLayers->addChild(layer({ 30, 220, 30, 255 }, 100, 60, 60, 60));
            scene->addChild(darkness(lights({ 130, 30 }, { 140, 90 }), twoLayers, true, 1));
        },
        kDarknessTolerance));
    EXPECT_EQ(renderer->getMergedClipCount(), 3);
    drawn(true);
    EXPECT_EQ(renderer->getMergedClipCount(), 0);
}

constexpr int kFastBlendTolerance = 4;

// A soft ring (clear in the middle, see-through at the edge, opaque in the
// corners), as a vignette round the player is.
eng::Texture* ring(int side)
{
    std::vector<uint8_t> rgba;
    const float half = static_cast<float>(side) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
            const float t = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
            rgba.insert(rgba.end(), { static_cast<uint8_t>(x * 7), 10, static_cast<uint8_t>(y * 5),
                                        static_cast<uint8_t>(255 * t * t * (3 - 2 * t)) });
        }
    return eng::Texture::createWithRGBA(side, side, std::move(rgba), "ring");
}

// A sprite of `picture` added to `scene`, scaled, faded and tinted.
eng::Sprite* addShown(eng::Scene* scene, eng::Texture* picture, Vec2 at, float scale, uint8_t opacity,
    eng::Color3B colour = { 255, 255, 255 })
{
    eng::Sprite* sprite = eng::Sprite::createWithTexture(picture);
    sprite->setPosition(at);
    sprite->setScale(scale);
    sprite->setOpacity(opacity);
    sprite->setColor(colour);
    scene->addChild(sprite);
    return sprite;
}

// See-through pictures stretched under linear filtering, drawn from a copy kept
// at their shown size (tinted and faded once) and only where they show, match
// SDL stretching and modulating them at every draw: wholly inside the frame,
// across its edge, tinted and faded, and the same picture twice at one size (one
// copy, kept at once). A picture is kept from the second frame that shows it; a
// mirrored one, or one a clip cuts within the frame, is not. The stretch is the same; SDL's fast blitter rounds by
// shifts where its general one divides by 255: up to 4 levels of a channel on
// this colourful ring, 2 on a black one like the mine's vignette.
TEST_P(FastPathTest, KeptStretchesOfSeeThroughPicturesMatchSdlsStretch)
{
    const LinearFiltering linear;
    eng::Scene* scene = eng::Scene::create();
    groundUnder(scene);
    eng::Texture* picture = ring(32);
    const auto add = [&](Vec2 at, float scale, uint8_t opacity, eng::Color3B colour = { 255, 255, 255 }) {
        return addShown(scene, picture, at, scale, opacity, colour);
    };
    add({ 80, 60 }, 3.6f, 150); // the vignette
    add({ 150, 20 }, 2.5f, 255); // across the frame's corner
    add({ 30, 90 }, 1.5f, 200, { 255, 120, 60 }); // tinted and faded
    add({ 120, 95 }, 1.5f, 200, { 255, 120, 60 }); // the same size again
    add({ 40, 30 }, 1.3f, 255)->setFlippedX(true); // mirrored
    eng::ScrollView* view = eng::ScrollView::create(); // cut by a clip within the frame: SDL's stretch
    view->setContentSize({ 40, 40 });
    view->setPosition({ 100, 40 });
    eng::Sprite* clipped = add({ 30, 20 }, 1.5f, 255);
    clipped->removeFromParent();
    view->addChild(clipped);
    scene->addChild(view);
    const eng::Image stretchedEachTime = stretchedBySdlAtEveryDraw(scene);
    director().step(0);
    // Only the picture asked for twice is kept after one frame.
    EXPECT_EQ(renderer->getKeptStretchCount(), 1u);
    EXPECT_TRUE(samePicture(renderer->captureFrame(), stretchedEachTime, kFastBlendTolerance));
    director().step(0);
    EXPECT_EQ(renderer->getKeptStretchCount(), 3u);
    EXPECT_TRUE(samePicture(renderer->captureFrame(), stretchedEachTime, kFastBlendTolerance));
}

// Opaque art stretched under linear filtering (the mine's tiles, at sizes that
// round to two widths) is copied from its kept stretch without a blend: the very
// pixels SDL's own stretch writes, inside the frame and across its edge.
TEST_P(FastPathTest, KeptStretchesOfOpaqueArtMatchSdlsStretchExactly)
{
    const LinearFiltering linear;
    eng::Scene* scene = eng::Scene::create();
    eng::Texture* tile = patterned(16, 16);
    constexpr float kTile = 23.7f;
    for (int i = 0; i < 40; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(tile);
        sprite->setScale(kTile / 16);
        sprite->setPosition((static_cast<float>(i % 8) + 0.3f) * kTile, (static_cast<float>(i / 8) + 0.2f) * kTile);
        scene->addChild(sprite);
    }
    const eng::Image stretchedEachTime = stretchedBySdlAtEveryDraw(scene);
    director().step(0);
    director().step(0);
    EXPECT_GE(renderer->getKeptStretchCount(), 2u);
    EXPECT_TRUE(samePicture(renderer->captureFrame(), stretchedEachTime));
}

// Opaque art shown faded or tinted (a picture fading in, a one-colour stand-in
// for the vignette) is kept stretched, faded and tinted once and blended by
// SDL's fast blitter, as see-through art is: SDL's stretch and modulation at
// every draw within the fast blitter's rounding, inside the frame and across its
// edge.
TEST_P(FastPathTest, KeptStretchesOfFadedOpaqueArtMatchSdlsStretch)
{
    const LinearFiltering linear;
    eng::Scene* scene = eng::Scene::create();
    groundUnder(scene);
    eng::Texture* picture = patterned(16, 16);
    const auto add = [&](Vec2 at, float scale, uint8_t opacity, eng::Color3B colour = { 255, 255, 255 }) {
        return addShown(scene, picture, at, scale, opacity, colour);
    };
    add({ 80, 60 }, 7.4f, 150); // a one-picture vignette, past the frame's edges
    add({ 30, 90 }, 2.3f, 200, { 255, 120, 60 }); // tinted and faded
    add({ 130, 30 }, 2.1f, 255, { 90, 200, 255 }); // tinted, opaque
    const eng::Image stretchedEachTime = stretchedBySdlAtEveryDraw(scene);
    director().step(0);
    director().step(0);
    EXPECT_EQ(renderer->getKeptStretchCount(), 3u);
    EXPECT_TRUE(samePicture(renderer->captureFrame(), stretchedEachTime, kFastBlendTolerance));
}

// A stretched see-through picture inside an inverted clip of circles (the
// vignette with lanterns' circles cut out of it) is copied from its kept stretch
// through the rectangles where it shows, with no target: the general path's
// picture within the fast blitter's rounding, away from the circles and not.
TEST_P(FastPathTest, AStretchedPictureInAClipOfCirclesMatchesTheGeneralClip)
{
    const LinearFiltering linear;
    const auto vignetteCutAt = [](Vec2 first, Vec2 second) {
        return [first, second](eng::Scene* scene) {
            groundUnder(scene);
            eng::Sprite* vignette = eng::Sprite::createWithTexture(ring(32));
            vignette->setPosition(80, 60);
            vignette->setScale(3.6f);
            vignette->setOpacity(150);
            scene->addChild(darkness(lights(first, second), vignette, true, 1));
        };
    };
    for (const auto& [first, second] : { std::pair { Vec2 { 100, 50 }, Vec2 { 40, 90 } }, std::pair { Vec2 { 300, 50 }, Vec2 { 300, 90 } } }) {
        EXPECT_TRUE(drawsTheSameBothWays(vignetteCutAt(first, second), kFastBlendTolerance));
        // Away from the circles the picture is kept from its second frame, as anywhere.
        drawn(true);
        drawn(true);
        EXPECT_EQ(renderer->getMergedClipCount(), 0);
        EXPECT_EQ(renderer->getKeptStretchCount(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, FastPathTest,
    ::testing::Values(FrameSetup { "unit", 160, 120, 160, 120 }, FrameSetup { "stretched", 200, 90, 160, 120 }),
    [](const auto& info) { return std::string(info.param.name); });

// A frame taller than a shade: a large see-through layer is copied from it in
// bands, which meet without a seam or an overlap.
class TallFrameTest : public FastPathTest { };

TEST_P(TallFrameTest, LargeSeeThroughLayersAreCopiedInBandsWithoutSeams)
{
    EXPECT_TRUE(drawsTheSameBothWays(
        [](eng::Scene* scene) {
            groundUnder(scene);
            scene->addChild(layer({ 120, 90, 60, 225 }, -160, 20, 320, 250)); // a street
            scene->addChild(layer({ 0, 0, 0, 150 }, 0, 0, 160, 300)); // a popup's dim
            scene->addChild(layer({ 250, 250, 250, 40 }, 30.4f, 10.6f, 90.3f, 270.2f)); // off whole pixels
        },
        kDarknessTolerance));
    EXPECT_EQ(renderer->getShadeCount(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Frames, TallFrameTest,
    ::testing::Values(FrameSetup { "tall", 160, 300, 160, 300 }, FrameSetup { "tallStretched", 120, 700, 160, 300 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
