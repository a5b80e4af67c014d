/*
 * Checks how values are put into hand-built JSON: the escaping of text and the formatting of
 * numbers. Escaped text is also parsed back, and number formatting is compared with printf and
 * then tried under a locale that writes a decimal comma. That last test changes process-wide
 * settings and has to put them back, even when it is skipped.
 */
#include "game/server/JsonText.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(JsonTextTest, EscapesWhatJsonRequiresAndKeepsTheRest)
{
    // The length 6 in the NUL case is needed because the text would otherwise end at the zero
    // byte. Non-ASCII letters and the slash stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        { "plain@mail.com", "plain@mail.com" },
        { "say \"hi\"", "say \\\"hi\\\"" },
        { "back\\slash", "back\\\\slash" },
        { "tab\tnew\nret\r", "tab\\tnew\\nret\\r" },
        { std::string("nul\0x\x1f", 6), "nul\\u0000x\\u001f" },
        { "\b\f", "\\b\\f" },
        { "Müller ✓ /", "Müller ✓ /" },
        { "\",\"admin\":true,\"x\":\"", "\\\",\\\"admin\\\":true,\\\"x\\\":\\\"" },
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(JsonText::escape(text), escaped);
        // What goes in comes back out unchanged, and nothing breaks out of the string.
        picojson::value parsed;
        ASSERT_EQ(picojson::parse(parsed, "{\"v\":\"" + JsonText::escape(text) + "\"}"), "") << escaped;
        EXPECT_EQ(parsed.get("v").get<std::string>(), text);
        EXPECT_EQ(parsed.get<picojson::object>().size(), 1u);
    }
}

TEST(JsonTextTest, FixedMatchesPrintfInTheCLocale)
{
    // The last value rounds to zero at six digits but keeps its sign, giving -0.000000.
    const double values[] = { 25.0, 0.0, -50.0, 12.7, 0.1234565, 1e12, -0.0000004 };
    for (double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%f", value);
        EXPECT_EQ(JsonText::fixed(value), expected);
    }
    EXPECT_EQ(JsonText::fixed(2.5, 2), "2.50");
    EXPECT_EQ(JsonText::fixed(7.0, 0), "7");
}

// Builds a locale whose decimal mark is a comma; empty when the system cannot.
std::string commaLocale(const test::TemporaryFolder& folder)
{
    const std::string command = "localedef -i de_DE -f UTF-8 " + folder.file("de_DE.UTF-8") + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return {};
    // Makes the C library look for locales in the temporary folder; the caller has to unset it.
    setenv("LOCPATH", folder.path().c_str(), 1);
    return "de_DE.UTF-8";
}

TEST(JsonTextTest, FixedIgnoresACommaDecimalLocale)
{
    test::TemporaryFolder folder;
    const std::string name = commaLocale(folder);
    // Copied at once, since a later setlocale call may overwrite the returned text.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (name.empty() || !std::setlocale(LC_NUMERIC, name.c_str())) {
        unsetenv("LOCPATH");
        GTEST_SKIP() << "no comma-decimal locale can be built here";
    }
    // Both results are made while the comma locale is in force, and the checks wait until it is
    // undone.
    char printed[32];
    std::snprintf(printed, sizeof printed, "%f", 25.0);
    const std::string underLocale = JsonText::fixed(25.0);
    std::setlocale(LC_NUMERIC, previous.c_str());
    unsetenv("LOCPATH");

    EXPECT_EQ(std::string(printed), "25,000000"); // the locale really is in force
    EXPECT_EQ(underLocale, "25.000000");
}

} // namespace
