#include "game/mine/GroundTile.h"
#include "game/mine/MineShake.h"

#include "engine/base/ReleasePool.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

namespace {

// A sway of 8 points and 6 degrees with legs of 0.5 s.
MineShake::Sway sway(GroundTile* tile = nullptr)
{
    return { tile, { 100, 50 }, 8, 6, 0.5f };
}

// The tiles are autoreleased: the pool a frame would drain is drained after each test.
class MineShakeTest : public ::testing::Test {
protected:
    void TearDown() override { eng::ReleasePool::instance().drain(); }
};

} // namespace

// The shape the two endless actions a tile had: a move left by the distance and back,
// each in one leg; a turn from level to -angle in the first leg, then from side to side.
TEST_F(MineShakeTest, ATileSwaysAndRocksLegByLeg)
{
    struct Moment {
        float time;
        float x;
        float rotation;
    };
    for (const Moment& m : { Moment { 0, 0, 0 }, Moment { 0.25f, -4, -3 }, Moment { 0.5f, -8, -6 },
                             Moment { 0.75f, -4, 0 }, Moment { 1.0f, 0, 6 }, Moment { 1.25f, -4, 0 },
                             Moment { 1.5f, -8, -6 }, Moment { 2.0f, 0, 6 } }) {
        EXPECT_NEAR(MineShake::offsetAt(sway(), m.time).x, m.x, 1e-4f) << m.time;
        EXPECT_FLOAT_EQ(MineShake::offsetAt(sway(), m.time).y, 0) << m.time;
        EXPECT_NEAR(MineShake::rotationAt(sway(), m.time), m.rotation, 1e-4f) << m.time;
    }
}

TEST_F(MineShakeTest, EachStepPlacesTheTilesStillInTheGridAndDropsTheOthers)
{
    eng::RefPtr<eng::Node> ground(eng::Node::create());
    eng::RefPtr<GroundTile> kept(GroundTile::createTile());
    eng::RefPtr<GroundTile> dug(GroundTile::createTile());
    ground->addChild(kept.get());
    ground->addChild(dug.get());
    MineShake shake;
    shake.add(sway(kept.get()));
    shake.add(sway(dug.get()));
    // A sway without a tile or without a leg shakes nothing.
    shake.add(sway());
    shake.add({ kept.get(), {}, 1, 1, 0 });
    ASSERT_EQ(shake.size(), 2u);
    shake.step(0.25f);
    EXPECT_EQ(kept->getPosition(), eng::Vec2(96, 50));
    EXPECT_FLOAT_EQ(kept->getRotation(), -3);
    dug->removeFromParent();
    const eng::Vec2 where = dug->getPosition();
    shake.step(0.25f);
    EXPECT_EQ(shake.size(), 1u);
    EXPECT_EQ(kept->getPosition(), eng::Vec2(92, 50));
    EXPECT_EQ(dug->getPosition(), where);
}
