#include "SceneFixture.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/NullRenderer.h"

using namespace eng;
using scenetest::kFrame;
using scenetest::kWinHeight;
using scenetest::kWinWidth;
using scenetest::RecordingRenderer;
using scenetest::SceneFixture;

namespace {

class CullingTest : public SceneFixture {
protected:
    static LayerColor* square(uint8_t red, Vec2 position)
    {
        LayerColor* layer = LayerColor::create(Color4B(red, 0, 0, 255), 10, 10);
        layer->setPosition(position);
        return layer;
    }
    static std::vector<uint8_t> redsDrawn(RecordingRenderer& recorder)
    {
        director().setRenderer(&recorder);
        director().step(0);
        director().setRenderer(nullptr);
        std::vector<uint8_t> reds;
        for (const Color4B& c : recorder.colors)
            reds.push_back(c.r);
        return reds;
    }
};

// Off-screen nodes add no draw, their children are still visited, and what is
// drawn keeps its order; turning culling off draws everything again.
TEST_F(CullingTest, NodesMissingTheWindowAreLeftOutInDrawingOrder)
{
    scene->addChild(square(1, { 0, 0 }), 2);
    LayerColor* outside = square(2, { -20, 0 }); // just left of the window
    scene->addChild(outside, 1);
    outside->addChild(square(3, { 15, 5 })); // back inside through its parent
    scene->addChild(square(4, { kWinWidth, kWinHeight })); // touching the corner counts
    scene->addChild(square(5, { kWinWidth + 1, 0 }));
    LayerColor* turned = square(6, { -12, 100 });
    turned->setRotation(45); // its rotated corners reach into the window
    scene->addChild(turned);

    RecordingRenderer recorder;
    EXPECT_EQ(redsDrawn(recorder), (std::vector<uint8_t> { 4, 6, 3, 1 }));
    director().setCullingEnabled(false);
    EXPECT_EQ(redsDrawn(recorder), (std::vector<uint8_t> { 4, 5, 6, 2, 3, 1 }));
    director().setCullingEnabled(true);
}

TEST_F(CullingTest, ACulledNodesActionsAndTimersStillRun)
{
    LayerColor* outside = square(1, { -100, 0 });
    scene->addChild(outside);
    int ticks = 0;
    outside->schedule([&ticks](float) { ++ticks; }, 0.1f, "tick");
    outside->runAction(MoveBy::create(0.5f, { 150, 0 }));

    NullRenderer& counts = director().getNullRenderer();
    director().step(kFrame);
    EXPECT_EQ(counts.getFrameCounts().drawCalls, 0u);
    frames(60);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(outside->getPosition(), Vec2(50, 0));
    EXPECT_EQ(counts.getFrameCounts().drawCalls, 1u);
}

} // namespace
