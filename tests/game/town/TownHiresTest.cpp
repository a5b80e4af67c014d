#include "game/town/TownHires.h"

#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

const std::string kMiners = R"({"miners":[
    {"name":"Gorvin","_id":"g","price":10,"hoursToUse":8,"blocksPerHour":17.5},
    {"name":"Pellam","_id":"p","price":10,"hoursToUse":8,"blocksPerHour":17.5}]})";

void feed(TownHires& hires, const std::string& miners, const std::string& hired)
{
    const picojson::object minersReply = *JsonText::parseObject(miners);
    hires.readMiners(JsonReply(minersReply));
    const picojson::object hiredReply = *JsonText::parseObject(hired);
    hires.readHires(JsonReply(hiredReply));
}

// Ends hires one a tick, from the server's clock, and gives their ids.
TEST(TownHiresTest, EachTickEndsAtMostOneRunningHireThatHasRunOut)
{
    TownHires hires;
    // Both end 1 s after the clock: a whole second past the end is at the second tick.
    feed(hires, kMiners, R"({"serverTime":10000,"hiredMiners":[
        {"minerId":"g","endTime":11,"_id":"h-g"},{"minerId":"p","endTime":11,"_id":"h-p"}]})");
    ASSERT_EQ(hires.hired().size(), 2u);
    const std::vector<std::optional<std::string>> ticks { std::nullopt, "h-g", "h-p", std::nullopt };
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hires.tick(), ticks[i]);
        EXPECT_EQ(hires.serverTime(), 10000 + 1000 * static_cast<int64_t>(i + 1));
    }
    // A completion the server did not take: both run again and end again.
    hires.completionFailed();
    EXPECT_EQ(hires.tick(), std::optional<std::string>("h-g"));
}

TEST(TownHiresTest, AClockAtTheTopOfItsRangeStaysThere)
{
    TownHires hires;
    feed(hires, kMiners, R"({"serverTime":1e19,"hiredMiners":[{"minerId":"g","endTime":5,"_id":"h-g"}]})");
    EXPECT_EQ(hires.tick(), std::optional<std::string>("h-g"));
    EXPECT_EQ(hires.serverTime(), std::numeric_limits<int64_t>::max());
}

TEST(TownHiresTest, AReplyWithoutHiresOrClockKeepsWhatWasThere)
{
    TownHires hires;
    feed(hires, kMiners, R"({"serverTime":5000,"hiredMiners":[{"minerId":"p","endTime":99,"_id":"h-p"}]})");
    const picojson::object empty = *JsonText::parseObject("{}");
    EXPECT_TRUE(hires.readHires(JsonReply(empty)));
    EXPECT_EQ(hires.serverTime(), 5000);
    EXPECT_EQ(hires.hired().size(), 1u);
}

} // namespace
