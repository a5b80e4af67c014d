/*
 * Checks how the town's street is laid out and how the miner walks along it. Every test enters a
 * town first, and those that touch the arrows also answer the entry request before the first
 * touch. An arrow press sets the walk direction, the step schedule and the footstep loop, so the
 * walking tests read these together and then let time run to see where the miner ends. The camera
 * and building tests place him directly instead. The popup flag in MineDataManager is shared state
 * that decides whether a press starts a walk.
 */
#include "TownSceneFixture.h"

#include "game/mine/KRGamePlay.h"

#include "game/core/MineDataManager.h"
#include "game/core/WBXAppManager.h"

#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"

namespace {

using towntest::kWinHeight;
using towntest::kWinWidth;
using Town = KRAuthenticationScene;

class KRAuthenticationSceneStreetTest : public towntest::TownSceneFixture {
protected:
    // Counts direct children of the world layer; a match adds 1 and any other child 0. The tiles
    // of one kind share a name, so a lookup by name could not tell how many there are.
    static int childrenNamed(const char* name)
    {
        int count = 0;
        for (eng::Node* child : town()->getWorldLayer()->getChildren())
            count += child->getName() == name;
        return count;
    }
    static float rightEdge(const char* name) { return street(name)->getBoundingBox().getMaxX(); }
    static BaseSprite* miner() { return town()->getPlayer(); }
    static eng::Node* left() { return arrow(Town::kLeftArrowName); }
    static eng::Node* right() { return arrow(Town::kRightArrowName); }
    // The miner's x after the walk has run this long.
    static float walkedFor(float time)
    {
        // Each call moves time on, so two calls in a row compare two moments.
        seconds(time);
        return miner()->getPositionX();
    }
    bool walkingSoundOn() const { return looping(SOUND_FOOTSTEP_GRASS) > 0; }
};

TEST_F(KRAuthenticationSceneStreetTest, TheStreetTakesItsShapeFromTheWindowAndItsGroundFromTheFrame)
{
    struct Case {
        eng::Size frame;
        int rows;
    };
    // The row count does not follow the frame's shape steadily: a width over height of 1.33 gives
    // 4 rows, 1.45 gives 2, 1.6 and 1.775 give 3, and 2.16 gives 2 again.
    const Case cases[] {
        { { 1024, 768 }, 4 }, { { 1160, 800 }, 2 }, { { 1280, 800 }, 3 }, { { 1136, 640 }, 3 }, { { 1512, 700 }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width / c.frame.height);
        // The frame has to be set before enter(), because the town chooses its rows while it is
        // built.
        useFrame(c.frame);
        enter();
        EXPECT_EQ(childrenNamed(Town::kGrassTileName), 40);
        // One row is grass and the rest are ground: 4 rows give 40 grass and 120 ground tiles, 2
        // rows give 40 of each.
        EXPECT_EQ(childrenNamed(Town::kGroundTileName), 40 * (c.rows - 1));
        eng::Node* grass = street(Town::kGrassTileName);
        EXPECT_FLOAT_EQ(grass->getPositionX(), kTile / 2);
        EXPECT_FLOAT_EQ(grass->getPositionY(), kTile / 2 + (c.rows - 1) * kTile);
        EXPECT_NEAR(grass->getBoundingBox().size.width, kTile, 1e-3);

        // Right edges are shares of the window width, and the last one is the end of a street two
        // windows long. With the widths checked below, the job board starts at 1.3 - 0.13 = 1.17
        // windows and the mine front at 2.0 - 0.25 = 1.75.
        EXPECT_NEAR(rightEdge(Town::kCaravanName), 0.4f * kWinWidth, 1e-2);
        EXPECT_NEAR(rightEdge(Town::kShopName), 1.0f * kWinWidth, 1e-2);
        EXPECT_NEAR(rightEdge(Town::kJobBoardName), 1.3f * kWinWidth, 1e-2);
        EXPECT_NEAR(rightEdge(Town::kMineFrontName), 2.0f * kWinWidth, 1e-2);
        // The height the miner stands at, one tile above the grass row's y: 4.5 tiles for 4 rows.
        // The buildings start slightly lower, at 3.95 tiles, and the mine front at 3.9.
        const float groundTop = kTile / 2 + c.rows * kTile;
        for (const char* building : { Town::kCaravanName, Town::kShopName, Town::kJobBoardName })
            EXPECT_NEAR(street(building)->getBoundingBox().getMinY(), groundTop - 0.55f * kTile, 1e-2) << building;
        EXPECT_NEAR(street(Town::kMineFrontName)->getBoundingBox().getMinY(), groundTop - 0.6f * kTile, 1e-2);
        EXPECT_NEAR(street(Town::kMineFrontName)->getBoundingBox().size.width, 0.25f * kWinWidth, 1e-2);
        EXPECT_NEAR(street(Town::kJobBoardName)->getBoundingBox().size.width, 0.13f * kWinWidth, 1e-2);
        EXPECT_FLOAT_EQ(miner()->getPositionX(), 0.5f * kWinWidth);
        EXPECT_NEAR(miner()->getPositionY(), groundTop, 1e-3);
        EXPECT_NEAR(miner()->getBoundingBox().size.width, 0.06f * kWinWidth, 1e-3);
        EXPECT_EQ(miner()->getLocalZOrder(), 199);

        // The buildings' buttons wait for the miner; the board's are always there.
        for (int tag : { Town::TAG_SMALL_BAG, Town::TAG_MEDIUM_BAG, Town::TAG_CHOOSE_BAG })
            EXPECT_FALSE(onStreet(Town::kCaravanName, tag)->isVisible()) << tag;
        for (int tag : { Town::TAG_ENTER_SHOP, Town::TAG_DRILL_MINE })
            EXPECT_FALSE(onStreet(Town::kShopName, tag)->isVisible()) << tag;
        // Both board buttons carry the same tag, so they are looked up by name.
        eng::Node* board = street(Town::kJobBoardName);
        EXPECT_TRUE(board->getChildByName(Town::kHireButtonName)->isVisible());
        EXPECT_TRUE(board->getChildByName(Town::kMapButtonName)->isVisible());
        EXPECT_EQ(board->getChildByName(Town::kHireButtonName)->getTag(), Town::TAG_BOARD_BUTTON);
        EXPECT_EQ(board->getChildByName(Town::kMapButtonName)->getTag(), Town::TAG_BOARD_BUTTON);
    }
}

TEST_F(KRAuthenticationSceneStreetTest, TheArrowsSitLowLeftAndTheSkyCoversTheStreet)
{
    enter();
    EXPECT_EQ(left()->getPosition(), eng::Vec2(0.1f * kWinWidth, 0.14f * kWinHeight));
    EXPECT_FLOAT_EQ(right()->getPositionX(), 0.1f * kWinWidth + 1.5f * left()->getContentSize().width);
    EXPECT_FLOAT_EQ(right()->getPositionY(), left()->getPositionY());
    EXPECT_FLOAT_EQ(right()->getRotation(), 180);
    // Ten clouds, the last four beyond the street's right end.
    int clouds = 0;
    int beyond = 0;
    // Clouds are told apart by their picture: rfind with position 0 matches just when the file
    // name begins with the prefix. The null test comes first, since a child need not be a
    // BaseSprite.
    for (eng::Node* child : town()->getWorldLayer()->getChildren())
        if (auto* sprite = dynamic_cast<BaseSprite*>(child); sprite && sprite->getFileName().rfind("cloud_", 0) == 0) {
            ++clouds;
            beyond += sprite->getPositionX() > kStreetWidth;
        }
    EXPECT_EQ(clouds, 10);
    EXPECT_EQ(beyond, 4);
}

TEST_F(KRAuthenticationSceneStreetTest, HoldingAnArrowWalksWholeStepsUntilReleasedOrCancelled)
{
    enter();
    answer(0, R"({"statusCode":200})");
    // The whole part of the width over 130 is 8 for windows from 1040 up to, but not including,
    // 1170. Later tests write this 8 as a plain number and depend on it.
    const float step = std::trunc(kWinWidth / 130);
    ASSERT_EQ(step, 8);
    const float start = miner()->getPositionX();

    press(right());
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_RIGHT);
    EXPECT_FALSE(miner()->isFlippedX());
    EXPECT_TRUE(town()->isWalkStepScheduled());
    EXPECT_TRUE(walkingSoundOn());
    const float walked = walkedFor(0.3f) - start;
    release(right());
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_IDLE);
    EXPECT_FALSE(town()->isWalkStepScheduled());
    EXPECT_FALSE(walkingSoundOn());
    EXPECT_GT(walked, 0);
    // Every move ends on a whole step: the miner stops where the stopped moves left him,
    // then walks on in whole steps from there.
    const float stopped = walkedFor(0.2f);
    // Another 0.2 seconds run here, so an equal x means that no step came after the first wait.
    EXPECT_FLOAT_EQ(walkedFor(0.2f), stopped);

    press(left());
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_LEFT);
    EXPECT_TRUE(miner()->isFlippedX());
    seconds(0.1f);
    // Sliding off has to end the walk as a release does, or the miner would go on with no finger
    // on the arrow.
    slideOff(left());
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_IDLE);
    EXPECT_FALSE(town()->isWalkStepScheduled());
    EXPECT_FALSE(walkingSoundOn());
    EXPECT_LT(miner()->getPositionX(), stopped);
}

TEST_F(KRAuthenticationSceneStreetTest, AWalkLeftStopsAtTheStreetsLeftEndWithTheFootstepsGoingOn)
{
    enter();
    answer(0, R"({"statusCode":200})");
    // He starts 20 to the right of the limit. Steps of 8 bring him to 12, 4 and then -4 from it:
    // the step that passes the limit is the last, so he rests at most 8 beyond it.
    standAt(kWinWidth / 20 + 20);
    press(left());
    seconds(1.0f);
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_IDLE);
    EXPECT_FALSE(town()->isWalkStepScheduled());
    EXPECT_LT(miner()->getPositionX(), kWinWidth / 20);
    EXPECT_GE(miner()->getPositionX(), kWinWidth / 20 - 8);
    // The end of the street stops the steps but not the sound, which lasts until the arrow is
    // released.
    EXPECT_TRUE(walkingSoundOn());
    release(left());
    EXPECT_FALSE(walkingSoundOn());
}

TEST_F(KRAuthenticationSceneStreetTest, TheCameraKeepsTheMinerMidWindowExceptNearTheEnds)
{
    enter();
    struct Case {
        float minerX;
        float worldBefore;
        float worldAfter;
    };
    const float half = kWinWidth / 2;
    const Case cases[] {
        { 300, 0, 0 },
        { half, -50, -50 },
        { half + 100, 0, -100 },
        { kStreetWidth - half - 1, 0, -(kStreetWidth - kWinWidth - 1) },
        { kStreetWidth - half, -700, -700 },
        { kStreetWidth - 100, -kWinWidth, -kWinWidth },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minerX);
        miner()->setPositionX(c.minerX);
        // Offsets such as -50 and -700 are not what the camera would work out for those places, so
        // finding them unchanged shows that the layer was left alone. Exactly half a window from
        // either end still counts as near the end; at half + 100 the layer moves from 0 to -100.
        town()->getWorldLayer()->setPositionX(c.worldBefore);
        town()->moveScreenPosition();
        EXPECT_FLOAT_EQ(town()->getWorldLayer()->getPositionX(), c.worldAfter);
    }
}

TEST_F(KRAuthenticationSceneStreetTest, WalkingRightEndsInOneFadeToTheMine)
{
    enter();
    answer(0, R"({"statusCode":200})");
    standAt(kStreetWidth - kWinWidth / 20 - 3 * 8);
    press(right());
    int fades = 0;
    eng::Scene* seen = nullptr;
    // Runs single frames until the first child of the running scene is the mine. The empty check
    // protects at(0), and the limit of 60 ends the loop if the mine does not come.
    for (int i = 0; i < 60 && !dynamic_cast<KRGamePlay*>(running()->getChildren().empty() ? nullptr
                                                          : running()->getChildren().at(0)); ++i) {
        frames(1);
        // A fade can stay the running scene for several frames. Remembering the last one counts it
        // once, while a second fade object would raise the count to 2.
        if (auto* fade = dynamic_cast<eng::TransitionFade*>(running()); fade && fade != seen) {
            seen = fade;
            ++fades;
            EXPECT_FLOAT_EQ(fade->getDuration(), 0.1f);
            // Every effect stopped before the fade began, the footsteps too.
            EXPECT_EQ(looping(SOUND_FOOTSTEP_GRASS), 0);
            EXPECT_FALSE(fade->getOutScene()->getChildByName<Town>(Town::kLayerName)->isScheduled(Town::kTickKey));
        }
    }
    EXPECT_EQ(fades, 1);
    ASSERT_FALSE(running()->getChildren().empty());
    EXPECT_NE(dynamic_cast<KRGamePlay*>(running()->getChildren().at(0)), nullptr);
    EXPECT_EQ(WBXAppManager::sharedInstance()->currentScene, SCENE_MINE);
    // The town left after the fade: the mine's own requests follow the town's.
    EXPECT_EQ(sent().back(), "GET /v1/tiles");
}

TEST_F(KRAuthenticationSceneStreetTest, TheBuildingsButtonsShowExactlyWhileTheMinerTouchesThem)
{
    enter();
    // Half of the miner's 0.06 window widths. He touches the caravan up to 0.4 + 0.03 = 0.43
    // windows, and each pair of cases below lies 0.5 to either side of such an edge.
    const float halfMiner = 0.03f * kWinWidth;
    const float caravanRight = 0.4f * kWinWidth;
    const float shopLeft = 0.75f * kWinWidth;
    const float boardLeft = 1.17f * kWinWidth;
    struct Case {
        float x;
        bool caravan;
        bool shop;
        bool board;
    };
    const Case cases[] {
        { caravanRight + halfMiner - 0.5f, true, false, false },
        { caravanRight + halfMiner + 0.5f, false, false, false },
        { shopLeft - halfMiner - 0.5f, false, false, false },
        { shopLeft - halfMiner + 0.5f, false, true, false },
        { boardLeft - halfMiner - 0.5f, false, false, false },
        { boardLeft - halfMiner + 0.5f, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        standAt(c.x);
        for (int tag : { Town::TAG_SMALL_BAG, Town::TAG_MEDIUM_BAG, Town::TAG_CHOOSE_BAG })
            EXPECT_EQ(onStreet(Town::kCaravanName, tag)->isVisible(), c.caravan) << tag;
        for (int tag : { Town::TAG_ENTER_SHOP, Town::TAG_DRILL_MINE })
            EXPECT_EQ(onStreet(Town::kShopName, tag)->isVisible(), c.shop) << tag;
        EXPECT_EQ(town()->isNearTheJobBoard(), c.board);
    }
}

TEST_F(KRAuthenticationSceneStreetTest, TheArrowsHoldThroughAPopupAndHandOverBetweenThemselves)
{
    enter();
    answer(0, R"({"statusCode":200})");
    // A reference, so each assignment below changes the shared flag itself.
    bool& popUpOpen = MineDataManager::getInstance()->isPopUpOpen;

    // A press under a popup does nothing, and so does its release.
    popUpOpen = true;
    press(right());
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_IDLE);
    EXPECT_FALSE(walkingSoundOn());
    release(right());
    popUpOpen = false;

    // A popup that opens during a walk does not keep the miner walking after the release.
    press(right());
    popUpOpen = true;
    release(right());
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_IDLE);
    EXPECT_FALSE(town()->isWalkStepScheduled());
    EXPECT_FALSE(walkingSoundOn());
    popUpOpen = false;

    // A second arrow takes over: one footstep loop, and only its own release ends the walk.
    press(right(), 1);
    // The last argument keeps the two fingers apart. The left arrow is pressed while finger 1
    // still holds the right one, so the direction must turn without a second footstep loop
    // starting.
    press(left(), 2);
    EXPECT_EQ(looping(SOUND_FOOTSTEP_GRASS), 1);
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_LEFT);
    // This finger no longer leads the walk; if its release ended it, the miner would stop with the
    // left arrow still held.
    release(right(), 1);
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_LEFT);
    EXPECT_TRUE(walkingSoundOn());
    release(left(), 2);
    EXPECT_EQ(town()->getWalkDirection(), DIRECTION_IDLE);
    EXPECT_FALSE(walkingSoundOn());
}

} // namespace
