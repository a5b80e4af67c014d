/*
 * Covers the small stateless helpers for text checks, time and clamping, and the starting state of
 * the app manager. Most tests walk a table of inputs with expected results. The time test replaces
 * the process-wide clock source with fixed values and has to put it back at the end.
 */
#include "game/core/GameUtils.h"
#include "game/core/WBXAppManager.h"

#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(GameUtilsTest, EmailNeedsAFullStopSomewhereAfterTheFirstAtSign)
{
    // In "mi.ner@korvel" the stop comes before the at sign and does not count, while "@." passes
    // because nothing is required around the two characters.
    const std::pair<std::string, bool> cases[] { { "miner@korvel.example.com", true }, { "miner.korvel.com", false },
        { "mi.ner@korvel", false }, { "@.", true }, { ".@", false }, { "a@b@c.d", true }, { "", false } };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(GameUtils::is_email(text), expected) << text;
}

TEST(GameUtilsTest, PasswordCountsBytes)
{
    const std::pair<std::string, bool> cases[] { { "12345", false }, { "123456", true }, { "", false },
        { "abc\u00e9", false }, { "abcd\u00e9", true }, { "\u20ac\u20ac", true } };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(GameUtils::is_password(text), expected) << text;
}

TEST(GameUtilsTest, SubstringSearchTakesTheNeedleUpToItsFirstNul)
{
    struct Case {
        std::string text;
        std::string needle;
        bool found;
    };
    // The explicit length 5 keeps the bytes after the NUL in the needle. The search then uses just
    // "ax", which "pickaxe" contains.
    const Case cases[] { { "", "", true }, { "pickaxe", "", true }, { "", "a", false }, { "pickaxe", "axe", true },
        { "pick", "axe", false }, { "pickaxe", std::string("ax\0zz", 5), true }, { "pickaxe", "Axe", false } };
    for (const Case& c : cases)
        EXPECT_EQ(GameUtils::findSubstrInString(c.text, c.needle), c.found) << c.text << "/" << c.needle;
}

TEST(GameUtilsTest, CurrentTimeIsTheWallClockInUtcAndSixtyFourBit)
{
    // The source supplies milliseconds; the extra 999 must be cut off, not rounded up to the next
    // second.
    eng::WallClock::setSource([] { return int64_t { 1798391856 } * 1000 + 999; });
    EXPECT_EQ(GameUtils::getCurrentLongTime(), 1798391856);
    const std::tm* now = GameUtils::getCurrentTime();
    EXPECT_EQ(now->tm_year + 1900, 2026);
    EXPECT_EQ(now->tm_mon + 1, 12);
    EXPECT_EQ(now->tm_mday, 27);
    EXPECT_EQ(now->tm_hour, 17);
    EXPECT_EQ(now->tm_min, 17);
    EXPECT_EQ(now->tm_sec, 36);

    // Beyond 2^31 seconds the time does not wrap; the shared record is refilled.
    eng::WallClock::setSource([] { return int64_t { 4102444800 } * 1000; });
    EXPECT_EQ(GameUtils::getCurrentLongTime(), 4102444800);
    // Both calls return the same address, so a later call overwrites what an earlier caller still
    // points to. Copy the record to keep it.
    EXPECT_EQ(GameUtils::getCurrentTime(), now);
    EXPECT_EQ(now->tm_year + 1900, 2100);
    EXPECT_EQ(now->tm_yday, 0);
    eng::WallClock::setSource([] { return int64_t { 4102444800123 }; });
    EXPECT_EQ(GameUtils::getCurrentLongTime(), 4102444800);
    // Removes the fixed time so that tests running later do not see it.
    eng::WallClock::setSource({});
}

TEST(GameUtilsTest, ClampKeepsTheRangeAndMessageCodesHaveNoText)
{
    const std::tuple<float, float> clamps[] = { { -1.0f, 0.0f }, { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f },
        { 2.0f, 1.0f } };
    for (auto [value, clamped] : clamps)
        EXPECT_FLOAT_EQ(GameUtils::clamp(value, 0.0f, 1.0f), clamped) << value;
    EXPECT_EQ(GameUtils::getMessageCode(401), "");
}

TEST(WBXAppManagerTest, OneInstanceStartingBeforeAnySceneWasEntered)
{
    EXPECT_EQ(WBXAppManager {}.currentScene, SCENE_START);
    // Pins the number itself, so inserting a scene ahead of it in the enumeration is noticed.
    EXPECT_EQ(SCENE_START, 16);
    EXPECT_EQ(WBXAppManager::sharedInstance(), WBXAppManager::sharedInstance());
}

} // namespace
