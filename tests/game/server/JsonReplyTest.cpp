/*
 * Checks how typed values are read from a parsed reply: a missing key and a value of the wrong
 * type give the same empty result, and numbers too large for an integer stop at its limits.
 */
#include "game/server/JsonReply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The parser returns its error text, so an empty one means success. The text must hold an object
// at the top level.
picojson::object parse(const std::string& text)
{
    picojson::value value;
    EXPECT_EQ(picojson::parse(value, text), "");
    return value.get<picojson::object>();
}

TEST(JsonReplyTest, AValueOfTheWrongTypeCountsAsAbsent)
{
    const picojson::object object = parse(R"({"s":"text","n":4.5,"b":true,"o":{"t":"in"},"a":[1,"x"],"z":null})");
    const JsonReply reply(object);
    EXPECT_EQ(reply.getString("s"), "text");
    EXPECT_EQ(reply.getNumber("n"), 4.5);
    EXPECT_EQ(reply.getBool("b"), true);
    EXPECT_EQ(reply.getObject("o")->getString("t"), "in");
    // Has to end the test on null, because the lines below read the array.
    ASSERT_NE(reply.getArray("a"), nullptr);
    EXPECT_EQ(JsonReply::asInt((*reply.getArray("a"))[0]), 1);
    EXPECT_EQ(JsonReply::asInt((*reply.getArray("a"))[1]), std::nullopt);

    // Tries every getter on every key, so each value answers to its own type alone. The null under
    // "z" is present for has() but readable by none of the getters.
    for (const std::string key : { "s", "n", "b", "o", "a", "z", "missing" }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(reply.has(key), key != "missing");
        EXPECT_EQ(reply.getString(key).has_value(), key == "s");
        EXPECT_EQ(reply.getNumber(key).has_value(), key == "n");
        EXPECT_EQ(reply.getBool(key).has_value(), key == "b");
        EXPECT_EQ(reply.getObject(key).has_value(), key == "o");
        EXPECT_EQ(reply.getArray(key) != nullptr, key == "a");
    }
    EXPECT_EQ(reply.getStringOr("n", "fallback"), "fallback");
}

// Converting a double outside the range of int is undefined in C++, so the limits have to be
// applied first.
TEST(JsonReplyTest, IntegersTruncateTowardZeroAndSaturate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // 200.99 gives 200 and -3.7 gives -3, not -4. Infinity stops at the limit, but NaN has no
    // nearest integer and gives no value.
    const std::pair<double, std::optional<int>> cases[] = {
        { 200.0, 200 }, { 200.99, 200 }, { -3.7, -3 }, { -0.5, 0 }, { 2147483647.0, kMax }, { 1e300, kMax },
        { inf, kMax }, { -2147483648.0, kMin }, { -1e300, kMin }, { -inf, kMin }, { nan, std::nullopt },
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(JsonReply::toInt(number), expected) << number;
    const picojson::object object = parse(R"({"big":12345678901234,"code":"200"})");
    // 12345678901234 is far above 2147483647, so it becomes the maximum instead of wrapping round.
    EXPECT_EQ(JsonReply(object).getInt("big"), kMax);
    EXPECT_EQ(JsonReply(object).getInt("code"), std::nullopt);
}

// A negative count becomes 0, whereas text, null or a missing key gives no value, so a caller can
// still tell "none" from "not sent".
TEST(JsonReplyTest, CountsAreFlooredAtZeroAndSaturateAtTheTop)
{
    const picojson::object object = parse(R"({"a":-3,"b":-2147483648,"c":-1e300,"d":-0.9,"e":7.9,)"
                                          R"("f":2147483648,"g":1e300,"h":"5","i":null})");
    const JsonReply reply(object);
    const std::pair<const char*, std::optional<int>> cases[] = {
        { "a", 0 }, { "b", 0 }, { "c", 0 }, { "d", 0 }, { "e", 7 }, { "f", std::numeric_limits<int>::max() },
        { "g", std::numeric_limits<int>::max() }, { "h", std::nullopt }, { "i", std::nullopt },
        { "missing", std::nullopt },
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(reply.getCount(key), expected) << key;
}

TEST(JsonReplyTest, SixtyFourBitIntegersHoldServerClockValues)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // A clock value in milliseconds such as 1766880000123 does not fit 32 bits, but a double still
    // holds it exactly. 9.3e18 lies just past the 64-bit maximum of about 9.22e18.
    const std::pair<double, std::optional<int64_t>> cases[] = {
        { 1766880000123.0, 1766880000123 }, { 1766880000.9, 1766880000 }, { -1766880000.9, -1766880000 },
        { 9.3e18, kMax }, { -9.3e18, kMin }, { std::numeric_limits<double>::quiet_NaN(), std::nullopt },
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(JsonReply::toInt64(number), expected) << number;
}

} // namespace
