#include "engine/base/Log.h"
#include "engine/base/LogText.h"

#include <gtest/gtest.h>

namespace {

using eng::LogText;

TEST(LogTextTest, ControlCharactersAndBrokenUtf8BecomeVisibleEscapes)
{
    const std::pair<std::string, std::string> cases[] = {
        { "plain text, 100% \\ ok", "plain text, 100% \\ ok" },
        { "not json\nI/desktop: FORGED", "not json\\nI/desktop: FORGED" },
        { "\x1b]0;owned\x07", "\\x1b]0;owned\\x07" },
        { "a\r\tb\x7f", "a\\r\\tb\\x7f" },
        { std::string("nul\0in", 6), "nul\\x00in" },
        { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\x8e", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\x8e" },
        // C1 CSI written as UTF-8, a lone continuation byte, an overlong slash, a cut character.
        { "\xc2\x9b" "2J", "\\xc2\\x9b2J" },
        { "\x80x", "\\x80x" },
        { "\xc0\xaf", "\\xc0\\xaf" },
        { "\xe2\x82", "\\xe2\\x82" },
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(LogText::escaped(text), shown) << shown;
        EXPECT_EQ(LogText::needsEscaping(text), text != shown) << shown;
    }
}

TEST(LogTextTest, ALongTextIsCutToItsLimitWithItsLength)
{
    EXPECT_EQ(LogText::bounded("short", 10), "short");
    EXPECT_EQ(LogText::bounded("0123456789abc", 10), "0123456789... [13 bytes]");
    // Never inside an escape or a character.
    EXPECT_EQ(LogText::bounded("012345678\x1b" "abc", 10), "012345678... [13 bytes]");
    EXPECT_EQ(LogText::bounded("012345678\xc3\xa9z", 10), "012345678... [12 bytes]");

    const std::string huge(15 * 1024 * 1024, 'x');
    const std::string shown = LogText::bounded(huge);
    EXPECT_LT(shown.size(), LogText::kBodyLimit + 32);
    EXPECT_NE(shown.find("[15728640 bytes]"), std::string::npos);
}

TEST(LogTextTest, AnAddressLosesItsUserInformationAndNothingElse)
{
    const std::pair<const char*, const char*> cases[] = {
        { "http://user:secret@game.example:8080/v1/tiles", "http://game.example:8080/v1/tiles" },
        { "https://token@host/v1/a?x=1", "https://host/v1/a?x=1" },
        { "http://a:b@c@host/p", "http://host/p" },
        { "http://host/v1/leaderboard?email=a@b.co", "http://host/v1/leaderboard?email=a@b.co" },
        { "http://127.0.0.1:4000/v1/user/login", "http://127.0.0.1:4000/v1/user/login" },
        { "", "" },
    };
    for (const auto& [address, shown] : cases)
        EXPECT_EQ(LogText::withoutUserInfo(address), shown) << address;
}

TEST(LogTextTest, EveryLogLineIsEscaped)
{
    eng::LogCapture capture;
    eng::log("DATA RECEIVED: %s", "x\nI/desktop: FORGED \x1b]0;owned\x07");
    eng::platformLog(eng::LogLevel::Warn, "assets", "missing %s", "a\r.png");
    const std::string long1500(1500, 'y');
    eng::log("%s", long1500.c_str());
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0].text, "DATA RECEIVED: x\\nI/desktop: FORGED \\x1b]0;owned\\x07");
    EXPECT_EQ(capture.lines()[1].text, "missing a\\r.png");
    EXPECT_EQ(capture.lines()[2].text, long1500);
}

} // namespace
