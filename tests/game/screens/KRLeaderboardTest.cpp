/*
 * Feeds hand-written server replies to the leaderboard and compares its requests, heading, rows
 * and pop-ups with what they should cause. The fixture opens the board in its constructor, which
 * sends the first request, so a test body starts with one reply outstanding. Tests answer it, tap
 * a filter and answer again, because the board is busy and takes no taps in between. The players'
 * addresses in the replies decide which row counts as the player's own.
 */
#include "ScreensFixture.h"

#include "game/screens/KRLeaderboard.h"
#include "game/screens/KRUserCell.h"

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {

// Equal to the address of the second row in kThreeRows; that match is what turns Ada's row into
// "YOU".
const char* const kPlayerEmail = "ada@mine.example";

// Pastes its parts into the JSON unescaped, so the list must be a complete JSON value. The rank
// gets a fraction on purpose: 3 is sent as 3.7, and the tests expect 3, so the board has to cut it
// off and not round it.
std::string rankReply(int rank, const std::string& email, const std::string& list)
{
    return R"({"statusCode":200,"currentUserRankData":{"rank":)" + std::to_string(rank) + R"(.7,"name":"Ada","email":")" +
           email + R"("},"rankingLst":)" + list + "}";
}
// The last row has an empty address, which must not match a player whose own address is empty.
const std::string kThreeRows = R"([{"name":"Bo","email":"bo@mine.example"},)"
                               R"({"name":"Ada","email":"ada@mine.example"},)"
                               R"({"name":"Cy","email":""}])";

class KRLeaderboardTest : public screenstest::ScreensFixture {
protected:
    // Opening comes last in the set-up and already sends a request; a test that needs other
    // conditions at that moment has to open a board again.
    KRLeaderboardTest() { board = open(KRLeaderboard::createScreen()); }

    eng::Node* panel() const { return board->getChildByTag(KRLeaderboard::TAG_BOARD_PANEL); }
    std::string heading() const
    {
        auto* label = panel()->getChildByTag<eng::Label>(KRLeaderboard::TAG_HEADING);
        return label ? label->getString() : "<none>";
    }
    // Each shown row: its place, its name and whether it is green.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> shown;
        for (long i = 0; i < board->tableView->getNumberOfCells(); ++i) {
            // A cell can be null when the table does not show it. A placeholder then keeps the
            // list in step with the row numbers.
            eng::TableViewCell* cell = board->tableView->cellAtIndex(i);
            // The background's tag is the row's place, counted from one: index 0 has tag 1.
            auto* background = cell ? cell->getChildByTag<BaseSprite>(static_cast<int>(i) + 1) : nullptr;
            if (!background) {
                shown.push_back("<not shown>");
                continue;
            }
            std::vector<std::string> texts = shownTexts(background);
            // Green is judged by the picture's file name, not by a colour.
            const bool green = background->getFileName() == KRUserCell::kPlayerBackground;
            shown.push_back(testing::PrintToString(texts) + (green ? " green" : ""));
        }
        return shown;
    }

    KRLeaderboard* board { nullptr };
};

TEST_F(KRLeaderboardTest, TheFiltersSendOnlyWhenTheyChangeAndTheHeadingFollowsAtOnce)
{
    // Asserted, because the next lines index into the list.
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].getMethod(), eng::HttpMethod::Get);
    EXPECT_EQ(lastPath(), "/v1/leaderboard?type=1");
    EXPECT_EQ(heading(), "THIS MONTH");
    EXPECT_TRUE(isBusy(board));
    // Answered before the first tap, since the busy indicator would take it.
    answerLast(rankReply(3, kPlayerEmail, kThreeRows));

    // The board already shows this month, so the count stays at 1; the year makes it 2, the year
    // again adds nothing, and the month makes it 3.
    tap(board, KRLeaderboard::TAG_THIS_MONTH);
    EXPECT_EQ(http->requests().size(), 1u);
    tap(board, KRLeaderboard::TAG_THIS_YEAR);
    ASSERT_EQ(http->requests().size(), 2u);
    EXPECT_EQ(lastPath(), "/v1/leaderboard?type=2");
    EXPECT_EQ(heading(), "THIS YEAR");
    answerLast(rankReply(9, kPlayerEmail, kThreeRows));
    tap(board, KRLeaderboard::TAG_THIS_YEAR);
    tap(board, KRLeaderboard::TAG_THIS_MONTH);
    EXPECT_EQ(http->requests().size(), 3u);
    EXPECT_EQ(lastPath(), "/v1/leaderboard?type=1");
    EXPECT_EQ(heading(), "THIS MONTH");
}

// A token lost on the way (a 401 elsewhere) sends nothing, and the heading keeps
// naming the rows that are shown.
TEST_F(KRLeaderboardTest, AFilterThatSendsNothingKeepsTheHeadingOfTheRowsShown)
{
    answerLast(rankReply(3, kPlayerEmail, kThreeRows));
    // Emptied after the first reply, so the board has rows to keep when the next filter cannot be
    // sent.
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    tap(board, KRLeaderboard::TAG_THIS_YEAR);
    EXPECT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(heading(), "THIS MONTH");
    EXPECT_FALSE(isBusy(board));
    EXPECT_EQ(board->tableView->getNumberOfCells(), 3);
}

TEST_F(KRLeaderboardTest, TheRowsShowTheirPlacesAndYouOnlyForTheRealMatch)
{
    answerLast(rankReply(3, kPlayerEmail, kThreeRows));
    // The table is read one frame after the reply.
    frames(1);
    const std::vector<std::string> expected = {
        R"({ "1", "Bo" })",
        R"({ "2", "YOU" } green)",
        R"({ "3", "Cy" })",
    };
    EXPECT_EQ(rows(), expected);
    eng::Node* own = panel()->getChildByTag(KRLeaderboard::TAG_PLAYER_ROW);
    ASSERT_NE(own, nullptr);
    // The rank here is the one the server names for the player, 3, although Ada stands second in
    // the list.
    EXPECT_EQ(shownTexts(own), (std::vector<std::string> { "3", "YOU" }));
    EXPECT_EQ(board->playerInfo.rank, 3);
    EXPECT_EQ(board->playerInfo.marker, "0");

    // A player without an e-mail address is nobody's row, not even one without one.
    tap(board, KRLeaderboard::TAG_THIS_YEAR);
    // Now the player's address is empty and so is Cy's. Neither Cy nor Ada may turn into "YOU".
    answerLast(rankReply(5, "", kThreeRows));
    frames(1);
    const std::vector<std::string> nobody = { R"({ "1", "Bo" })", R"({ "2", "Ada" })", R"({ "3", "Cy" })" };
    EXPECT_EQ(rows(), nobody);
}

TEST_F(KRLeaderboardTest, EachReplyLeavesOnePlayerRowWithTheLatestRank)
{
    answerLast(rankReply(3, kPlayerEmail, kThreeRows));
    tap(board, KRLeaderboard::TAG_THIS_YEAR);
    answerLast(rankReply(11, kPlayerEmail, kThreeRows));
    // The second reply must replace the row from the first, not add another beside it.
    EXPECT_EQ(countChildren(panel(), KRLeaderboard::TAG_PLAYER_ROW), 1);
    EXPECT_EQ(shownTexts(panel()->getChildByTag(KRLeaderboard::TAG_PLAYER_ROW)),
              (std::vector<std::string> { "11", "YOU" }));
}

// The cases run in order on one board and build on each other: the first leaves two rows, Di and
// Fay, and the later ones must keep those two. The rank stays at 3 from the good reply throughout.
TEST_F(KRLeaderboardTest, MalformedOrMissingPartsLeaveWhatWasShown)
{
    answerLast(rankReply(3, kPlayerEmail, kThreeRows));
    struct Case {
        const char* reply;
        std::size_t rows;
    };
    const Case cases[] = {
        // Rows that are not objects or lack a text name or e-mail are skipped.
        { R"({"statusCode":200,"rankingLst":[{"name":"Di","email":"di@x"},5,{"name":3,"email":"e"},{"name":"Ed"},)"
          R"({"name":"Fay","email":"fay@x"}]})",
          2 },
        { R"({"statusCode":200,"rankingLst":[]})", 2 },
        { R"({"statusCode":200,"rankingLst":"none","currentUserRankData":[1]})", 2 },
        { R"({"statusCode":200,"currentUserRankData":{"rank":"1","name":"Ada","email":"ada@mine.example"}})", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Switches to whichever filter is not shown, as only a change sends a request that the
        // next line can answer.
        tap(board, heading() == "THIS MONTH" ? KRLeaderboard::TAG_THIS_YEAR : KRLeaderboard::TAG_THIS_MONTH);
        answerLast(c.reply);
        EXPECT_EQ(board->tableView->getNumberOfCells(), static_cast<long>(c.rows));
        EXPECT_EQ(board->playerInfo.rank, 3);
        EXPECT_EQ(countChildren(panel(), KRLeaderboard::TAG_PLAYER_ROW), 1);
    }
}

TEST_F(KRLeaderboardTest, DismissingAFailureClosesTheBoardAndShowsThePausePanel)
{
    answerLast(R"({"statusCode":500,"msg":"Leaderboard is resting"})");
    EXPECT_FALSE(isBusy(board));
    KRPopUp* message = popUp(board, POPUP_MESSAGE);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(showsText(message, "Leaderboard is resting"));
    // The pause panel stays hidden while the message is open; it appears once the message is
    // dismissed.
    EXPECT_FALSE(pausePanel->isVisible());
    tap(message, TAG_POPUP_OK);
    frames(1);
    EXPECT_FALSE(isOpen(board));
    EXPECT_TRUE(pausePanel->isVisible());
}

TEST_F(KRLeaderboardTest, CloseShowsThePausePanelAndLeavesTheServerClient)
{
    MineDataManager::getInstance()->isPopUpOpen = true;
    // The board receives the server's replies while it is open. After closing, this must be null,
    // or the listener would keep pointing at a board that has gone.
    EXPECT_EQ(listener->getKRServerDelegate(), board);
    // The busy indicator takes every touch until the reply.
    tap(board, KRLeaderboard::TAG_CLOSE_BUTTON);
    EXPECT_TRUE(isOpen(board));
    answerLast(rankReply(3, kPlayerEmail, kThreeRows));
    tap(board, KRLeaderboard::TAG_CLOSE_BUTTON);
    frames(1);
    EXPECT_FALSE(isOpen(board));
    EXPECT_TRUE(pausePanel->isVisible());
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    EXPECT_EQ(listener->getKRServerDelegate(), nullptr);
}

TEST_F(KRLeaderboardTest, NothingIsAskedWithoutASignedInPlayer)
{
    // The constructor's board has already sent its request. It is removed and the record emptied,
    // so what is counted below comes from the second board alone.
    board->removeFromParent();
    http->clear();
    // Has to precede the opening, which is when the board would ask.
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    board = open(KRLeaderboard::createScreen());
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(isBusy(board));
}

} // namespace
