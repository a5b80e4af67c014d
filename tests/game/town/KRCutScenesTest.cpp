/*
 * Runs the intro and the story scene under a director that the tests step by hand, and checks the
 * circular wipe both scenes open and close with, their layout, and which scene comes next. A test
 * starts a scene, finds its layer by name in whatever scene is running, taps Skip where needed,
 * and moves time on by single wipe ticks or by whole frames. The wipe's radius, state and current
 * clip node are read straight from the layer. After a stretch of time that can change the scene,
 * the layer is looked up again through intro() or story().
 */
#include "TownFixture.h"

#include "game/town/KRGameStartScene.h"
#include "game/town/KRIntro.h"

#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"

#include <cmath>

namespace {

using towntest::kWinHeight;
using towntest::kWinWidth;

// The window's diagonal, 1303.87 for 1136 x 640; the opening ends on the first
// multiple of 7 above it.
const float kDiagonal = std::sqrt(kWinWidth * kWinWidth + kWinHeight * kWinHeight);
// The radius moves in steps of 7: 186 steps give 1302, still below the diagonal of 1303.87, and
// the 187th gives 1309. A change to the window size or to the step changes this count.
constexpr float kLastOpeningRadius = 7 * 187;

class KRCutScenesTest : public towntest::TownFixture {
protected:
    KRCutScenesTest()
    {
        // The layout tests compute their expected scales and widths from these sizes, so a changed
        // entry here also changes numbers such as the 200, 320 and 250 used below.
        registerSizes({ { "Dinning_Scene_Vector.png", { 568, 320 } }, { "MessageIntro.png", { 300, 200 } },
                        { "Skip.png", { 200, 80 } }, { "blackClipper.png", { 1136, 1136 } },
                        { "green_stripe2.png", { 1136, 200 } }, { "StartTransparentBG.png", { 820, 200 } },
                        { "StartBuilding.png", { 1136, 300 } }, { "StartShop.png", { 300, 350 } },
                        { "Man_Cart_1.png", { 250, 180 } }, { "Man_Cart_2.png", { 200, 150 } },
                        { "Man_Cart_3.png", { 250, 180 } } });
    }

    // Gives null when nothing runs or when the running scene has no layer of that name, so a null
    // result also tells a test that the scene has changed.
    template <class Layer>
    static Layer* layerOf(eng::Scene* scene)
    {
        return scene ? scene->getChildByName<Layer>(Layer::kLayerName) : nullptr;
    }
    static KRIntro* intro() { return layerOf<KRIntro>(running()); }
    static KRGameStartScene* story() { return layerOf<KRGameStartScene>(running()); }

    // The clipping nodes of the wipe, oldest first.
    static std::vector<eng::ClippingNode*> overlays(eng::Node* layer)
    {
        std::vector<eng::ClippingNode*> found;
        // Picks children by type, so pictures and buttons are passed over; the result keeps the
        // order of the layer's child list.
        for (eng::Node* child : layer->getChildren())
            if (auto* clip = dynamic_cast<eng::ClippingNode*>(child))
                found.push_back(clip);
        return found;
    }
    // Reads the circle that is actually drawn in the stencil, not the layer's own number. It
    // returns -1 when there is no circle or nothing is drawn, which no opening radius can match.
    static float drawnRadius(KRCircleWipeLayer* layer)
    {
        auto* circle = layer->stencilNode->getChildByName<eng::DrawNode>(KRCircleWipeLayer::kCircleName);
        return circle && !circle->getShapes().empty() ? circle->getShapes().front().radius : -1;
    }
    // Two seconds make 400 ticks of 0.005 s, while the opening needs at most 187 ticks, about 0.94
    // s.
    static void openFully() { director().advance(2.0f, towntest::kFrame); }
};

TEST_F(KRCutScenesTest, TheOpeningGrowsBySevenEachTickAndStopsAboveTheDiagonal)
{
    run(KRIntro::createScene());
    KRIntro* layer = intro();
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->maxCircleRadius, kDiagonal);
    EXPECT_EQ(layer->circleState, CIRCLE_OPENING);

    // One tick per 0.005 s step...
    float radius = layer->circleRadius;
    // A step of exactly one tick must move the radius once. Comparing the drawn circle as well
    // catches a radius that is counted but not redrawn.
    for (int i = 0; i < 3; ++i) {
        director().step(KRCircleWipeLayer::kTickSeconds);
        EXPECT_FLOAT_EQ(layer->circleRadius, radius + 7);
        EXPECT_FLOAT_EQ(drawnRadius(layer), layer->circleRadius);
        radius = layer->circleRadius;
    }
    // ...and at 60 frames a second three ticks a frame, a fourth every third frame
    // from what the scheduler keeps over.
    float moved = 0;
    // A frame of 1/60 s holds 3.33 ticks, so a single frame may give 21 or 28, depending on the
    // time carried over. Three frames make 0.05 s, exactly 10 ticks, so the sum must be 70.
    for (int i = 0; i < 3; ++i) {
        director().step(towntest::kFrame);
        const float step = layer->circleRadius - radius;
        EXPECT_TRUE(step == 21 || step == 28) << step;
        moved += step;
        radius = layer->circleRadius;
    }
    EXPECT_FLOAT_EQ(moved, 70);

    openFully();
    EXPECT_FLOAT_EQ(layer->circleRadius, kLastOpeningRadius);
    EXPECT_GT(layer->circleRadius, kDiagonal);
    // One step earlier the radius was 1302, below the diagonal, so the wipe stopped at the first
    // step that passed it and not later.
    EXPECT_LT(layer->circleRadius - 7, kDiagonal);
    EXPECT_FALSE(layer->isScheduled("circleWipe"));
    // The whole picture shows.
    EXPECT_FALSE(layer->clipNode->isContentVisibleAt({ 5, 5 }));
}

TEST_F(KRCutScenesTest, WithoutSkipTheIntroStaysOnItsPicture)
{
    run(KRIntro::createScene());
    // Twenty seconds is far beyond the end of the opening. The state keeps its opening value after
    // the wipe has finished, so an unchanged state and a single overlay together show that no
    // closing began by itself.
    director().advance(20.0f, towntest::kFrame);
    ASSERT_NE(intro(), nullptr);
    EXPECT_EQ(intro()->circleState, CIRCLE_OPENING);
    EXPECT_EQ(overlays(intro()).size(), 1u);
}

TEST_F(KRCutScenesTest, SkipClosesOnceOnANewOverlayThenTheStoryFollowsWithoutTransition)
{
    run(KRIntro::createScene());
    KRIntro* layer = intro();
    // After 0.1 s only about 20 ticks have passed, so the press below lands in the middle of the
    // opening.
    director().advance(0.1f, towntest::kFrame);
    // Kept so that the test can tell the first overlay from the one the closing adds.
    eng::ClippingNode* opening = layer->clipNode;

    // Skip during the opening: the closing starts from the diagonal on an overlay of its own.
    tap(layer->skipButton);
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 1);
    EXPECT_FALSE(layer->skipButton->isEnabled());
    EXPECT_EQ(layer->circleState, CIRCLE_CLOSING);
    // The closing adds a second clip node and leaves the first in place; clipNode then points to
    // the new one, which is why it is expected at the back of the list.
    ASSERT_EQ(overlays(layer).size(), 2u);
    EXPECT_EQ(overlays(layer).front(), opening);
    EXPECT_EQ(overlays(layer).back(), layer->clipNode);
    EXPECT_EQ(layer->clipNode->getLocalZOrder(), KRIntro::kOverlayZ);
    EXPECT_TRUE(layer->clipNode->isInverted());
    EXPECT_LT(layer->circleRadius, kDiagonal);

    // A second press does nothing.
    tap(layer->skipButton);
    EXPECT_EQ(overlays(layer).size(), 2u);

    // It shrinks by 7 a tick while above 0.
    float radius = layer->circleRadius;
    director().step(KRCircleWipeLayer::kTickSeconds);
    EXPECT_FLOAT_EQ(layer->circleRadius, radius - 7);

    // Closing from 1303.87 in steps of 7 takes about 187 ticks, under one second. The intro has
    // been replaced by then, so layer is not read again and story() searches the running scene.
    director().advance(2.0f, towntest::kFrame);
    EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(running()), nullptr);
    EXPECT_NE(story(), nullptr);
}

TEST_F(KRCutScenesTest, TheIntroLaysItsPictureAndSkipOnTheWhiteLayer)
{
    run(KRIntro::createScene());
    KRIntro* layer = intro();
    ASSERT_NE(layer->backgroundLayer, nullptr);
    EXPECT_EQ(layer->backgroundLayer->getTag(), KRIntro::TAG_BACKGROUND);
    EXPECT_EQ(layer->backgroundLayer->getContentSize(), eng::Size(kWinWidth, kWinHeight));
    eng::Node* dining = layer->backgroundLayer->getChildByTag(KRIntro::TAG_PICTURE);
    ASSERT_NE(dining, nullptr);
    // The picture is 568 x 320, so a scale of 2 fills the window of 1136 x 640.
    EXPECT_FLOAT_EQ(dining->getScale(), 2);
    EXPECT_EQ(dining->getPosition(), eng::Vec2(kWinWidth / 2, kWinHeight / 2));
    eng::Node* message = dining->getChildByTag(KRIntro::TAG_PICTURE);
    ASSERT_NE(message, nullptr);
    // The message is a child of the picture and is sized in the picture's units: 0.22 * 320 =
    // 70.4. The parent's scale of 2 turns that into 140.8 on screen, which is 0.22 of the window's
    // height.
    EXPECT_FLOAT_EQ(message->getScale() * 200, 0.22f * 320);

    eng::Button* skip = layer->skipButton;
    EXPECT_EQ(skip->getParent(), layer->backgroundLayer);
    EXPECT_EQ(skip->getTag(), KRIntro::TAG_SKIP);
    EXPECT_EQ(skip->getLocalZOrder(), 20);
    EXPECT_EQ(skip->getAnchorPoint(), eng::Vec2(1, 0));
    // Both margins are shares of the window's height: 32 in from the right edge and 96 up from the
    // bottom. With the anchor at (1, 0) this point is the button's bottom right corner.
    EXPECT_EQ(skip->getPosition(), eng::Vec2(kWinWidth - 0.05f * kWinHeight, 0.15f * kWinHeight));
    EXPECT_FLOAT_EQ(skip->getBoundingBox().size.height, 0.1f * kWinHeight);
    EXPECT_EQ(layer->clipNode->getPosition(), eng::Vec2(kWinWidth / 2, kWinHeight / 2));
}

TEST_F(KRCutScenesTest, TheStoryTextIsExact)
{
    run(KRGameStartScene::createScene());
    // The three escaped bytes are the UTF-8 form of the curly apostrophe. The double space after
    // "2.0." belongs to the text and must stay for the comparison to hold.
    const std::string expected =
        "Welcome to a new era. To catch you up on recent events - global markets have collapsed. Fiat currencies "
        "such as the U.S. Dollar have lost nearly all value and it\xE2\x80\x99s the Gold Rush 2.0.  Gold, Silver, and "
        "Bitcoin have been adopted as national currencies and are used daily for the purchase and sale of goods and "
        "services. This story follows someone who left the city in search of Gold and Silver in order to provide for "
        "his family and rebuild his life.";
    EXPECT_TRUE(showsText(story(), expected));
    EXPECT_TRUE(showsText(story(), "Print More!!!"));
    EXPECT_TRUE(showsText(story(), "That'll fix the economy!!!"));
}

TEST_F(KRCutScenesTest, TheStoryStreetCartsAndSkip)
{
    run(KRGameStartScene::createScene());
    KRGameStartScene* layer = story();
    const float streetTop = 0.3f * kWinHeight;
    // The shop stands at 0.8 w on the street, 0.42 h tall; each cart left of its neighbour.
    std::vector<eng::Node*> pictures;
    for (eng::Node* child : layer->getChildren())
        if (child->getTag() == KRGameStartScene::TAG_PICTURE)
            pictures.push_back(child);
    // The pictures are used by position below: index 2 is the shop and 3 to 5 are the carts.
    // Adding a picture with this tag, or changing the order of the children, shifts these indices.
    ASSERT_EQ(pictures.size(), 6u);
    eng::Node* shop = pictures[2];
    EXPECT_EQ(shop->getPosition(), eng::Vec2(0.8f * kWinWidth, streetTop));
    EXPECT_FLOAT_EQ(shop->getBoundingBox().size.height, 0.42f * kWinHeight);
    // The shop is 268.8 tall, so its 300 x 350 picture becomes 230.4 wide. The first cart then
    // stands at 908.8 - 253.44 = 655.36, and the next two follow at 331.6 and 7.84.
    const float shopWidth = shop->getBoundingBox().size.width;
    const float cartWidth = 0.19f * kWinWidth;
    EXPECT_FLOAT_EQ(pictures[3]->getPositionX(), 0.8f * kWinWidth - 1.1f * shopWidth);
    EXPECT_FLOAT_EQ(pictures[4]->getPositionX(), pictures[3]->getPositionX() - 1.5f * cartWidth);
    EXPECT_FLOAT_EQ(pictures[5]->getPositionX(), pictures[4]->getPositionX() - 1.5f * cartWidth);
    for (int i = 3; i < 6; ++i) {
        EXPECT_FLOAT_EQ(pictures[i]->getBoundingBox().size.width, cartWidth);
        EXPECT_EQ(pictures[i]->getLocalZOrder(), 20);
    }
    // Every slogan takes its size from the first cart.
    for (int i = 3; i < 6; ++i)
        for (eng::Node* child : pictures[i]->getChildren())
            if (auto* slogan = dynamic_cast<eng::Label*>(child)) {
                // This gives 31.25 on every cart. The second cart's picture is 200 wide and would
                // give 25 if each slogan were sized from its own cart.
                EXPECT_FLOAT_EQ(slogan->getFontSize(), 0.125f * 250);
                EXPECT_FLOAT_EQ(slogan->getRotation(), -45);
            }

    auto* skip = layer->getChildByTag<eng::Button>(KRGameStartScene::TAG_SKIP);
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->getPosition(), eng::Vec2(kWinWidth - 0.05f * kWinHeight, 0.15f * kWinHeight));
    EXPECT_EQ(layer->clipNode->getLocalZOrder(), KRGameStartScene::kOverlayZ);
}

TEST_F(KRCutScenesTest, TheStoryFadesIntoTheTownForHalfASecond)
{
    int made = 0;
    // The factory has to be in place before the closing ends, because that is when the story asks
    // for the town. The counter shows when the town is built and that it is built once.
    ScreenFactories::setSceneFactory(ScreenFactories::SceneId::TOWN, [&made] { return towntest::townStandIn(&made); });
    run(KRGameStartScene::createScene());
    openFully();
    tap(story()->getChildByTag(KRGameStartScene::TAG_SKIP));
    // It closes while the radius is 0 or more.
    KRGameStartScene* layer = story();
    // Single ticks let the loop stop at the first radius below 0, before the town is requested.
    // Starting from 1303.87, the radius passes 1.87 and then reaches -5.13.
    while (running() == layer->getParent() && layer->circleRadius >= 0)
        director().step(KRCircleWipeLayer::kTickSeconds);
    EXPECT_LT(layer->circleRadius, 0);
    EXPECT_EQ(made, 0);
    // This tick finds the radius already below 0 and sets off the scene change. The step of zero
    // length after it gives the director one more pass without using up any of the fade's half
    // second.
    director().step(KRCircleWipeLayer::kTickSeconds);
    director().step(0);
    auto* fade = dynamic_cast<eng::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getInScene()->getName(), "townStandIn");
    EXPECT_EQ(made, 1);
    director().advance(0.6f, towntest::kFrame);
    EXPECT_EQ(running()->getName(), "townStandIn");
}

TEST_F(KRCutScenesTest, WithoutATownTheStoryOpensAgainAndSkipWorksAgain)
{
    run(KRGameStartScene::createScene());
    openFully();
    tap(story()->getChildByTag(KRGameStartScene::TAG_SKIP));
    // The time has to cover a whole closing and a whole opening, about 375 ticks together, and two
    // seconds hold 400.
    director().advance(2.0f, towntest::kFrame);
    KRGameStartScene* layer = story();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->circleState, CIRCLE_OPENING);
    EXPECT_FLOAT_EQ(layer->circleRadius, kLastOpeningRadius);
    // Only the new opening's overlay is left, and the picture shows through it.
    ASSERT_EQ(overlays(layer).size(), 1u);
    EXPECT_FALSE(layer->clipNode->isContentVisibleAt({ kWinWidth / 2, kWinHeight / 2 }));
    EXPECT_FALSE(layer->clipNode->isContentVisibleAt({ 1, 1 }));
    auto* skip = layer->getChildByTag<eng::Button>(KRGameStartScene::TAG_SKIP);
    // The earlier press used up this button, so the repeated opening has to enable it again, or
    // the player could not leave the story.
    EXPECT_TRUE(skip->isEnabled());
    tap(skip);
    EXPECT_EQ(layer->circleState, CIRCLE_CLOSING);
}

} // namespace
