/*
 * Checks where clipping nodes let content show and how draw nodes store and hit-test their shapes.
 * Most cases ask the nodes about single points instead of comparing pictures, while one case draws
 * a frame into a capturing renderer to see the order of clip calls and batches. The helper builds
 * the same circle clipper at (480, 320) for several cases, so their distances are measured from
 * there. The last case counts allocations while one draw node is cleared and refilled.
 */
#include "UiFixture.h"

#include "engine/assets/Texture.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Sprite.h"
#include "tests/support/AllocationCount.h"

using namespace eng;

namespace {

constexpr Color4F kGreen { 0, 1, 0, 1 };

class ClippingNodeTest : public uitest::UiFixture {
protected:
    // A clipping node at (480, 320) whose stencil is a circle of `radius` at its
    // origin, drawn as a child draw node of a draw node (the way the intro does).
    ClippingNode* circleClipper(float radius)
    {
        // The outer node has no shape of its own, so the stencil tests pass only if they also look
        // into the stencil's children.
        DrawNode* stencil = DrawNode::create(2);
        DrawNode* circle = DrawNode::create(2);
        circle->drawSolidCircle({ 0, 0 }, radius, 0, 32, kGreen);
        stencil->addChild(circle, 0, "Circle");
        ClippingNode* clipper = ClippingNode::create(stencil);
        clipper->setPosition({ 480, 320 });
        clipper->addChild(LayerColor::create({ 0, 0, 0, 255 }));
        scene->addChild(clipper);
        return clipper;
    }
};

TEST_F(ClippingNodeTest, CircleStencilShowsContentInsideOrWhenInvertedOutside)
{
    ClippingNode* clipper = circleClipper(100);
    struct Case {
        Vec2 point;
        bool inStencil;
    };
    // Distances are from (480, 320) against a radius of 100: (480, 419) is 99 away and (480, 425)
    // is 105, while (560, 400) is 80 right and 80 up, about 113 away.
    const Case cases[] = {
        { { 480, 320 }, true },
        { { 560, 370 }, true }, // about 94 away
        { { 480, 419 }, true },
        { { 480, 425 }, false },
        { { 560, 400 }, false },
        { { 0, 0 }, false },
    };
    for (bool inverted : { false, true }) {
        clipper->setInverted(inverted);
        // Inverting flips each answer, so the expected value is an exclusive or: a point in the
        // stencil is visible when not inverted and hidden when inverted.
        for (const Case& c : cases)
            EXPECT_EQ(clipper->isContentVisibleAt(c.point), c.inStencil != inverted)
                << c.point.x << "," << c.point.y << " inverted " << inverted;
    }

    // A wider circle in a new stencil replaces the old one; scaling the clipper scales the stencil.
    ClippingNode* wider = circleClipper(10);
    // The clipper's own circle of radius 10 could not reach (560, 370), about 94 away, so a hit
    // there proves that the new stencil is in use.
    wider->setStencil(clipper->getStencil());
    EXPECT_TRUE(wider->isStencilAt({ 560, 370 }));
    // At half scale the radius of 100 covers only 50, so 94 away is now outside, while (520, 345),
    // about 47 away, is still inside.
    wider->setScale(0.5f);
    EXPECT_FALSE(wider->isStencilAt({ 560, 370 }));
    EXPECT_TRUE(wider->isStencilAt({ 520, 345 }));
    // With no stencil nothing is clipped, so even a far corner shows its content.
    wider->setStencil(nullptr);
    EXPECT_TRUE(wider->isContentVisibleAt({ 0, 0 }));
}

TEST_F(ClippingNodeTest, DrawsStencilThenContentThroughTheRendererClipGroup)
{
    ClippingNode* clipper = circleClipper(50);
    clipper->setInverted(true);
    uitest::CapturingRenderer renderer;
    director().setRenderer(&renderer);
    frames(1);
    // The renderer is a local object, so it is taken off the director before the assertions: a
    // failed ASSERT leaves the test at once and would leave a dangling pointer behind.
    director().setRenderer(nullptr);
    EXPECT_EQ(renderer.clipCalls, (std::vector<std::string> { "stencil", "inverted", "end" }));
    ASSERT_EQ(renderer.batches.size(), 2u); // the circle, then the dark layer
    // The 32 segments asked for in the helper give 33 vertices, one more than the segments.
    EXPECT_EQ(renderer.batches[0].vertices.size(), 33u);
}

TEST_F(ClippingNodeTest, SpriteStencilHonoursTheAlphaThreshold)
{
    // Left half opaque, right half at alpha 40.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.insert(pixels.end(), { 255, 255, 255, static_cast<std::uint8_t>(x < 2 ? 255 : 40) });
    Sprite* mask = Sprite::createWithTexture(Texture::createWithRGBA(4, 4, pixels, "mask"));
    // The mask spans 80 to 120 on both axes once the clipper stands at (100, 100), so x = 90 is in
    // the opaque half, 110 in the faint half and 125 outside.
    mask->setScale(10); // 40 x 40 around the clipper's origin
    ClippingNode* clipper = ClippingNode::create(mask);
    clipper->setPosition({ 100, 100 });
    scene->addChild(clipper);

    struct Case {
        float threshold;
        bool left, right;
    };
    // Alpha 40 of 255 is about 0.16: under 0.5, so the faint half drops out, but over 0.1, so it
    // counts again. At threshold 1 the faint half counts as well.
    for (const Case& c : { Case { 1, true, true }, Case { 0.5f, true, false }, Case { 0.1f, true, true } }) {
        clipper->setAlphaThreshold(c.threshold);
        EXPECT_EQ(clipper->isStencilAt({ 90, 100 }), c.left) << c.threshold;
        EXPECT_EQ(clipper->isStencilAt({ 110, 100 }), c.right) << c.threshold;
        EXPECT_FALSE(clipper->isStencilAt({ 125, 100 })) << c.threshold;
    }
}

TEST_F(ClippingNodeTest, DrawNodeKeepsItsShapesAsGeometry)
{
    DrawNode* node = DrawNode::create(2);
    const Vec2 triangle[3] = { { 0, 0 }, { 40, 0 }, { 0, 40 } };
    node->drawSolidCircle({ 100, 100 }, 10, 0, 60, kGreen);
    node->drawLine({ 0, 100 }, { 50, 100 }, kGreen);
    node->drawSegment({ 200, 0 }, { 200, 50 }, 5, kGreen);
    node->drawPolygon(triangle, 3, { 1, 0, 0, 1 }, 1, kGreen);
    ASSERT_EQ(node->getShapes().size(), 4u);
    const auto& circle = node->getShapes()[0];
    EXPECT_EQ(circle.kind, DrawNode::Shape::Kind::SolidCircle);
    EXPECT_EQ(circle.points[0], Vec2(100, 100));
    EXPECT_EQ(circle.radius, 10);
    EXPECT_EQ(circle.segments, 60u);
    EXPECT_EQ(node->getShapes()[1].lineWidth, 2);

    struct Case {
        Vec2 point;
        bool inside;
    };
    // The circle of radius 10 holds a point 7.1 away but not one 12.7 away. A line of width 2
    // reaches 1 to each side of y = 100. The segment's round end at (200, 50) has radius 5 and
    // holds (204, 52), about 4.5 away. The triangle ends where x + y reaches 40.
    const Case cases[] = {
        { { 105, 105 }, true }, { { 109, 109 }, false }, // circle
        { { 25, 100.9f }, true }, { { 25, 101.5f }, false }, // line of width 2
        { { 204, 52 }, true }, { { 206, 25 }, false }, // segment with round ends
        { { 10, 10 }, true }, { { 30, 30 }, false }, // triangle
    };
    for (const Case& c : cases)
        EXPECT_EQ(node->containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;

    node->clear();
    EXPECT_TRUE(node->getShapes().empty());
}

// Lights that move are cleared and drawn again every frame: the shapes come
// back with only their new values, and a steady redraw takes no memory.
TEST_F(ClippingNodeTest, DrawNodeRedrawnEveryFrameKeepsItsBuffers)
{
    DrawNode* node = DrawNode::create(2);
    const Vec2 square[4] = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    const auto redraw = [&](float x) {
        node->clear();
        node->drawPolygon(square, 4, kGreen, 1, kGreen);
        node->drawSolidCircle({ x, 50 }, 20, 0, 32, kGreen);
        node->drawSegment({ x, 0 }, { x, 9 }, 3, kGreen);
    };
    redraw(10);
    // The second pass must leave no trace of x = 10: (10, 65) lay in the first circle but is 25
    // away from the new centre at (30, 50), beyond its radius of 20.
    redraw(30);
    ASSERT_EQ(node->getShapes().size(), 3u);
    const auto& circle = node->getShapes()[1];
    EXPECT_EQ(circle.kind, DrawNode::Shape::Kind::SolidCircle);
    EXPECT_EQ(circle.points, (std::vector<Vec2> { { 30, 50 } }));
    EXPECT_EQ(node->getShapes()[2].points, (std::vector<Vec2> { { 30, 0 }, { 30, 9 } }));
    EXPECT_EQ(node->getShapes()[2].radius, 3);
    EXPECT_EQ(node->getShapes()[0].points.size(), 4u);
    EXPECT_TRUE(node->containsPoint({ 30, 65 }));
    EXPECT_FALSE(node->containsPoint({ 10, 65 }));

    if (!test::AllocationCount::available())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    test::AllocationCount::reset();
    // Counting starts only after two redraws have let the buffers grow. The square is built
    // outside the lambda, so the loop measures nothing but the draw node's own work.
    test::AllocationCount::start();
    for (int frame = 0; frame < 5; ++frame)
        redraw(static_cast<float>(frame));
    EXPECT_EQ(test::AllocationCount::stop(), 0u);
}

} // namespace
