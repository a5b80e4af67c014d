/*
 * Checks how a nine-part sprite divides its size into columns and rows, and that the quads it
 * draws fill that size with the right parts of the image. Borders keep their pixel size and the
 * middle takes up the rest, until the borders alone no longer fit.
 */
#include "UiFixture.h"

#include "engine/ui/Scale9Sprite.h"

using namespace eng;

namespace {

using Scale9SpriteTest = uitest::UiFixture;

TEST_F(Scale9SpriteTest, BordersKeepTheirSizeAndShrinkOnlyWhenTheyDoNotFit)
{
    assets.writePng("Panel.png", 30, 60);
    struct Case {
        const char* what;
        Rect insets;
        Size size;
        float columns[3];
        float rows[3];
    };
    // The image is 30 x 60, so thirds give borders of 10 and 20. Insets of x 5 and width 15 leave
    // 10 on the right; y 10 is counted from the top, so the rows, listed from the bottom, are 20
    // and 10 around the middle. At 7.5 x 15 the borders need 15 x 30, so they are halved and the
    // middle is 0.
    const Case cases[] = {
        { "default thirds", {}, { 90, 120 }, { 10, 70, 10 }, { 20, 80, 20 } },
        { "given insets", { 5, 10, 15, 30 }, { 100, 200 }, { 5, 85, 10 }, { 20, 170, 10 } },
        { "too small", { 5, 10, 15, 30 }, { 7.5f, 15 }, { 2.5f, 0, 5 }, { 10, 0, 5 } },
    };
    for (const Case& c : cases) {
        Scale9Sprite* panel = Scale9Sprite::create("Panel.png", c.insets);
        panel->setContentSize(c.size);
        EXPECT_EQ(panel->getOriginalSize(), Size(30, 60));
        float columns[3], rows[3];
        panel->getSlices(columns, rows);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(columns[i], c.columns[i]) << c.what << " column " << i;
            EXPECT_FLOAT_EQ(rows[i], c.rows[i]) << c.what << " row " << i;
        }
    }
}

TEST_F(Scale9SpriteTest, DrawsNineQuadsThatTileTheContent)
{
    assets.writePng("Panel.png", 30, 30);
    Scale9Sprite* panel = Scale9Sprite::create("Panel.png");
    // With the anchor at the lower left, vertex positions equal content coordinates.
    panel->setAnchorPoint({ 0, 0 });
    panel->setContentSize({ 300, 90 });
    uitest::CapturingRenderer renderer;
    panel->visit(renderer);
    ASSERT_EQ(renderer.batches.size(), 9u);
    float area = 0;
    for (const auto& batch : renderer.batches) {
        // Vertices 0 and 3 are opposite corners. A missing or wrongly sized quad would make the
        // areas miss 300 x 90.
        const Vec2 span = batch.vertices[3].position - batch.vertices[0].position;
        area += span.x * span.y;
    }
    EXPECT_FLOAT_EQ(area, 300 * 90);
    // The top-right corner keeps its 10 x 10 pixels and shows the image's top-right.
    const auto& corner = renderer.batches[8].vertices;
    // 300 - 10 and 90 - 10 give the corner's lower left. The texture's v runs downwards, so the
    // image's top right is (1, 0).
    EXPECT_EQ(corner[0].position, Vec2(290, 80));
    EXPECT_EQ(corner[3].texCoord, Vec2(1, 0));
}

} // namespace
