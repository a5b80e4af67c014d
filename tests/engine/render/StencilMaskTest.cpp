#include "engine/render/ShownRects.h"
#include "engine/render/StencilMask.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr std::uint32_t kInside = 0xFFFFFFFFu;

eng::StencilDraw trianglesOf(const std::vector<SDL_FPoint>& corners, Uint8 alpha = 255)
{
    eng::StencilDraw draw;
    for (SDL_FPoint p : corners)
        draw.vertices.push_back({ p, { 255, 255, 255, alpha }, { 0, 0 } });
    return draw;
}

// What SDL's software renderer fills for the same triangles, one a call.
std::vector<std::uint32_t> sdlCoverage(const std::vector<SDL_Vertex>& triangles, const SDL_Rect& area)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    for (std::size_t i = 0; i + 3 <= triangles.size(); i += 3) {
        SDL_Vertex t[3] = { triangles[i], triangles[i + 1], triangles[i + 2] };
        for (SDL_Vertex& v : t)
            v.color = { 255, 255, 255, 255 };
        SDL_RenderGeometry(renderer, nullptr, t, 3, nullptr, 0);
    }
    SDL_RenderFlush(renderer);
    std::vector<std::uint32_t> out;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            out.push_back(static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] ? kInside : 0);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return out;
}

// The mask's spans are the pixels SDL's rasteriser fills: random triangles of
// both windings, slivers, shared edges and corners off the frame.
TEST(StencilMaskTest, SpansAreThePixelsTheSoftwareRasteriserFills)
{
    std::mt19937 random(12);
    std::uniform_real_distribution<float> x(-20, kWidth + 20), y(-20, kHeight + 20);
    for (int round = 0; round < 40; ++round) {
        std::vector<SDL_FPoint> corners;
        for (int i = 0; i < 3 * (1 + round % 4); ++i)
            corners.push_back({ x(random), y(random) });
        if (round % 5 == 0) // a quad's two halves sharing a diagonal
            corners = { { 3.7f, 2.2f }, { 40.1f, 2.2f }, { 3.7f, 30.9f }, { 3.7f, 30.9f }, { 40.1f, 2.2f }, { 40.1f, 30.9f } };
        const auto mask = eng::StencilMask::from({ trianglesOf(corners) }, 1, kWidth, kHeight);
        ASSERT_TRUE(mask);
        const SDL_Rect whole { 0, 0, kWidth, kHeight };
        std::vector<std::uint32_t> spans(static_cast<std::size_t>(kWidth * kHeight));
        mask->rasterize(spans.data(), kWidth, kInside, 0, &whole);
        EXPECT_EQ(spans, sdlCoverage(mask->triangles, whole)) << "round " << round;
    }
}

// The shown rectangles are exactly the pixels of the area the shapes cover (or,
// inverted, leave), each once, for random shapes and areas of any overlap.
TEST(StencilMaskTest, ShownRectanglesTileExactlyTheShownPixels)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-20, kWidth + 20), y(-20, kHeight + 20);
    const SDL_Rect areas[] = { { 0, 0, kWidth, kHeight }, { 10, 5, 30, 20 }, { 50, 40, 14, 8 }, { 0, 20, 1, 1 } };
    eng::ShownRects shown;
    std::vector<SDL_Rect> rects;
    for (int round = 0; round < 24; ++round) {
        std::vector<SDL_FPoint> corners;
        for (int i = 0; i < 3 * (1 + round % 5); ++i)
            corners.push_back({ x(random), y(random) });
        const auto mask = eng::StencilMask::from({ trianglesOf(corners) }, 1, kWidth, kHeight);
        ASSERT_TRUE(mask);
        const SDL_Rect whole { 0, 0, kWidth, kHeight };
        std::vector<std::uint32_t> covered(static_cast<std::size_t>(kWidth * kHeight));
        mask->rasterize(covered.data(), kWidth, kInside, 0, &whole);
        for (const SDL_Rect& area : areas)
            for (bool inverted : { false, true }) {
                shown.build(*mask, area, inverted, rects);
                std::vector<int> times(covered.size());
                for (const SDL_Rect& r : rects)
                    for (int py = r.y; py < r.y + r.h; ++py)
                        for (int px = r.x; px < r.x + r.w; ++px)
                            ++times[static_cast<std::size_t>(py * kWidth + px)];
                for (int py = 0; py < kHeight; ++py)
                    for (int px = 0; px < kWidth; ++px) {
                        const SDL_Point p { px, py };
                        const std::size_t i = static_cast<std::size_t>(py * kWidth + px);
                        const bool expected = SDL_PointInRect(&p, &area) && ((covered[i] == kInside) != inverted);
                        ASSERT_EQ(times[i], expected ? 1 : 0) << "round " << round << " inverted " << inverted
                                                              << " pixel " << px << ", " << py;
                    }
            }
    }
}

// Rows that repeat the row above extend its rectangles: darkness round an
// upright rectangle is four rectangles, round a circle far fewer than its rows.
TEST(StencilMaskTest, RepeatedRowsMergeIntoOneRectangle)
{
    eng::ShownRects shown;
    std::vector<SDL_Rect> rects;
    const SDL_Rect whole { 0, 0, kWidth, kHeight };
    const auto box = eng::StencilMask::from(
        { trianglesOf({ { 10, 8 }, { 40, 8 }, { 10, 30 }, { 10, 30 }, { 40, 8 }, { 40, 30 } }) }, 1, kWidth, kHeight);
    shown.build(*box, whole, true, rects);
    EXPECT_EQ(rects.size(), 4u);
    shown.build(*box, whole, false, rects);
    ASSERT_EQ(rects.size(), 1u);
    const SDL_Rect inside { 10, 8, 30, 22 };
    EXPECT_TRUE(SDL_RectEquals(&rects[0], &inside));
    // A circle of radius 20 as a fan.
    std::vector<SDL_FPoint> fan;
    constexpr int kSegments = 48;
    const auto rim = [](int i) {
        const float angle = static_cast<float>(i) * 6.2831853f / kSegments;
        return SDL_FPoint { 32 + 20 * std::cos(angle), 24 + 20 * std::sin(angle) };
    };
    for (int i = 0; i < kSegments; ++i)
        fan.insert(fan.end(), { { 32, 24 }, rim(i), rim(i + 1) });
    const auto circle = eng::StencilMask::from({ trianglesOf(fan) }, 1, kWidth, kHeight);
    shown.build(*circle, whole, true, rects);
    // A rectangle for each run would be 88 (two a row, one for each row above and below).
    EXPECT_LT(rects.size(), 60u);
}

TEST(StencilMaskTest, OnlyPlainShapesOfOneAlphaATriangleMakeAMask)
{
    const std::vector<SDL_FPoint> triangle { { 1, 1 }, { 30, 4 }, { 9, 25 } };
    EXPECT_TRUE(eng::StencilMask::from({ trianglesOf(triangle) }, 1, kWidth, kHeight));
    // Under the threshold and fully transparent: counts nowhere, no triangles.
    const auto clear = eng::StencilMask::from({ trianglesOf(triangle, 0) }, 0.5f, kWidth, kHeight);
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->triangles.empty());
    EXPECT_EQ(clear->bounds.w, 0);
    // Faint shapes could add up where they overlap; textures have pixels to ask.
    EXPECT_FALSE(eng::StencilMask::from({ trianglesOf(triangle, 90) }, 0.5f, kWidth, kHeight));
    eng::StencilDraw textured = trianglesOf(triangle);
    textured.texture = reinterpret_cast<const eng::Texture*>(&textured);
    EXPECT_FALSE(eng::StencilMask::from({ textured }, 1, kWidth, kHeight));
    eng::StencilDraw mixed = trianglesOf(triangle);
    mixed.vertices[1].color.a = 10;
    EXPECT_FALSE(eng::StencilMask::from({ mixed }, 1, kWidth, kHeight));
}

} // namespace
