/*
 * Drives the mine's collapse through its public calls and checks the shower of falling debris it
 * starts. A tile-mine reply naming a collapse tile goes straight to the mine, and about 1.7 s
 * later pieces begin to move from the debris pool to the falling list. The tests then place pieces
 * by hand on the miner or on a ladder, run the hit check themselves and read the result from the
 * HUD, the recorded requests and the mine's schedules. The global mini-game status and the
 * collapse schedule tell together whether the shower is running, so pauses and deaths are checked
 * on both. A test first enters the tunnel, then starts the collapse, since the helpers need a
 * loaded mine.
 */
#include "MineFixture.h"

#include "game/mine/Debris.h"
#include "game/mine/KRPlayer.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/SoundManager.h"

#include "engine/base/Random.h"
#include "engine/ui/ScrollView.h"

using namespace minetest;
using test::TilesReplyBuilder;

namespace {

// A tunnel along the top row under the entrance: the start tile and the tile
// three to its right carry ladders; the miner stands on the start tile.
const std::vector<std::string> kTunnel {
    ".",
    "H..H#",
};
const int kStart = TilesReplyBuilder::indexAt(1, 0);
const int kFarLadder = TilesReplyBuilder::indexAt(1, 3);
const int kMiddle = TilesReplyBuilder::indexAt(1, 1);

// Builds a tile-mine reply with the given number of collapse tiles, side by side from the tile
// right of the far ladder. A count of 2 gives the indexes kFarLadder + 1 and kFarLadder + 2, with
// a comma only before the second; 0 gives an empty list.
std::string collapseReply(int count)
{
    std::string tiles;
    for (int i = 0; i < count; ++i)
        tiles += std::string(i ? "," : "") + R"({"status":"mined","index":)" + std::to_string(kFarLadder + 1 + i)
            + R"(,"itemId":"tile-Collapse"})";
    return R"({"statusCode":200,"updatedTiles":[)" + tiles + "]}";
}

class MineCollapseTest : public MineFixture {
protected:
    // The fixed seed makes whatever draws from this generator repeat from run to run, so a failure
    // can be reproduced.
    MineCollapseTest() { eng::Random::seed(18); }

    KRHUDLayer* hud() const { return mine->getHudLayer(); }
    // The 0.3 s let the miner settle before his tile is read. The assertion needs a function
    // returning void, and a failure leaves only this helper: the calling test goes on.
    void enterTunnel()
    {
        enterLoaded(TilesReplyBuilder(kTunnel));
        run(0.3f);
        ASSERT_EQ(mine->getCurrentTileIndex(), kStart);
    }
    // A collapse tile in a tile-mine reply, then the start's 1.7 s.
    void startCollapse(int tilesInReply = 1)
    {
        mine->serverResponseCompletedWithData(REQ_TILE_MINE, reply(collapseReply(tilesInReply)));
        // Runs 0.05 s past the start, so the shower has begun but has had hardly any time to bring
        // pieces in by itself.
        run(1.75f);
        ASSERT_TRUE(KRGameState::getMiniGameStatus());
    }
    // The text has to be a JSON object, because the parsed value is taken as one without a check.
    static picojson::object reply(const std::string& json)
    {
        picojson::value value;
        picojson::parse(value, json);
        return value.get<picojson::object>();
    }
    // Brings pieces in until one of the type falls.
    Debris* fallingPieceOf(DebrisType type) const
    {
        for (int i = 0; i < 100; ++i) {
            for (Debris* piece : mine->getFallingDebris())
                if (piece->getDebrisType() == type)
                    return piece;
            if (mine->getDebrisPool().empty())
                break;
            mine->addDebrisToScene();
        }
        return nullptr;
    }
    // Needs a piece either falling or still in the pool. It returns the first of the falling list,
    // so repeated calls give the same piece as long as the list keeps its order.
    Debris* anyFallingPiece() const
    {
        if (mine->getFallingDebris().empty())
            mine->addDebrisToScene();
        return mine->getFallingDebris().at(0);
    }
    // Puts the piece where the miner is and checks the hits.
    void dropOnMiner(Debris* piece)
    {
        piece->setPosition(miner());
        // The check is called directly, so the hit happens at once and no frame passes in which
        // the piece could fall on.
        mine->checkIfDebrisAttack();
    }
    // The top middle of the tile, where a ladder is hit.
    eng::Vec2 ladderTop(int index) const
    {
        GroundTile* t = tile(index);
        // The tile's position is its centre, so half the scaled height leads to its top edge. With
        // a content height of 100, a scale of 2 and a centre at y 300 the top is 300 + 0.5 * 100 *
        // 2 = 400.
        return { t->getPositionX(), t->getPositionY() + 0.5f * t->getContentSize().height * t->getScaleY() };
    }
};

} // namespace

TEST_F(MineCollapseTest, ACollapseTileStartsTheShowerAfterItsBanner)
{
    enterTunnel();
    mine->serverResponseCompletedWithData(REQ_TILE_MINE, reply(collapseReply(1)));
    // All the pieces are made together with the banner and wait in the pool; none falls before the
    // shower starts.
    EXPECT_EQ(mine->getDebrisPool().size(), 100u);
    EXPECT_NE(mine->getChildByName("Animation"), nullptr);
    EXPECT_EQ(audio->getMusicFile(), SoundManager::getMusicName(MUSIC_MINE_COLLAPSE));
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_EQ(effectPlays(SOUND_EMERGENCY_ALARM), 1);
    const float scale = 1.5f * kEdge / 192;
    for (Debris* piece : mine->getDebrisPool())
        EXPECT_FLOAT_EQ(piece->getScaleX(), scale);
    // The two runs bracket the start: at 1.65 s the shower must still be waiting, at 1.75 s it
    // must be running and the banner gone.
    run(1.65f);
    EXPECT_FALSE(KRGameState::getMiniGameStatus());
    EXPECT_FALSE(mine->isScheduled(KRGamePlay::kCollapseKey));
    run(0.1f);
    EXPECT_TRUE(KRGameState::getMiniGameStatus());
    EXPECT_TRUE(mine->isScheduled(KRGamePlay::kCollapseKey));
    EXPECT_EQ(mine->getChildByName("Animation"), nullptr);
    ASSERT_NE(mine->getFlashLayer(), nullptr);
    EXPECT_GT(mine->getScrollView()->getNumberOfRunningActions(), 0u);
    // Every solid tile sways, driven by the one step a frame rather than actions of its own.
    std::size_t solid = 0;
    for (int index = 0; index < MineGrid::kTileCount; ++index)
        if (tile(index)->isSolid()) {
            ++solid;
            EXPECT_EQ(tile(index)->getNumberOfRunningActions(), 0u) << index;
        }
    EXPECT_EQ(mine->getShake().size(), solid);
    EXPECT_TRUE(mine->isScheduled(KRGamePlay::kShakeKey));
    // A solid tile clear of the tunnel. Its sway may not carry it further than 10 from its grid
    // place in x, nor turn it by more than 10.
    const eng::Vec2 rest = MineGrid::centreOf(kFarLadder + 10, kEdge);
    run(0.3f);
    EXPECT_LE(std::abs(tile(kFarLadder + 10)->getPositionX() - rest.x), 10.0f);
    EXPECT_LE(std::abs(tile(kFarLadder + 10)->getRotation()), 10.0f);
}

TEST_F(MineCollapseTest, AllPiecesFallWithinThirtySecondsAndComeBackAtTheTop)
{
    enterTunnel();
    // Out of the pieces' way, so that no hit pauses the shower.
    mine->getPlayer()->setPosition({ -5000, -5000 });
    startCollapse();
    // 100 pieces in 30 s make one about every 0.3 s. The extra 0.1 s leaves room for the last of
    // them.
    run(30.1f);
    EXPECT_TRUE(mine->getDebrisPool().empty());
    EXPECT_EQ(mine->getFallingDebris().size(), 100u);
    const float top = mine->getGroundLayer()->getContentSize().height;
    Debris* piece = mine->getFallingDebris().at(0);
    // Just below the grid's bottom, where a piece counts as fallen through and has to be lifted
    // back above the top instead of being removed.
    piece->setPositionY(-1);
    run(0.31f);
    EXPECT_GT(piece->getPositionY(), top);
    // A tick lowers a piece by a thousandth of the grid's height.
    const float before = piece->getPositionY();
    run(0.2f);
    // The grid is 25 tiles high and 0.2 s hold ten ticks of 0.02 s, so the piece sinks by 10 *
    // 0.001 * 25 = 0.25 of a tile edge. The tolerance is one tick, as the run may begin between
    // two of them.
    EXPECT_NEAR(before - piece->getPositionY(), 10 * 0.001f * 25 * kEdge, 0.001f * 25 * kEdge + 0.01f);
}

TEST_F(MineCollapseTest, AHitCostsFiftyAndTheShowerResumesAfterHalfASecond)
{
    enterTunnel();
    startCollapse();
    // 60 lets the miner survive the hit with 10 left; at 50 or less the same hit would start his
    // death and the shower would not resume.
    hud()->setHealthPercentage(60);
    const std::size_t sent = http->requests().size();
    dropOnMiner(anyFallingPiece());
    EXPECT_FLOAT_EQ(hud()->getHealthPercentage(), 10);
    EXPECT_FALSE(KRGameState::getMiniGameStatus());
    EXPECT_FALSE(mine->isScheduled(KRGamePlay::kCollapseKey));
    EXPECT_EQ(effectPlays(SOUND_ROCK_ATTACK), 1);
    EXPECT_NE(mine->getGroundLayer()->getChildByTag(KRGamePlay::kDebrisHitTag), nullptr);
    ASSERT_EQ(http->requests().size(), sent + 1);
    // Only the start of the body is compared: rfind with position 0 matches nowhere else. The
    // water value that follows drains with time and is left open.
    EXPECT_EQ(http->requests().back().getBody().rfind(R"({"progressBar":{"health":"10.000000","water":")", 0), 0u);
    // The piece that hit is already back at the top, so it cannot hit again when the shower
    // resumes.
    EXPECT_GT(anyFallingPiece()->getPositionY(), mine->getGroundLayer()->getContentSize().height - 1);
    run(0.45f);
    EXPECT_FALSE(KRGameState::getMiniGameStatus());
    run(0.1f);
    EXPECT_TRUE(KRGameState::getMiniGameStatus());
    EXPECT_TRUE(mine->isScheduled(KRGamePlay::kCollapseKey));
    // About 1.05 s after the hit the animation has removed its node, while the shower has been
    // running again for half a second.
    run(0.5f);
    EXPECT_EQ(mine->getGroundLayer()->getChildByTag(KRGamePlay::kDebrisHitTag), nullptr);
    EXPECT_FALSE(mine->isDying());
}

// Health 50 and one piece, or 100 and two pieces in the same check.
class MineCollapseDeathTest : public MineCollapseTest, public ::testing::WithParamInterface<std::pair<float, int>> {
};

TEST_P(MineCollapseDeathTest, HitsThatEmptyTheHealthStartTheDeath)
{
    const auto [health, count] = GetParam();
    enterTunnel();
    startCollapse();
    hud()->setHealthPercentage(health);
    // Tops the falling list up to the count. All falling pieces are then put on the miner, so the
    // sound count further down holds only if the shower itself has not brought in more than that.
    while (static_cast<int>(mine->getFallingDebris().size()) < count)
        mine->addDebrisToScene();
    for (Debris* piece : mine->getFallingDebris())
        piece->setPosition(miner());
    // One check handles all the pieces on the miner: 100 - 2 * 50 = 0 with two of them, 50 - 50 =
    // 0 with one.
    mine->checkIfDebrisAttack();
    EXPECT_FLOAT_EQ(hud()->getHealthPercentage(), 0);
    EXPECT_TRUE(mine->isDying());
    frames(1);
    EXPECT_EQ(requestsTo("/v1/die-user"), 1u);
    EXPECT_EQ(effectPlays(SOUND_ROCK_ATTACK), count);
    // Twice the half second after which a hit that is survived resumes the shower. A resumption
    // left pending by the hit would show here.
    run(1.0f);
    EXPECT_FALSE(KRGameState::getMiniGameStatus());
    EXPECT_FALSE(mine->isScheduled(KRGamePlay::kCollapseKey));
}

INSTANTIATE_TEST_SUITE_P(OneOrTwoPieces, MineCollapseDeathTest,
                         ::testing::Values(std::pair<float, int> { 50, 1 }, std::pair<float, int> { 100, 2 }),
                         [](const auto& info) {
                             // Gives names such as health50_pieces1. A suffix may hold only
                             // letters, digits and underscores and must be unique, so the float is
                             // cut to an int.
                             return "health" + std::to_string(static_cast<int>(info.param.first)) + "_pieces"
                                 + std::to_string(info.param.second);
                         });

TEST_F(MineCollapseTest, ALargePieceBreaksLaddersButTheStartTilesOne)
{
    enterTunnel();
    startCollapse();
    // The miner out of the way on the tile between the ladders.
    mine->getPlayer()->setPosition(tile(kMiddle)->getPosition());
    Debris* large = fallingPieceOf(DEBRIS_LARGE);
    ASSERT_NE(large, nullptr);
    const float health = hud()->getHealthPercentage();

    // Slightly above the ladder's top, where a large piece would break any other ladder. The start
    // tile's ladder stays and no request goes out.
    large->setPosition(ladderTop(kStart) + eng::Vec2(0, 10));
    mine->checkIfDebrisAttack();
    EXPECT_EQ(requestsTo("/v1/tile-props"), 0u);
    EXPECT_NE(tile(kStart)->getChildByTag(KRGamePlay::kLadderTag), nullptr);

    const eng::Vec2 over = ladderTop(kFarLadder) + eng::Vec2(0, 10);
    large->setPosition(over);
    mine->checkIfDebrisAttack();
    ASSERT_EQ(requestsTo("/v1/tile-props"), 1u);
    EXPECT_EQ(http->requests().back().getBody(), R"({"index":")" + std::to_string(kFarLadder)
                  + R"(","propId":"prop-Ladder_1","operationType":"4"})");
    // Breaking the ladder uses the piece up for this fall: it returns above the grid, and the test
    // has to put it back for the second blow.
    EXPECT_GT(large->getPositionY(), mine->getGroundLayer()->getContentSize().height);
    // The break animation is running: the request goes again and the piece stays.
    large->setPosition(over);
    mine->checkIfDebrisAttack();
    EXPECT_EQ(requestsTo("/v1/tile-props"), 2u);
    EXPECT_EQ(large->getPosition(), over);
    EXPECT_FLOAT_EQ(hud()->getHealthPercentage(), health);
}

TEST_F(MineCollapseTest, ARewardedVideoPausesTheShower)
{
    enterTunnel();
    // With the miner far outside the grid no hit can stop the shower, so the standstill below can
    // come only from the video.
    mine->getPlayer()->setPosition({ -5000, -5000 });
    startCollapse();
    run(1.0f);
    const std::size_t falling = mine->getFallingDebris().size();
    ASSERT_GT(falling, 0u);
    const float y = mine->getFallingDebris().at(0)->getPositionY();
    KRGameState::setAdRunningStatus(true);
    run(2.0f);
    EXPECT_EQ(mine->getFallingDebris().size(), falling);
    EXPECT_FLOAT_EQ(mine->getFallingDebris().at(0)->getPositionY(), y);
    KRGameState::setAdRunningStatus(false);
    // Long enough for two pieces at one every 0.3 s, so at least one new piece must appear after
    // the video wherever the pause fell in the interval.
    run(0.65f);
    EXPECT_GT(mine->getFallingDebris().size(), falling);
}

TEST_F(MineCollapseTest, ASecondCollapseTileStartsNothing)
{
    enterTunnel();
    // Two in one reply.
    startCollapse(2);
    // Pieces only move between the pool and the falling list, so their sum tells how many were
    // made. A second start would have made 200.
    EXPECT_EQ(mine->getDebrisPool().size() + mine->getFallingDebris().size(), 100u);
    // One more during a hit pause, when the shower is stopped.
    hud()->setHealthPercentage(100);
    dropOnMiner(anyFallingPiece());
    ASSERT_FALSE(KRGameState::getMiniGameStatus());
    const int alarms = effectPlays(SOUND_EMERGENCY_ALARM);
    mine->serverResponseCompletedWithData(REQ_TILE_MINE, reply(collapseReply(1)));
    EXPECT_EQ(mine->getChildByName("Animation"), nullptr);
    EXPECT_EQ(effectPlays(SOUND_EMERGENCY_ALARM), alarms);
    EXPECT_EQ(mine->getDebrisPool().size() + mine->getFallingDebris().size(), 100u);
}

TEST_F(MineCollapseTest, ADeathDuringTheHitPauseKeepsThePassOutAndTheShowerStopped)
{
    enterTunnel();
    startCollapse();
    hud()->setHealthPercentage(60);
    dropOnMiner(anyFallingPiece());
    run(0.45f);
    // So little health runs out within the next 0.05 s. The death thus begins about 0.5 s after
    // the hit, right where the shower would resume.
    hud()->setHealthPercentage(0.5f);
    run(0.05f);
    ASSERT_TRUE(mine->isDying());
    // Past the shower's resumption and the hit animation's, inside the pass-out.
    run(0.65f);
    EXPECT_FALSE(KRGameState::getMiniGameStatus());
    EXPECT_FALSE(mine->isScheduled(KRGamePlay::kCollapseKey));
    EXPECT_GT(mine->getPlayer()->getNumberOfRunningActions(), 0u);
}

// The shake moves the solid tiles about; a tile dug meanwhile lies at its grid place,
// where navigation tests its box, not where the shake had moved the old one.
TEST_F(MineCollapseTest, ATileDugDuringTheShakeLiesAtItsGridPlace)
{
    enterTunnel();
    startCollapse();
    // Stops the shake part way, when a tile is likely to be off its place. The loop then takes the
    // first solid tile found away from its grid centre, and the test stops if there is none.
    run(0.37f);
    int moved = -1;
    for (int index = kFarLadder + 1; index < MineGrid::kTileCount && moved < 0; ++index)
        if (tile(index)->isSolid() && tile(index)->getPosition() != MineGrid::centreOf(index, kEdge))
            moved = index;
    ASSERT_GE(moved, 0);
    // The reply carries no itemId, so the tile is simply dug out and no further collapse comes
    // into play.
    mine->serverResponseCompletedWithData(
        REQ_TILE_MINE, reply(R"({"statusCode":200,"updatedTiles":[{"status":"mined","index":)" + std::to_string(moved) + "}]}"));
    ASSERT_FALSE(tile(moved)->isSolid());
    // Lets the shake run on after the digging. A step that still moved the replaced tile would
    // push it off its centre or leave it turned.
    run(0.5f);
    EXPECT_EQ(tile(moved)->getPosition(), MineGrid::centreOf(moved, kEdge));
    EXPECT_FLOAT_EQ(tile(moved)->getRotation(), 0);
}
