/*
 * Steps the demo scene through frames with the null renderer, checking that its mover travels and
 * that a tap on its widget is counted and shows the marker.
 */
#include "SceneFixture.h"

#include "engine/scene/DemoScene.h"

using namespace eng;
using scenetest::SceneFixture;

namespace {

class DemoSceneTest : public SceneFixture { };

TEST_F(DemoSceneTest, RunsHeadlessMovesAndAnswersItsWidget)
{
    DemoScene* demo = DemoScene::create();
    director().runWithScene(demo);
    frames(1);
    ASSERT_EQ(director().getRunningScene(), demo);
    Node* mover = demo->getChildByTag(DemoScene::kMovingLayerTag);
    // Read after one frame, so only travel during the next thirty frames can satisfy the
    // comparison.
    const float startX = mover->getPositionX();
    frames(30);
    EXPECT_GT(mover->getPositionX(), startX);
    EXPECT_GT(director().getNullRenderer().getFrameCounts().drawCalls, 2u);

    Node* marker = demo->getChildByTag(DemoScene::kMarkerTag);
    const Vec2 centre = demo->getChildByTag(DemoScene::kWidgetTag)->getPosition();
    director().getTouchDispatcher().touchBegan(1, centre);
    director().getTouchDispatcher().touchEnded(1, centre);
    frames(1);
    EXPECT_EQ(demo->getWidgetReleases(), 1);
    EXPECT_TRUE(marker->isVisible());
}

} // namespace
