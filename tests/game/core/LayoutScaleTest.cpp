/*
 * Checks that LayoutScale::fit divides target by measured size, and falls back to 1 with a single
 * report per image when that gives no usable scale.
 */
#include "game/core/LayoutScale.h"

#include "tests/support/AssetFolder.h"

#include "engine/assets/MissingAssetLog.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(LayoutScaleTest, ScalesToTheTargetAndKeepsOneForArtWithoutSize)
{
    test::AssetFolder folder;
    struct Case {
        float target;
        float measured;
        float scale;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // A target of 0 is valid and gives 0. 1e38 / 1e-38 overflows a float, so it counts as unusable
    // like the infinite target.
    const Case cases[] { { 320, 640, 0.5f }, { 90, 30, 3 }, { 0, 50, 0 }, { 320, 0, 1 }, { 0, 0, 1 }, { 320, -4, 1 },
        { 320, std::nanf(""), 1 }, { 1e38f, 1e-38f, 1 }, { infinity, 10, 1 } };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LayoutScale::fit(c.target, c.measured, "panel.png"), c.scale) << c.target << " / " << c.measured;

    EXPECT_TRUE(eng::MissingAssetLog::getInstance().wasReported("panel.png"));
    eng::LogCapture log;
    LayoutScale::fit(1, 0, "panel.png");
    EXPECT_TRUE(log.lines().empty()) << "reported once";
}

} // namespace
