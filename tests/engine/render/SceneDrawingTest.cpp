/*
 * Runs whole scenes through the director and the SDL renderer, then reads single pixels back to
 * check what reached the frame. The fixture wires a software renderer over a memory surface into
 * the shared director, so no window is needed. Each test builds scenes of flat colour layers,
 * steps or advances the director, and compares captured pixels with the colours those layers
 * should leave.
 */
#include "engine/assets/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "tests/support/SceneHelpers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using test::director;

constexpr int kFrameWidth = 120;
constexpr int kFrameHeight = 60;
constexpr float kFrame = 1.0f / 60;

// The director drawing a scene through the SDL renderer into a 120 x 60 frame,
// with a 240 x 240 design area stretched over it (exact fit: 2 and 4 design
// units a pixel).
class SceneDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director().reset();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        renderer = eng::SdlRenderer::create(sdl, kFrameWidth, kFrameHeight);
        ASSERT_NE(renderer, nullptr);
        eng::GLView* view = eng::GLView::createWithFrameSize("test", { kFrameWidth, kFrameHeight });
        view->setDesignResolutionSize(240, 240, eng::ResolutionPolicy::EXACT_FIT);
        director().setOpenGLView(view);
        director().setRenderer(renderer.get());
    }
    void TearDown() override
    {
        // The director holds a raw pointer to the renderer, so it is reset while that renderer
        // still exists. The SDL renderer then goes before the surface it draws into.
        director().reset();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }

    eng::Color4B pixel(int x, int y) const
    {
        // Captures the frame anew on each call, so it shows whatever was drawn last. Rows run from
        // the top: pixel (85, 15) starts at (15 * 120 + 85) * kBytesPerPixel.
        const eng::Image frame = renderer->captureFrame();
        const std::size_t at = (static_cast<std::size_t>(y) * kFrameWidth + x) * eng::Image::kBytesPerPixel;
        const auto& p = frame.getPixels();
        return { p[at], p[at + 1], p[at + 2], p[at + 3] };
    }

    static eng::Scene* sceneOf(eng::Color4B color)
    {
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(color));
        return scene;
    }

    SDL_Surface* surface { nullptr };
    SDL_Renderer* sdl { nullptr };
    std::unique_ptr<eng::SdlRenderer> renderer;
};

constexpr eng::Color4B kRed { 255, 0, 0, 255 };
constexpr eng::Color4B kGreen { 0, 255, 0, 255 };
constexpr eng::Color4B kBlue { 0, 0, 255, 255 };

TEST_F(SceneDrawingTest, ExactFitAndGlobalZDecideWherePixelsGo)
{
    eng::Scene* scene = sceneOf(kBlue);
    // The upper-right design quarter is the upper-right pixel quarter.
    auto* red = eng::LayerColor::create(kRed, 120, 120);
    red->setPosition(120, 120);
    scene->addChild(red, 2);
    // Drawn first by tree order, last by its global z.
    auto* green = eng::LayerColor::create(kGreen, 60, 60);
    // Covers pixels 75 to 105 across and 7.5 to 22.5 down, inside the red layer, so (85, 15) is
    // green only if global z beats red's higher local order.
    green->setPosition(150, 150);
    green->setGlobalZOrder(1);
    scene->addChild(green, 1);
    director().runWithScene(scene);
    director().step(kFrame);
    EXPECT_EQ(pixel(65, 25), kRed);
    EXPECT_EQ(pixel(85, 15), kGreen);
    EXPECT_EQ(pixel(55, 25), kBlue);
    EXPECT_EQ(pixel(65, 35), kBlue);
}

TEST_F(SceneDrawingTest, FadeDarkensToItsColourHalfWayAndNothingIsDrawnWithAnimationStopped)
{
    director().runWithScene(sceneOf(kRed));
    director().step(kFrame);
    director().replaceScene(eng::TransitionFade::create(1, sceneOf(kGreen)));
    director().advance(0.5f);
    const eng::Color4B halfWay = pixel(60, 30);
    // Red leaves and green arrives, so both channels near zero mean that neither scene shows
    // through.
    EXPECT_LT(halfWay.r + halfWay.g, 20);
    // Brings the total to 1.1 s, past the 1 s the fade lasts.
    director().advance(0.6f);
    EXPECT_EQ(pixel(60, 30), kGreen);

    director().stopAnimation();
    director().replaceScene(sceneOf(kBlue));
    director().advance(0.1f);
    EXPECT_EQ(pixel(60, 30), kGreen);
    director().startAnimation();
    director().step(kFrame);
    EXPECT_EQ(pixel(60, 30), kBlue);
}

} // namespace
