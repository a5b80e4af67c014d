#include "MineFixture.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/SoundManager.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/ScrollView.h"

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

class MineMovementTest : public MineFixture {
protected:
    int plays(SOUNDENUM tag) const
    {
        int count = 0;
        for (const auto& effect : audio->playedEffects())
            count += effect.file == SoundManager::getSoundName(tag);
        return count;
    }
    // Holds the arrow down for that long, then lets go.
    void hold(const char* arrow, float seconds)
    {
        press(arrow);
        run(seconds);
        release(arrow);
    }
    std::size_t syncs() const
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < http->requests().size(); ++i)
            count += requestPath(i) == "/v1/user-stats";
        return count;
    }
};

} // namespace

TEST_F(MineMovementTest, TheMinerSettlesOnTheFloorOfHisTileWithoutHurt)
{
    enterLoaded(TilesReplyBuilder({ ".", "." }));
    run(0.5f);
    EXPECT_FALSE(mine->isFalling());
    EXPECT_FLOAT_EQ(miner().y, tile(1564)->getPositionY() - 0.1f * kEdge);
    EXPECT_EQ(plays(SOUND_FALL), 0);
    EXPECT_EQ(mine->getCurrentTileIndex(), 1564);
}

TEST_F(MineMovementTest, WalkingStopsAtASolidNeighbourAndAtTheGridsLeftEnd)
{
    enterLoaded(TilesReplyBuilder({ ".", "....#" }));
    run(0.2f);
    hold("right", 3);
    EXPECT_EQ(mine->getMovementState(), DIRECTION_IDLE);
    // The side probe reaches 0.3 e right of his centre; the moves under way stop with him.
    EXPECT_GT(miner().x, 3.6f * kEdge);
    EXPECT_LT(miner().x, 3.9f * kEdge);
    EXPECT_EQ(mine->getCurrentTileIndex(), 1567);
    // Resting on the walk sheet's frame, he keeps his one tile of size.
    EXPECT_NEAR(mine->getPlayer()->getBoundingBox().size.width, kEdge, 0.01f);
    EXPECT_NEAR(mine->getPlayer()->getBoundingBox().size.height, kEdge, 0.01f);

    hold("left", 4);
    EXPECT_LT(miner().x, 0.5f * kEdge);
    EXPECT_GE(miner().x, 0.5f * kEdge - kEdge / 13);
}

TEST_F(MineMovementTest, AWalkingStepAdvancesAThirteenthOfATile)
{
    enterLoaded(TilesReplyBuilder({ ".", "......" }));
    run(0.2f);
    const float start = miner().x;
    press("right");
    // The first step comes 0.03 s after the press; its move takes 0.1 s.
    run(0.02f);
    release("right");
    EXPECT_NEAR(miner().x - start, 0, 0.01f);
    press("right");
    run(0.035f);
    // Stopping the walk stops the moves under way: let one run out by walking on.
    run(0.2f);
    release("right");
    const float walked = miner().x - start;
    EXPECT_GT(walked, kEdge / 13);
    EXPECT_NEAR(std::fmod(walked + 0.001f, kEdge / 13), 0, 0.01f);
}

TEST_F(MineMovementTest, ClimbingMovesASixteenthOfATileAStepAndDownOnGroundLeavesTheLadder)
{
    enterLoaded(TilesReplyBuilder({ ".", "H", "H", "#" }));
    run(0.2f);
    EXPECT_TRUE(mine->isOnLadder());
    const float start = miner().y;
    press("down");
    for (int step = 0; step < 6; ++step) {
        run(0.05f);
        EXPECT_LE(mine->getPlayer()->getNumberOfRunningActionsByTag(KRGamePlay::kClimbMoveTag), 2u);
    }
    const float climbed = start - miner().y;
    EXPECT_GT(climbed, 4 * kEdge / 16 - 0.01f);
    EXPECT_NEAR(std::fmod(climbed + 0.001f, kEdge / 16), 0, 0.01f);
    // On down to the ladder's foot, where the solid tile below ends the climb.
    run(4);
    release("down");
    EXPECT_FALSE(mine->isOnLadder() && mine->getMovementState() == DIRECTION_DOWN);
    EXPECT_GT(miner().y, tile(TilesReplyBuilder::indexAt(3, 0))->getPositionY());
}

TEST_F(MineMovementTest, AFallCostsByTheRowsItDrops)
{
    struct Case {
        int rows;
        float health;
    };
    for (const Case& c : { Case { 1, 100 }, Case { 2, 75 }, Case { 3, 0 }, Case { 4, 0 } }) {
        std::vector<std::string> map { ".", "..#" };
        for (int row = 0; row < c.rows; ++row)
            map.push_back("#.#");
        http->clear();
        audio = std::make_shared<eng::RecordingAudioEngine>();
        eng::Services::setAudio(audio);
        KRGameState::setHealthPercentage(100);
        KRGameState::setWaterPercentage(100);
        enterLoaded(TilesReplyBuilder(map));
        run(0.2f);
        const std::size_t before = syncs();
        hold("right", 3);
        EXPECT_EQ(plays(SOUND_FALL), 1) << c.rows;
        EXPECT_FLOAT_EQ(mine->getHudLayer()->getHealthPercentage(), c.health) << c.rows;
        // The fall's sync, and for a death the dying miner's too.
        EXPECT_EQ(syncs() - before, c.rows >= 3 ? 2u : c.rows == 2 ? 1u : 0u) << c.rows;
        if (c.health < 1) {
            EXPECT_FALSE(mine->isScheduled("update")) << c.rows;
            // The death's way to the hospital ends before the next mine is entered.
            run(2.5f);
        }
    }
}

TEST_F(MineMovementTest, NoLandingHurtsBeforeTheFirstArrowPress)
{
    enterLoaded(TilesReplyBuilder({ ".", ".", ".", ".", ".", "." }));
    run(3);
    EXPECT_FALSE(mine->hasMinerMoved());
    EXPECT_FLOAT_EQ(mine->getHudLayer()->getHealthPercentage(), 100);
    EXPECT_EQ(plays(SOUND_FALL), 0);
}

TEST_F(MineMovementTest, AMineWithoutAStartTileHoldsTheMinerInTheGrid)
{
    picojson::object reply = TilesReplyBuilder({ "." }).object();
    enterMine();
    answer(0, picojson::value(reply).serialize());
    run(2);
    EXPECT_GT(miner().y, 0);
    EXPECT_FALSE(mine->isOnLadder());
    // An empty tile catalogue: no ladder holds him and the dirt round him keeps him in.
    picojson::object plain = TilesReplyBuilder({ ".", "." }).object();
    plain["tiles"] = picojson::value(picojson::array {});
    http->clear();
    enterMine();
    answer(0, picojson::value(plain).serialize());
    run(1);
    EXPECT_FALSE(mine->isOnLadder());
    press("up");
    run(1);
    release("up");
    EXPECT_LT(miner().y, 24 * kEdge);
}

TEST_F(MineMovementTest, TheCameraFollowsTheMinerByItsRules)
{
    enterLoaded();
    eng::ScrollView* view = mine->getScrollView();
    // A 960 x 640 view over a 6528 x 2400 grid.
    view->setInnerContainerPosition({ 0, -1760 });
    const auto at = [&](eng::Vec2 miner) {
        mine->getPlayer()->setPosition(miner);
        mine->moveScreen();
        return view->getInnerContainerPosition();
    };
    EXPECT_EQ(at({ 3000, 2300 }), eng::Vec2(-2520, -1760));
    // Near the left end the view stays unless it has scrolled a quarter tile away.
    EXPECT_EQ(at({ 400, 2300 }), eng::Vec2(80, -1760));
    EXPECT_EQ(at({ 400, 2300 }), eng::Vec2(80, -1760));
    EXPECT_EQ(at({ 6400, 1000 }), eng::Vec2(-5568, -680));
    EXPECT_EQ(at({ 6400, 2100 }), eng::Vec2(-5568, -680));
    // Near the bottom: the centring value while the view is well above its end, then the end.
    EXPECT_EQ(at({ 6400, 100 }), eng::Vec2(-5568, 220));
    EXPECT_EQ(at({ 6400, 100 }), eng::Vec2(-5568, 0));
    EXPECT_EQ(mine->getVignette()->getPosition(), miner());
}

TEST_F(MineMovementTest, TheOverviewJumpsToTheMinersPlace)
{
    enterLoaded();
    mine->getPlayer()->setPosition({ 1632, 1200 });
    mine->scaleTile(0.5f);
    eng::ScrollView* view = mine->getScrollView();
    EXPECT_FLOAT_EQ(mine->getGroundLayer()->getScale(), 0.5f);
    EXPECT_EQ(view->getInnerContainerSize(), eng::Size(3264, 1200));
    EXPECT_NEAR(view->getScrolledPercentHorizontal(), 25, 0.01f);
    EXPECT_NEAR(view->getScrolledPercentVertical(), 50, 0.01f);
    mine->scaleTile(1.0f);
    EXPECT_EQ(mine->getGroundLayer()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(view->getInnerContainerSize(), eng::Size(6528, 2400));
}

TEST_F(MineMovementTest, ARewardedVideoPausesTheMine)
{
    enterLoaded(TilesReplyBuilder({ ".", ".", ".", "." }));
    KRGameState::setAdRunningStatus(true);
    const eng::Vec2 before = miner();
    const float water = mine->getHudLayer()->getWaterPercentage();
    run(1);
    EXPECT_EQ(miner(), before);
    EXPECT_FLOAT_EQ(mine->getHudLayer()->getWaterPercentage(), water);
    KRGameState::setAdRunningStatus(false);
}
