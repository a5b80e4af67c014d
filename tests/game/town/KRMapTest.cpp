/*
 * Covers the clock arithmetic of a hired shift and the map that draws hired miners at work. The
 * clock tests call HireClock directly with times in milliseconds. The map tests open a map, answer
 * its miners request and then the hires request that follows, and advance the director to run the
 * one-second tick. The tick moves the server's clock on and either redraws a miner's time and
 * blocks or ends the shift. Random engines are seeded in the fixture, so places and order can be
 * predicted.
 */
#include "TownFixture.h"

#include "game/town/HireClock.h"
#include "game/town/KRMap.h"
#include "game/town/KRMapDelegate.h"

#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/PopupResult.h"

#include "engine/base/Random.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

class Opener : public KRMapDelegate {
public:
    void mapButtonCallback(int result) override { results.push_back(result); }
    std::vector<int> results;
};

// The caller gets the reference made by new and has to release it once something else holds the
// record.
MinerData* shift(float blocksPerHour, int hours)
{
    auto* miner = new MinerData("Gorvin", "minerGorvin.png", 2500, blocksPerHour, true, MINER_GORVIN);
    miner->hoursToUse = hours;
    return miner;
}

TEST(HireClockTest, SplitsTheTimeLeftAndCountsTheBlocksOfWholeMinutes)
{
    eng::RefPtr<MinerData> miner(shift(17.5f, 8));
    // The RefPtr holds its own reference, so the one from new is given up here and the record goes
    // away with the test.
    miner->release();
    constexpr int64_t kSecond = 1000;
    constexpr int64_t kMinute = 60 * kSecond;
    constexpr int64_t kHour = 60 * kMinute;
    struct Case {
        int64_t remaining;
        const char* time;
        const char* blocks;
        bool ended;
    };
    // Blocks are the rate times the time worked, counted in whole minutes. With 2:30:15 left of 8
    // hours, 5.5 hours are done and 5.5 * 17.5 = 96.25; a second less leaves that unchanged. At
    // 2:29:59 the minutes left drop to 29, so 5 h 31 min gives 96.54. Division cuts toward zero,
    // so -999 ms is still 0 seconds and not ended, while -1000 ms is.
    const Case cases[] {
        { 2 * kHour + 30 * kMinute + 15 * kSecond, "02:30:15", "96.25", false },
        { 2 * kHour + 30 * kMinute + 14 * kSecond, "02:30:14", "96.25", false },
        { 2 * kHour + 29 * kMinute + 59 * kSecond, "02:29:59", "96.54", false },
        // Hours are taken modulo a day.
        { 26 * kHour, "02:00:00", "105.00", false },
        { 999, "00:00:00", "140.00", false },
        { 0, "00:00:00", "140.00", false },
        { -999, "00:00:00", "140.00", false },
        { -1000, "00:00:00", "140.00", true },
        { -3 * kHour, "00:00:00", "140.00", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        const HireClock::Parts left = HireClock::split(c.remaining);
        EXPECT_EQ(left.ended(), c.ended);
        EXPECT_EQ(HireClock::timeText(left), c.time);
        // An ended shift is credited in full, 8 * 17.5 = 140, and not worked out from a negative
        // time left.
        const float blocks = left.ended() ? HireClock::shiftBlocks(*miner) : HireClock::minedBlocks(*miner, left);
        EXPECT_EQ(HireClock::blocksText(blocks), c.blocks);
    }
}

TEST(HireClockTest, TheClockAndTheTimeLeftHoldAtTheLimitsOfTheirType)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Step {
        int64_t now;
        int64_t next;
    };
    // A tick adds 1000 ms. From kMax - 1000 it lands exactly on the limit; from kMax - 999 the sum
    // would overflow, so the clock stops at kMax and stays there.
    for (const Step& c : { Step { 0, 1000 }, Step { -1000, 0 }, Step { kMax - 1000, kMax }, Step { kMax - 999, kMax },
                           Step { kMax, kMax }, Step { kMin, kMin + 1000 } }) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(HireClock::tick(c.now), c.next);
    }
    struct Left {
        int64_t end;
        int64_t now;
        int64_t left;
    };
    // The difference is held within the type. -1 - kMax is exactly kMin and still fits, but kMax -
    // -1 is one too many and gives kMax, and kMin - kMax gives kMin.
    for (const Left& c : { Left { 11000, 10000, 1000 }, Left { 0, kMax, -kMax }, Left { -1, kMax, kMin },
                           Left { kMin, kMax, kMin }, Left { kMax, kMin, kMax }, Left { kMax, -1, kMax },
                           Left { kMax, kMax, 0 }, Left { kMin, kMin, 0 } }) {
        SCOPED_TRACE(testing::Message() << c.end << " - " << c.now);
        EXPECT_EQ(HireClock::millisecondsLeft(c.end, c.now), c.left);
    }
}

class KRMapTest : public towntest::TownFixture {
protected:
    KRMapTest()
    {
        // Map.png at 1000 x 600 is the base for the miners' positions and heights expected below.
        registerSizes({ { "PlainBg.jpg", { towntest::kWinWidth, towntest::kWinHeight } }, { "Map.png", { 1000, 600 } },
                        { "Close.png", { 80, 80 } }, { "statsBase.png", { 200, 120 } }, { "Timer.png", { 180, 50 } },
                        { "Mined_Blocks.png", { 180, 50 } }, { "clockPointer.png", { 10, 30 } },
                        { "Rock_large.png", { 100, 80 } } });
        for (const char* name : { "Gorvin", "Pellam", "Brisko", "Tumlow", "Yarlin" })
            eng::ImageSizeRegistry::getInstance().registerSize(std::string("miner") + name + "Axe.png", { 150, 200 });
        run(eng::Scene::create());
        // The shuffle engine is shared by all maps, so it is seeded again for each test; otherwise
        // the drawing would depend on which tests ran earlier.
        KRMap::shuffleEngine().seed(7);
        eng::Random::seed(3);
    }

    KRMap* open(const std::string& token)
    {
        // The token is set before the map opens, because it decides whether the map asks the
        // server at all.
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(token);
        map = KRMap::showShopPopup();
        map->setMapDelegate(&opener);
        running()->addChild(map, Z_POPUP);
        frames(1);
        return map;
    }
    eng::Node* picture() const { return map->getChildByTag(KRMap::TAG_MAP); }
    // The miner drawn for the record of that name, null when none is.
    eng::Node* minerOf(const std::string& name) const
    {
        // The map shuffles its records, so a miner is looked up by name and its index then gives
        // the tag. A record that is not hired has no node, which also yields null.
        const auto& miners = map->miners();
        for (std::size_t i = 0; i < miners.size(); ++i)
            if (miners.at(i)->name == name)
                return picture()->getChildByTag(KRMap::TAG_MINER + static_cast<int>(i));
        return nullptr;
    }
    static std::string textOf(eng::Node* miner, int tag)
    {
        auto* label = dynamic_cast<eng::Label*>(find(miner, tag));
        // A missing label gives a readable text that fails the comparison, instead of a null
        // access.
        return label ? label->getString() : "<none>";
    }
    // The miners reply, then the hires reply.
    void answerBoth(const std::string& miners, const std::string& hires)
    {
        answer(0, miners);
        // The hires request goes out only after the miners reply. The indices 0 and 1 assume no
        // earlier requests, so a test that opens several maps clears them first. A failure here
        // leaves this helper, not the calling test.
        ASSERT_EQ(http->requests().size(), 2u);
        answer(1, hires);
    }

    // Every shift is 8 hours at 17.5 blocks, so an ended one always shows 140.00. Some tests
    // extend this text by replacing its last bracket or brace.
    static constexpr const char* kFiveMiners = R"({"statusCode":200,"miners":[
        {"name":"gorvin","_id":"g","price":2500,"hoursToUse":8,"blocksPerHour":17.5},
        {"name":"pellam","_id":"p","price":2500,"hoursToUse":8,"blocksPerHour":17.5},
        {"name":"brisko","_id":"b","price":2500,"hoursToUse":8,"blocksPerHour":17.5},
        {"name":"tumlow","_id":"t","price":2500,"hoursToUse":8,"blocksPerHour":17.5},
        {"name":"yarlin","_id":"y","price":2500,"hoursToUse":8,"blocksPerHour":17.5}]})";

    Opener opener;
    KRMap* map { nullptr };
};

TEST_F(KRMapTest, SignedOutItAsksNothingAndDoesNotTick)
{
    open("");
    // Three seconds would be enough for three ticks, so a clock still at 0 shows that none ran.
    director().advance(3.0f, towntest::kFrame);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(map->isScheduled(KRMap::kTickKey));
    EXPECT_EQ(map->getServerTime(), 0);
    ASSERT_NE(picture(), nullptr);
    eng::Node* close = picture()->getChildByTag(TAG_POPUP_CANCEL);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPosition(), eng::Vec2(996, 162));
    EXPECT_FLOAT_EQ(close->getBoundingBox().size.width, 80);
    EXPECT_FLOAT_EQ(picture()->getBoundingBox().size.height, 0.9f * towntest::kWinHeight);
    EXPECT_EQ(map->miners().size(), 5u);
}

TEST_F(KRMapTest, AsksForTheMinersThenTheHiresThenDrawsAndTicks)
{
    open(towntest::kSignedIn);
    ASSERT_EQ(sent(), std::vector<std::string> { "GET /v1/miners" });
    EXPECT_TRUE(isBusy(map));
    answer(0, kFiveMiners);
    ASSERT_EQ(sent(), (std::vector<std::string> { "GET /v1/miners", "GET /v2/hiredMiners" }));
    EXPECT_TRUE(isBusy(map));
    // The tick waits for the hires reply, which brings the server time it counts from.
    EXPECT_FALSE(map->isScheduled(KRMap::kTickKey));

    // A realistic server clock: 2 h 30 min 14.877 s left.
    const int64_t now = 1766880000123;
    // The end time is in seconds while the server time is in milliseconds. The .75 added to it
    // below is dropped: kept, it would leave 15.627 s and show 02:30:15 instead of 02:30:14.
    const int64_t end = 1766880000 + 2 * 3600 + 30 * 60 + 15;
    answer(1, R"({"statusCode":200,"serverTime":)" + std::to_string(now) + R"(,"hiredMiners":[
        {"minerId":"p","endTime":)" + std::to_string(end) + R"(.75},{"minerId":"nobody","endTime":5}]})");
    EXPECT_FALSE(isBusy(map));
    EXPECT_EQ(map->getServerTime(), now);
    eng::Node* pellam = minerOf("Pellam");
    ASSERT_NE(pellam, nullptr);
    EXPECT_EQ(textOf(pellam, KRMap::TAG_TIME), "02:30:14");
    EXPECT_EQ(textOf(pellam, KRMap::TAG_BLOCKS), "96.25");
    // Gorvin is in the list but not hired, so he is not drawn.
    EXPECT_EQ(minerOf("Gorvin"), nullptr);
    EXPECT_TRUE(map->isScheduled(KRMap::kTickKey));
    EXPECT_FLOAT_EQ(pellam->getBoundingBox().size.height, 0.28f * 600);

    // Once a second, from the server's clock.
    director().advance(1.0f, towntest::kFrame);
    // The clock moves on by exactly 1000 ms from the value the server sent.
    EXPECT_EQ(map->getServerTime(), now + 1000);
    EXPECT_EQ(textOf(pellam, KRMap::TAG_TIME), "02:30:13");
}

TEST_F(KRMapTest, AShiftThatRunsOutStopsItsMinerOnTheWholeShift)
{
    open(towntest::kSignedIn);
    // 1.5 s left at a server time of 10 s.
    answerBoth(kFiveMiners, R"({"statusCode":200,"serverTime":10000,"hiredMiners":[{"minerId":"t","endTime":11.5}]})");
    eng::Node* tumlow = minerOf("Tumlow");
    ASSERT_NE(tumlow, nullptr);
    const MinerData* record = nullptr;
    for (const MinerData* miner : map->miners())
        if (miner->name == "Tumlow")
            record = miner;
    // The end time is taken in whole seconds: 11 s, so 1 s left.
    EXPECT_EQ(record->endTime, 11000);
    EXPECT_EQ(textOf(tumlow, KRMap::TAG_TIME), "00:00:01");
    EXPECT_GT(tumlow->getNumberOfRunningActions(), 0u);

    director().advance(1.0f, towntest::kFrame);
    // With the clock at 11 s nothing is left, yet the shift is not over: it ends only when a whole
    // second has passed beyond it.
    EXPECT_TRUE(record->isHired);
    EXPECT_EQ(textOf(tumlow, KRMap::TAG_TIME), "00:00:00");
    EXPECT_EQ(textOf(tumlow, KRMap::TAG_BLOCKS), "140.00");
    director().advance(1.0f, towntest::kFrame);
    // At 12 s the time left is -1000 ms, which ends the hire. The texts stay at zero time and the
    // full 140 blocks.
    EXPECT_FALSE(record->isHired);
    EXPECT_EQ(textOf(tumlow, KRMap::TAG_TIME), "00:00:00");
    EXPECT_EQ(textOf(tumlow, KRMap::TAG_BLOCKS), "140.00");
    // The hand must stop along with the shift, or the clock would seem to go on running.
    EXPECT_EQ(find(tumlow, KRMap::TAG_CLOCK_HAND)->getNumberOfRunningActions(), 0u);
    // The tick goes on, and leaves the ended shift alone.
    director().advance(2.0f, towntest::kFrame);
    EXPECT_TRUE(map->isScheduled(KRMap::kTickKey));
}

TEST_F(KRMapTest, AShiftJustUnderASecondPastItsEndIsDrawnAtZeroAndEndsAtTheNextTick)
{
    open(towntest::kSignedIn);
    // The end is at 10000 ms, so 10999 gives -999 ms left. That is drawn as zero with the miner
    // still digging; the next tick makes it -1999 ms and ends the shift.
    answerBoth(kFiveMiners, R"({"statusCode":200,"serverTime":10999,"hiredMiners":[{"minerId":"y","endTime":10}]})");
    eng::Node* yarlin = minerOf("Yarlin");
    ASSERT_NE(yarlin, nullptr);
    EXPECT_EQ(textOf(yarlin, KRMap::TAG_TIME), "00:00:00");
    EXPECT_EQ(textOf(yarlin, KRMap::TAG_BLOCKS), "140.00");
    EXPECT_GT(yarlin->getNumberOfRunningActions(), 0u);
    director().advance(1.0f, towntest::kFrame);
    // The digging has stopped (the hired sequence has no frames without its sheet).
    EXPECT_EQ(yarlin->getNumberOfRunningActions(), 0u);
    for (const MinerData* miner : map->miners())
        EXPECT_FALSE(miner->isHired) << miner->name;
}

TEST_F(KRMapTest, AHireWithoutAnEndTimeShowsAnEndedShiftAndEndsAtTheFirstTick)
{
    open(towntest::kSignedIn);
    std::string miners = kFiveMiners;
    // Puts a hire list into the miners reply by swapping the closing brace for the list and a new
    // brace.
    miners.replace(miners.rfind('}'), 1, R"(,"hiredMiners":[{"minerId":"b"}]})");
    // This reply has no hire list, so the hire from the miners reply stands and no end time ever
    // arrives.
    answerBoth(miners, R"({"statusCode":200,"serverTime":5000})");
    eng::Node* brisko = minerOf("Brisko");
    ASSERT_NE(brisko, nullptr);
    EXPECT_EQ(textOf(brisko, KRMap::TAG_TIME), "00:00:00");
    EXPECT_EQ(textOf(brisko, KRMap::TAG_BLOCKS), "140.00");
    director().advance(1.0f, towntest::kFrame);
    for (const MinerData* miner : map->miners())
        EXPECT_FALSE(miner->isHired) << miner->name;
}

TEST_F(KRMapTest, AServerClockAtEitherEndOfTheRangeTicksWithoutOverflow)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* serverTime;
        const char* endTime;
        int64_t clockAfterTick;
        bool hiredAfterTick;
    };
    // 1e19 lies beyond the type's limit of about 9.22e18, so reading it has to saturate. The long
    // literal is the limit itself, which as a double rounds up to 2^63 and is just out of range.
    // With the clock at the top, an end at 10 s is long past and the hire ends; with the clock at
    // the bottom and the end at the top, it goes on.
    const Case cases[] {
        // Read saturated to the top of the type, where the tick leaves it.
        { "1e19", "10", kMax, false },
        { "1e19", "1e19", kMax, true },
        { "9223372036854775807", "5", kMax, false },
        { "-1e19", "1e19", kMin + 1000, true },
        { "-1e19", "-1e19", kMin + 1000, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.serverTime) + " / " + c.endTime);
        // Each round opens a new map, and answerBoth counts requests from 0.
        http->clear();
        open(towntest::kSignedIn);
        answerBoth(kFiveMiners, std::string(R"({"statusCode":200,"serverTime":)") + c.serverTime
                                    + R"(,"hiredMiners":[{"minerId":"g","endTime":)" + c.endTime + "}]}");
        ASSERT_NE(minerOf("Gorvin"), nullptr);
        director().advance(1.0f, towntest::kFrame);
        EXPECT_EQ(map->getServerTime(), c.clockAfterTick);
        for (const MinerData* miner : map->miners()) {
            if (miner->name == "Gorvin") {
                EXPECT_EQ(miner->isHired, c.hiredAfterTick);
            }
        }
        // A second tick runs from the value just checked, so at the top the clock is ticked while
        // already at its limit.
        director().advance(1.0f, towntest::kFrame);
        // Takes the map out before the next round, so two maps do not tick side by side.
        map->removeFromParent();
    }
}

TEST_F(KRMapTest, ThePlacesComeFromTheSeededShuffles)
{
    open(towntest::kSignedIn);
    std::string hires = R"({"statusCode":200,"serverTime":0,"hiredMiners":[)";
    // An end at 36000 s with the server at 0 keeps all five hired, so every place is filled.
    for (const char* id : { "g", "p", "b", "t", "y" })
        hires += std::string(R"({"minerId":")") + id + R"(","endTime":36000},)";
    hires.back() = ']';
    hires += "}";

    // The same drawing from the same seed.
    std::array<eng::Vec2, 5> places { eng::Vec2 { 0.25f, 0.6f }, { 0.595f, 0.58f }, { 0.16f, 0.225f },
                                      { 0.46f, 0.26f }, { 0.78f, 0.45f } };
    // The expected drawing is worked out here and not written as constants, because std::shuffle
    // gives different orders in different standard libraries. The three shuffles share one engine,
    // so they must run in the map's order: the two upper places, the three lower ones, then the
    // records.
    std::default_random_engine engine(7);
    std::shuffle(places.begin(), places.begin() + 2, engine);
    std::shuffle(places.begin() + 2, places.end(), engine);
    std::array<int, 5> order { 0, 1, 2, 3, 4 };
    std::shuffle(order.begin(), order.end(), engine);

    answerBoth(kFiveMiners, hires);
    const char* names[] { "Gorvin", "Pellam", "Brisko", "Tumlow", "Yarlin" };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(map->miners().at(static_cast<std::size_t>(i))->name, names[order[static_cast<std::size_t>(i)]]);
        eng::Node* miner = picture()->getChildByTag(KRMap::TAG_MINER + i);
        ASSERT_NE(miner, nullptr);
        // Places are fractions of the 1000 x 600 picture: 0.25 and 0.6 become 250 and 360.
        EXPECT_EQ(miner->getPosition(), eng::Vec2(places[static_cast<std::size_t>(i)].x * 1000,
                                                  places[static_cast<std::size_t>(i)].y * 600));
        // The first two records can only take the first two places, the upper ones on the map.
        EXPECT_EQ(miner->getPositionY() > 0.5f * 600, i < 2);
    }
}

TEST_F(KRMapTest, ASixthHiredRecordHasNoPlaceAndDoesNotBreakTheTick)
{
    open(towntest::kSignedIn);
    std::string miners = kFiveMiners;
    // The extra record repeats Gorvin's id, so the hire of g marks both and six hired records
    // compete for five places.
    miners.replace(miners.rfind(']'), 1,
                   R"(,{"name":"Gorvin","_id":"g","price":2500,"hoursToUse":8,"blocksPerHour":17.5}])");
    std::string hires = R"({"statusCode":200,"serverTime":0,"hiredMiners":[)";
    for (const char* id : { "g", "p", "b", "t", "y" })
        hires += std::string(R"({"minerId":")") + id + R"(","endTime":36000},)";
    hires.back() = ']';
    hires += "}";
    answerBoth(miners, hires);
    ASSERT_EQ(map->miners().size(), 6u);
    int drawn = 0;
    // Counts the children whose tags belong to the six possible records; the comparison adds 0 or
    // 1 for each child.
    for (eng::Node* child : picture()->getChildren())
        drawn += child->getTag() >= KRMap::TAG_MINER && child->getTag() < KRMap::TAG_MINER + 6;
    EXPECT_EQ(drawn, 5);
    // The record at index 5 is the one left without a place.
    EXPECT_EQ(picture()->getChildByTag(KRMap::TAG_MINER + 5), nullptr);
    // Three ticks have to pass over the hired record that has no node; the clock reaching 3000
    // shows that all of them ran.
    director().advance(3.0f, towntest::kFrame);
    EXPECT_EQ(map->getServerTime(), 3000);
}

TEST_F(KRMapTest, AFailedMinersRequestShowsTheMessageAndAsksNoFurther)
{
    open(towntest::kSignedIn);
    answer(0, R"({"statusCode":500,"msg":"Map unavailable"})");
    // The hires request follows a good miners reply only, so the count stays at 1 and the tick
    // never starts.
    EXPECT_EQ(http->requests().size(), 1u);
    auto* message = map->getChildByTag<KRPopUp>(POPUP_MESSAGE);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getLocalZOrder(), Z_POPUP);
    EXPECT_TRUE(showsText(message, "Map unavailable"));
    EXPECT_FALSE(map->isScheduled(KRMap::kTickKey));
    director().advance(1.0f, towntest::kFrame);
    tap(find(message, TAG_POPUP_OK));
    EXPECT_EQ(map->getChildByTag(POPUP_MESSAGE), nullptr);
}

TEST_F(KRMapTest, CloseTellsTheOpenerAndEndsTheTick)
{
    open(towntest::kSignedIn);
    answerBoth(kFiveMiners, R"({"statusCode":200,"serverTime":0,"hiredMiners":[{"minerId":"g","endTime":100}]})");
    // Closing may drop the last reference to the map, and the checks below still read it.
    eng::RefPtr<KRMap> kept(map);
    // One tick runs first, so the test closes a map whose clock is really going.
    director().advance(1.0f, towntest::kFrame);
    tap(picture()->getChildByTag(TAG_POPUP_CANCEL));
    EXPECT_EQ(opener.results, std::vector<int> { POPUP_RESULT_CLOSED });
    EXPECT_EQ(map->getParent(), nullptr);
    // A removed map must not keep ticking, even though the reference above keeps it alive.
    EXPECT_FALSE(map->isScheduled(KRMap::kTickKey));
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), nullptr);
}

} // namespace
