/*
 * Checks the saved game values: the key each accessor uses, its default, the order of writes in
 * the resets, and how unusual values are treated. Most of it is driven by a table with a row per
 * key, run against a store that logs every read and write as "get:" or "set:" plus the key. Tests
 * clear that log after their preparation, so what remains is the work of the call being checked.
 * Renaming a key, adding one or reordering a reset therefore has to be matched here.
 */
#include "game/core/KRGameState.h"

#include "tests/game/core/RecordingStore.h"
#include "game/core/MINESaveManage.h"
#include "game/core/MineDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <type_traits>

namespace {

using Ops = std::vector<std::string>;

// These overloads turn values of different types into text, so one Row type can hold them all.
// Pass a std::string, not a literal: a literal would pick the bool overload, because pointer to
// bool ranks above a conversion to std::string.
std::string text(int value) { return std::to_string(value); }
std::string text(float value) { return std::to_string(value); }
std::string text(bool value) { return value ? "true" : "false"; }
std::string text(const std::string& value) { return value; }

// Gives a value that differs from the default, so a setter that does nothing cannot pass. An int
// default of 10 becomes 17, and a percentage of 100 becomes 107, which must come back unclamped.
int sampleFor(int fallback) { return fallback + 7; }
float sampleFor(float fallback) { return fallback + 2.5f; }
bool sampleFor(bool fallback) { return !fallback; }
std::string sampleFor(const std::string&) { return "sample"; }

// One stored key with its accessors, its default on a fresh store and a value
// that differs from the default.
struct Row {
    std::string key;
    // Calls the real getter and returns its result as text, comparable with fallback and sample.
    std::function<std::string()> get;
    std::function<void()> setSample;
    std::string fallback;
    std::string sample;
};

// T is deduced from the two accessors alone. type_identity_t keeps the default out of deduction;
// otherwise "0" would be deduced as const char* and clash with the std::string of the accessors.
template <class T>
Row row(const char* key, T (*get)(), void (*set)(T), std::type_identity_t<T> fallback)
{
    const T sample = sampleFor(fallback);
    // The lambdas capture the function pointers and the sample by value, since the row outlives
    // this call.
    return { key, [get] { return text(get()); }, [set, sample] { set(sample); }, text(fallback), text(sample) };
}

using S = KRGameState;

// Built on the first call and shared by the tests that walk it. The key texts are the names in the
// store, so their spelling and case matter even where the accessor is spelled differently, as with
// "PullyCount" and getPulleyCount.
const std::vector<Row>& rows()
{
    static const std::vector<Row> table {
        row("LadderCount", &S::getLadderCount, &S::setLadderCount, 10),
        row("AxeCount", &S::getAxeCount, &S::setAxeCount, 10),
        row("DynamiteCount", &S::getDynamiteCount, &S::setDynamiteCount, 10),
        row("LanternCount", &S::getLanternCount, &S::setLanternCount, 10),
        row("PullyCount", &S::getPulleyCount, &S::setPulleyCount, 10),
        row("Bread", &S::getBreadCount, &S::setBreadCount, 0),
        row("WaterContainer", &S::getWaterContainerCount, &S::setWaterContainerCount, 0),
        row("SmallBackpack", &S::getSmallBackpackCount, &S::setSmallBackpackCount, 1),
        row("MediumBackpack", &S::getMediumBackpackCount, &S::setMediumBackpackCount, 0),
        row("LargeBackpack", &S::getLargeBackpackCount, &S::setLargeBackpackCount, 0),
        row("WaterTowerCount", &S::getWaterTowerCount, &S::setWaterTowerCount, 0),
        row("StorageShed", &S::getStorageShedCount, &S::setStorageShedCount, 0),
        row("ManualLift", &S::getManualLiftCount, &S::setManualLiftCount, 0),
        row("Water", &S::getWaterCount, &S::setWaterCount, 0),
        row("LadderCountInBag", &S::getLadderCountInBag, &S::setLadderCountInBag, 0),
        row("AxeCountInBag", &S::getAxeCountInBag, &S::setAxeCountInBag, 0),
        row("DynamiteCountInBag", &S::getDynamiteCountInBag, &S::setDynamiteCountInBag, 0),
        row("LanternCountInBag", &S::getLanternCountInBag, &S::setLanternCountInBag, 0),
        row("PullyCountInBag", &S::getPulleyCountInBag, &S::setPulleyCountInBag, 0),
        row("BreadCountInBag", &S::getBreadCountInBag, &S::setBreadCountInBag, 0),
        row("WaterContainerCountInBag", &S::getWaterContainerCountInBag, &S::setWaterContainerCountInBag, 0),
        row("InBagItemCount", &S::getInBagItemCount, &S::setInBagItemCount, 0),
        row("BagMaxCapacity", &S::getBagMaxCapacity, &S::setBagMaxCapacity, 25),
        row("BagPackType", &S::getBagPackType, &S::setBagPackType, "0"),
        row("bagPackId", &S::getBagPackId, &S::setBagPackId, "0"),
        row("SmallBagMaxCapacity", &S::getSmallBackpackCapacity, &S::setSmallBackpackCapacity, 25),
        row("SmallBagPackId", &S::getSmallBackpackId, &S::setSmallBackpackId, "0"),
        row("MediumBagMaxCapacity", &S::getMediumBackpackCapacity, &S::setMediumBackpackCapacity, 25),
        row("MediumBagPackId", &S::getMediumBackpackId, &S::setMediumBackpackId, "0"),
        row("IsBackpackChanged", &S::isBagChanged, &S::setBagChanged, false),
        row("GoldCount", &S::getGoldCount, &S::setGoldCount, 0),
        row("SilverCount", &S::getSilverCount, &S::setSilverCount, 0),
        row("CoalCount", &S::getCoalCount, &S::setCoalCount, 0),
        row("TLMapCount", &S::getTL_MapCount, &S::setTL_MapCount, 0),
        row("BLMapCount", &S::getBL_MapCount, &S::setBL_MapCount, 0),
        row("MMapCount", &S::getM_MapCount, &S::setM_MapCount, 0),
        row("TRMapCount", &S::getTR_MapCount, &S::setTR_MapCount, 0),
        row("BRMapCount", &S::getBR_MapCount, &S::setBR_MapCount, 0),
        row("HealthPercentage", &S::getHealthPercentage, &S::setHealthPercentage, 100),
        row("WaterPercentage", &S::getWaterPercentage, &S::setWaterPercentage, 100),
        row("coins", &S::getCoins, &S::setCoins, 0.0f),
        row("glinter", &S::getGlinter, &S::setGlinter, 0.0f),
        row("CoinToGlinterValue", &S::getCoinToGlinterValue, &S::setCoinToGlinterValue, 0.0f),
        row("FirstToolBoxItem", &S::getFirstToolBoxItem, &S::setFirstToolBoxItem, 104),
        row("SecondToolBoxItem", &S::getSecondToolBoxItem, &S::setSecondToolBoxItem, 102),
        row("ThirdToolBoxItem", &S::getThirdToolBoxItem, &S::setThirdToolBoxItem, 103),
        row("MinedTilesCount", &S::getMinedTilesCount, &S::setMinedTilesCount, 0),
        row("MinedRockCount", &S::getMinedRockCount, &S::setMinedRockCount, 0),
        row("MinedDirtCount", &S::getMinedDirtCount, &S::setMinedDirtCount, 0),
        row("StreakDay", &S::getStreakDay, &S::setStreakDay, 0),
        row("ExitMine", &S::isMineExited, &S::setMineExited, false),
        row("MiniGame", &S::getMiniGameStatus, &S::setMiniGameStatus, false),
        row("AdsRunningStatus", &S::getAdRunningStatus, &S::setAdRunningStatus, false),
        row("AdType", &S::getAdType, &S::setAdType, 0),
        { "RewardLoadInitTime", [] { return std::to_string(S::getRewardLoadInitTime()); },
            [] { S::setRewardLoadInitTime(4102444800); }, "0", "4102444800" },
        row("TAndCStatus", &S::getResetSessionStatus, &S::setResetSessionStatus, false),
        row("ReviewShownCount", &S::getRateReviewCount, &S::setRateReviewCount, 0),
        row("UserRatedApp", &S::isRatingDone, &S::setRatingDone, false),
        row("ReferralCode", &S::getReferralCode, &S::setReferralCode, "0"),
        row("TimeZone", &S::getTimeZone, &S::setTimeZone, "0"),
    };
    return table;
}

class KRGameStateTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the fixture's store is already in place. Dropping both
    // singletons keeps state held from another store out of the test.
    void SetUp() override
    {
        MineDataManager::deleteInstance();
        MINESaveManage::deleteInstance();
    }
    // Runs before the members are destroyed, so the singletons go while the fixture's store is
    // still installed.
    void TearDown() override
    {
        MineDataManager::deleteInstance();
        MINESaveManage::deleteInstance();
    }

    // Must stay above store, which is bound to the object that scope owns: members are initialized
    // in the order they are declared.
    StoreScope scope;
    RecordingStore& store = *scope.store;
};

TEST_F(KRGameStateTest, EveryKeyReadsItsDefaultAndRoundTripsThroughItsOwnKey)
{
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.key);
        // A store per row, so the getter finds no value and the log starts empty.
        StoreScope fresh;
        EXPECT_EQ(r.get(), r.fallback);
        // Exactly one read and no write: asking for a missing value must not save its default.
        EXPECT_EQ(fresh.store->ops, Ops { "get:" + r.key });
        fresh.store->ops.clear();
        r.setSample();
        EXPECT_EQ(fresh.store->ops, Ops { "set:" + r.key });
        // Checked by value only, because the two flags kept in memory answer this read without
        // touching the store.
        EXPECT_EQ(r.get(), r.sample);
    }
}

// The mine asks at every frame whether a video plays and whether the collapse
// runs: after the first read the answers come from memory, written through, and
// a store installed in its place is read again.
TEST_F(KRGameStateTest, TheFlagsAskedForAtEveryFrameReadTheStoreOnce)
{
    struct Flag {
        std::string key;
        bool (*get)();
        void (*set)(bool);
    };
    for (const Flag& flag : { Flag { "AdsRunningStatus", &S::getAdRunningStatus, &S::setAdRunningStatus },
                              Flag { "MiniGame", &S::getMiniGameStatus, &S::setMiniGameStatus } }) {
        SCOPED_TRACE(flag.key);
        {
            StoreScope first;
            // Two reads before the write and two after it must leave just one get and one set in
            // the log.
            EXPECT_FALSE(flag.get());
            EXPECT_FALSE(flag.get());
            flag.set(true);
            EXPECT_TRUE(flag.get());
            EXPECT_TRUE(flag.get());
            EXPECT_EQ(first.store->ops, (Ops { "get:" + flag.key, "set:" + flag.key }));
            // Asks the store itself, to show that the setter did not stop at the copy in memory.
            // It comes after the log check because this read is logged too.
            EXPECT_TRUE(first.store->getBool(flag.key, false));
        }
        StoreScope second;
        // The first store left true in memory, so false here proves that a new store discards the
        // remembered value.
        EXPECT_FALSE(flag.get());
        // Changes the value behind the accessor's back. Installing the store again, even the same
        // object, must force a new read. The "set:" in the expected log is this direct write.
        second.store->setBool(flag.key, true);
        eng::Services::setStore(second.store);
        EXPECT_TRUE(flag.get());
        EXPECT_EQ(second.store->ops, (Ops { "get:" + flag.key, "set:" + flag.key, "get:" + flag.key }));
    }
}

TEST_F(KRGameStateTest, TheKeyListHoldsExactlyTheSixtyTwoKeys)
{
    // These two have no row in the table: IronPickHit has a setter that takes no value, and
    // OxygenPercentage is read in these tests straight from the store. With the 60 rows they make
    // 62.
    std::vector<std::string> expected { "IronPickHit", "OxygenPercentage" };
    for (const Row& r : rows())
        expected.push_back(r.key);
    std::vector<std::string> actual(S::storedKeys().begin(), S::storedKeys().end());
    // Sorting makes the order of the list irrelevant, while a missing, extra or repeated key still
    // fails.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    // Catches a key removed from both the table and the list, which the comparison below would let
    // pass.
    EXPECT_EQ(actual.size(), 62u);
    EXPECT_EQ(actual, expected);
}

TEST_F(KRGameStateTest, IronPickHitCountsUpAndResets)
{
    EXPECT_EQ(S::getIronPickHit(), 0);
    // Takes no value: each call adds one to the stored count.
    S::setIronPickHit();
    S::setIronPickHit();
    EXPECT_EQ(S::getIronPickHit(), 2);
    S::resetIronPickHit();
    // The default of -1 tells a stored 0 from a key that was removed.
    EXPECT_EQ(store.getInt("IronPickHit", -1), 0);
}

TEST_F(KRGameStateTest, ResetAllGameDataWritesItsKeysInOrderAndNothingElse)
{
    // Apart from the coins, these are values the reset must leave alone. None is a default, so
    // losing one would show below.
    S::setLadderCountInBag(4);
    S::setTL_MapCount(2);
    S::setFirstToolBoxItem(109);
    S::setStreakDay(6);
    S::setRewardLoadInitTime(99);
    S::setCoins(12.0f);
    // Drops the writes made by the preparation, leaving only those of the reset.
    store.ops.clear();

    S::resetAllGameData();

    // The whole log is compared, so a further read, a further write or a changed order fails. The
    // single flush comes last, after every value has been written.
    const Ops expected { "set:Water", "set:ManualLift", "set:StorageShed", "set:WaterTowerCount",
        "set:LargeBackpack", "set:MediumBackpack", "set:SmallBackpack", "set:Bread", "set:WaterContainer",
        "set:PullyCount", "set:LadderCount", "set:LanternCount", "set:coins", "set:glinter", "set:HealthPercentage",
        "set:OxygenPercentage", "set:WaterPercentage", "set:CoalCount", "set:SilverCount", "set:GoldCount",
        "set:DynamiteCount", "set:IronPickHit", "set:AxeCount", "set:BOOL_SHOW_TUTORIAL", "flush" };
    EXPECT_EQ(store.ops, expected);
    // A reset is not a return to the defaults of an empty store: coins end at -50 instead of 0,
    // and axes at 0 instead of 10.
    EXPECT_FLOAT_EQ(S::getCoins(), -50.0f);
    EXPECT_FLOAT_EQ(S::getGlinter(), 0.0f);
    EXPECT_EQ(S::getSmallBackpackCount(), 1);
    EXPECT_EQ(S::getAxeCount(), 0);
    EXPECT_EQ(S::getHealthPercentage(), 100);
    // Read with a default of 0, so 100 can only come from a stored value.
    EXPECT_EQ(store.getInt("OxygenPercentage", 0), 100);
    EXPECT_TRUE(MineDataManager::getInstance()->getShowTutorial());
    EXPECT_EQ(S::getLadderCountInBag(), 4);
    EXPECT_EQ(S::getTL_MapCount(), 2);
    EXPECT_EQ(S::getFirstToolBoxItem(), 109);
    EXPECT_EQ(S::getStreakDay(), 6);
    EXPECT_EQ(S::getRewardLoadInitTime(), 99);
}

TEST_F(KRGameStateTest, HealthResetsWriteTheThreePercentagesInOrder)
{
    const Ops expected { "set:HealthPercentage", "set:OxygenPercentage", "set:WaterPercentage" };
    // Both resets must behave alike, so they share one expected log.
    for (auto reset : { &S::resetAllHeathParameter, &S::resetAllHeathParameterForFree }) {
        // 100 is also the default, so without other values stored first the checks below would
        // prove less.
        S::setHealthPercentage(3);
        S::setWaterPercentage(4);
        store.ops.clear();
        reset();
        EXPECT_EQ(store.ops, expected);
        EXPECT_EQ(S::getHealthPercentage(), 100);
        EXPECT_EQ(S::getWaterPercentage(), 100);
        EXPECT_EQ(store.getInt("OxygenPercentage", 0), 100);
    }
}

TEST_F(KRGameStateTest, ABalanceBeyondAFloatOrNotANumberKeepsTheStoredValue)
{
    // A reply's 1e300 glinters made an infinite balance; a NaN would be worse.
    const float unstorable[] = { static_cast<float>(1e300), -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN() };
    S::setCoins(12.5f);
    S::setGlinter(3.25f);
    for (const float value : unstorable) {
        S::setCoins(value);
        S::setGlinter(value);
        EXPECT_FLOAT_EQ(S::getCoins(), 12.5f) << value;
        EXPECT_FLOAT_EQ(S::getGlinter(), 3.25f) << value;
    }
    // A finite negative balance is still accepted: values are refused for being unstorable, not
    // for their sign.
    S::setGlinter(-0.5f);
    EXPECT_FLOAT_EQ(S::getGlinter(), -0.5f);
}

TEST_F(KRGameStateTest, PicksAreHitsOverThirtyRoundedUp)
{
    // Whole-number arithmetic equal to (hits + 29) / 30: 30 hits give 59 / 30 = 1 and 31 give 60 /
    // 30 = 2. No hits cost no pick.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 1 }, { 30, 1 }, { 31, 2 }, { 60, 2 }, { 61, 3 } };
    for (auto [hits, picks] : cases)
        EXPECT_EQ(S::picksFromHits(hits), picks) << hits;
}

TEST_F(KRGameStateTest, RewardTimeIsStoredAsDecimalTextAndReadLikeStrtol)
{
    // The values around 4102444800 do not fit in 32 bits, so they show that neither the writing
    // nor the reading narrows the number.
    const std::pair<int64_t, std::string> written[] = {
        { 1234, "1234" }, { -5, "-5" }, { 0, "0" }, { 4102444800, "4102444800" }, { -4102444800, "-4102444800" }
    };
    for (const auto& [seconds, stored] : written) {
        S::setRewardLoadInitTime(seconds);
        EXPECT_EQ(store.getString("RewardLoadInitTime", ""), stored);
        EXPECT_EQ(S::getRewardLoadInitTime(), seconds);
    }
    // Leading blanks and a sign are accepted, reading stops at the first character that is not a
    // digit, and text without a number gives 0. So "12abc" reads as 12 and "-" as 0. 3000000000 is
    // above the 32-bit limit of 2147483647 and must come back whole.
    const std::pair<std::string, int64_t> read[] = {
        { "abc", 0 }, { "", 0 }, { "  42", 42 }, { "+7", 7 }, { "12abc", 12 }, { "-", 0 }, { "3000000000", 3000000000 }
    };
    for (const auto& [stored, seconds] : read) {
        // Written past the setter, which could not produce such text. The getter has to read the
        // store on each call for this loop to work.
        store.setString("RewardLoadInitTime", stored);
        EXPECT_EQ(S::getRewardLoadInitTime(), seconds) << '"' << stored << '"';
    }
}

TEST_F(KRGameStateTest, CoinsChangeByAnAmount)
{
    S::setCoins(10.5f);
    // The amount is signed and added to the balance: 10.5 - 3 = 7.5.
    S::updateCoinsByAmount(-3.0f);
    EXPECT_FLOAT_EQ(S::getCoins(), 7.5f);
}

} // namespace
