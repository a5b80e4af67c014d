/*
 * Checks the README's close-button table against the tag constants compiled into the screens. A
 * small parser turns the table under a given header into a map from first cell to second cell. The
 * test then looks up each screen it knows in that map and compares the cell with the tag as text.
 * A changed tag, a reworded screen name or an added row therefore fails here until the README and
 * the list below agree again.
 */
#include "game/core/BaseLayer.h"
#include "game/core/KRPopUp.h"
#include "game/hud/KRToolBoxPopup.h"
#include "game/screens/KRCustomerSupport.h"
#include "game/screens/KRLeaderboard.h"
#include "game/screens/KRReferralProgram.h"
#include "game/screens/KRSettingsScreen.h"
#include "game/server/KRLoginPopUp.h"
#include "game/shop/KRBackPack.h"
#include "game/shop/KRShop.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

namespace {

// The rows of the README's table that starts with the header line: first cell -> second cell.
std::map<std::string, std::string> readmeTable(const std::string& header)
{
    std::istringstream readme(test::readFileBytes(std::string(KORVEL_TEST_SOURCE_DIR) + "/README.md"));
    std::map<std::string, std::string> rows;
    std::string line;
    bool inTable = false;
    // Both cells are trimmed by the single spaces in the pattern, so a row padded with more spaces
    // keeps them in its cells and no longer equals its expected text.
    const std::regex row(R"(^\| (.+?) \| (.+?) \|$)");
    while (std::getline(readme, line)) {
        if (line == header) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("| ---", 0) == 0)
            continue;
        std::smatch cells;
        // The first line that is not a row, such as a blank one, ends the table, so later tables
        // in the README are not mixed in.
        if (!std::regex_match(line, cells, row))
            break;
        // A first cell that comes twice keeps the second cell of its last row.
        rows[cells[1]] = cells[2];
    }
    return rows;
}

TEST(ReadmeTablesTest, TheCloseButtonsTableSaysTheTagsTheScreensGiveThem)
{
    const std::map<std::string, int> expected {
        { "shop (`KRShop`)", KRShop::TAG_CLOSE_BUTTON },
        { "backpack (`KRBackPack`)", KRBackPack::TAG_CLOSE_BUTTON },
        { "hire board (`KRHireMiner`)", TAG_POPUP_CANCEL },
        { "hired-miners map (`KRMap`)", TAG_POPUP_CANCEL },
        { "sign-in, sign-up and forgot-password popup (`KRLoginPopUp`)", TAG_LOGIN_CLOSE },
        { "information screens", TAG_CLOSE },
        { "collected items (`KRMinedItems`)", TAG_CLOSE },
        { "settings (`KRSettingsScreen`)", KRSettingsScreen::SETTINGS_CLOSE },
        { "customer support (`KRCustomerSupport`)", KRCustomerSupport::SUPPORT_CLOSE },
        { "leaderboard (`KRLeaderboard`)", KRLeaderboard::TAG_CLOSE_BUTTON },
        { "referral (`KRReferralProgram`)", KRReferralProgram::TAG_CLOSE_BUTTON },
        { "streak (`KRStreak`)", TAG_POPUP_OK },
        { "treasure map (`KRTreasureMapHunt`)", TAG_POPUP_OK },
        { "tool panel (`KRToolBoxPopup`)", KRToolBoxPopup::TAG_CROSS },
    };
    const std::map<std::string, std::string> table = readmeTable("| screen | close button |");
    // A header that was reworded gives an empty map; stopping here reports that once instead of as
    // a missing row.
    ASSERT_FALSE(table.empty()) << "no close-button table in the README";
    for (const auto& [screen, tag] : expected) {
        const auto row = table.find(screen);
        ASSERT_NE(row, table.end()) << "the README has no row for " << screen;
        EXPECT_EQ(row->second, "`tag:" + std::to_string(tag) + "`") << screen;
    }
    EXPECT_EQ(table.size(), expected.size()) << "a row the test does not know";
}

} // namespace
