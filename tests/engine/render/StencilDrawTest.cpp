/*
 * Builds small four-corner draws by hand and checks which Shape eng::StencilDraw::classify reports
 * for them. A table pairs draw lists and alpha thresholds with the expected shape, and the pixel
 * bounds are then checked once on fractional corners.
 */
#include "engine/render/StencilDraw.h"

#include <gtest/gtest.h>

namespace {

using Shape = eng::StencilDraw::Shape;

// The default indices split the quad along the diagonal b-c, so a and d each belong to one
// triangle.
eng::StencilDraw quad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, Uint8 alpha = 255,
    std::vector<int> indices = { 0, 1, 2, 2, 1, 3 })
{
    eng::StencilDraw draw;
    for (SDL_FPoint p : { a, b, c, d })
        draw.vertices.push_back({ p, { 255, 255, 255, alpha }, { 0, 0 } });
    draw.indices = std::move(indices);
    return draw;
}

TEST(StencilDrawTest, OnlyOneOpaqueAxisAlignedQuadIsARectangle)
{
    // Lower-left, lower-right, upper-left, upper-right as the widgets emit them (y down in pixels).
    const auto rect = quad({ 10.2f, 40 }, { 30.6f, 40 }, { 10.2f, 20 }, { 30.6f, 20 });
    const auto turned = quad({ 10, 30 }, { 20, 40 }, { 0, 40 }, { 10, 50 });
    // Both triangles stand on the bottom edge 0-1, so they overlap and leave a gap at the top,
    // although the corners are those of a rectangle.
    const auto sharedEdge = quad({ 10, 40 }, { 30, 40 }, { 10, 20 }, { 30, 20 }, 255, { 0, 1, 2, 0, 1, 3 });
    auto textured = rect;
    textured.texture = reinterpret_cast<const eng::Texture*>(&textured);
    // Alpha 100 is about 0.39 of 255, so a threshold of 0.5 drops it.
    const struct {
        const char* name;
        std::vector<eng::StencilDraw> draws;
        float threshold;
        Shape shape;
    } cases[] = {
        { "rectangle", { rect }, 1, Shape::Rectangle },
        { "transparentWithoutThreshold", { quad({ 0, 9 }, { 9, 9 }, { 0, 0 }, { 9, 0 }, 0) }, 1, Shape::Rectangle },
        { "faintUnderThreshold", { quad({ 0, 9 }, { 9, 9 }, { 0, 0 }, { 9, 0 }, 100) }, 0.5f, Shape::Nothing },
        { "noDraws", {}, 1, Shape::Nothing },
        { "turned", { turned }, 1, Shape::Other },
        { "trianglesOverlap", { sharedEdge }, 1, Shape::Other },
        { "textured", { textured }, 1, Shape::Other },
        { "twoPieces", { rect, rect }, 1, Shape::Other },
    };
    for (const auto& c : cases) {
        SDL_Rect pixels {};
        EXPECT_EQ(eng::StencilDraw::classify(c.draws, c.threshold, pixels), c.shape) << c.name;
    }
    SDL_Rect pixels {};
    ASSERT_EQ(eng::StencilDraw::classify({ rect }, 1, pixels), Shape::Rectangle);
    // Edges at 10.2 and 30.6 take in columns 10 to 30, so the width is 21 though the corners are
    // 20.4 apart.
    EXPECT_EQ(pixels.x, 10);
    EXPECT_EQ(pixels.y, 20);
    EXPECT_EQ(pixels.w, 21);
    EXPECT_EQ(pixels.h, 20);
}

} // namespace
