/*
 * Checks what the town does when the hire board and the map report back, and that the HUD shows
 * the current coins.
 */
#include "TownRepliesFixture.h"

namespace {

using namespace towntest;
using Town = KRAuthenticationScene;
using KRAuthenticationSceneBoardTest = TownRepliesFixture;

// An update from the hire board redraws the coins without a request. Closing the map asks for the
// hires once more, hence exactly one request above the earlier count.
TEST_F(KRAuthenticationSceneBoardTest, TheHireBoardAndMapReportBack)
{
    chainTo(R"({"statusCode":200,"data":{}})", R"({"statusCode":200,"stats":{}})", kMinersReply);
    answerLast(hires(""));
    const std::size_t before = http->requests().size();
    KRGameState::setCoins(77);
    town()->hireMinerButtonCallback(POPUP_RESULT_UPDATED);
    EXPECT_EQ(http->requests().size(), before);
    EXPECT_TRUE(showsText(town()->getHudLayer(), "77"));
    town()->mapButtonCallback(POPUP_RESULT_CLOSED);
    EXPECT_EQ(sent().back(), kHired);
    EXPECT_EQ(http->requests().size(), before + 1);

    KRGameState::setCoins(88);
    town()->updateHudLayerCoins();
    EXPECT_TRUE(showsText(town()->getHudLayer(), "88"));
}

} // namespace

namespace {

} // namespace
