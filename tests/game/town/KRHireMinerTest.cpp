/*
 * Exercises the hire board through recorded HTTP requests, canned replies and taps on its buttons.
 * The fixture registers picture sizes, open() puts a board with a recording opener into the
 * running scene, and hire() scrolls to a card and presses it. When signed in, opening the board
 * sends a miners request and keeps the board busy, so a test that hires answers request 0 first.
 * Clearing the recorded requests restarts the count, which makes the next request number 0 again.
 */
#include "TownFixture.h"

#include "game/town/KRHireMiner.h"
#include "game/town/KRHireMinerCell.h"
#include "game/town/KRHireMinerDelegate.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/PopupResult.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <functional>
#include <limits>

namespace {

// The opener: every result, and what the board looked like at each call.
class Opener : public KRHireMinerDelegate {
public:
    void hireMinerButtonCallback(int result) override
    {
        // The result is stored before the hook runs, so a hook that reads results already finds
        // the current call in it.
        results.push_back(result);
        // Calling an empty std::function throws, so tests that set no hook depend on this check.
        if (onCall)
            onCall(result);
    }
    std::vector<int> results;
    std::function<void(int)> onCall;
};

// Five elements give three records. "Nobody" is no catalogue name and Brisko has no blocksPerHour,
// so both drop out, leaving Gorvin at 0, Pellam at 1 and Yarlin at 2. Of the two hires, p-1 marks
// Pellam and zzz matches no record.
const char* const kThreeMiners = R"({"statusCode":200,"miners":[
    {"name":"GORVIN","_id":"g-1","price":1999.9,"hoursToUse":12,"blocksPerHour":20.5},
    {"name":"Nobody","_id":"n-1","price":10,"hoursToUse":1,"blocksPerHour":1},
    {"name":"pellam","_id":"p-1","price":3000,"hoursToUse":8,"blocksPerHour":17.5},
    {"name":"Brisko","_id":"b-1","price":2500,"hoursToUse":6},
    {"name":"yarlin","_id":"y-1","price":4000,"hoursToUse":10,"blocksPerHour":30}],
  "hiredMiners":[{"minerId":"p-1"},{"minerId":"zzz"}]})";

class KRHireMinerTest : public towntest::TownFixture {
protected:
    KRHireMinerTest()
    {
        // The positions and sizes expected below are computed from these pictures, so a new size
        // here changes the tests' numbers. The board's height of 700, for instance, gives buttons
        // 70 high and cards 525 high.
        registerSizes({ { "PlainBg.jpg", { towntest::kWinWidth, towntest::kWinHeight } },
                        { "BoardPopUp.png", { 1000, 700 } }, { "Previous.png", { 100, 100 } },
                        { "Next.png", { 100, 100 } }, { "Close.png", { 80, 80 } }, { "Hire_Button.png", { 200, 80 } },
                        { "T&CText_Underline.png", { 400, 10 } } });
        // All papers share one size, so a card's width does not depend on which paper it shows.
        for (int i = 0; i < KRHireMinerCell::kPapers; ++i)
            eng::ImageSizeRegistry::getInstance().registerSize(KRHireMinerCell::paperImage(i), { 600, 400 });
        run(eng::Scene::create());
    }

    KRHireMiner* open(const std::string& token)
    {
        // The token has to be in place before the board opens, because it decides whether the
        // board asks the server for miners. The opener is attached before the board joins the
        // scene, so it is there for any result.
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(token);
        board = KRHireMiner::showShopPopup();
        board->setHireMinerDelegate(&opener);
        running()->addChild(board, Z_POPUP);
        director().advance(1.0f, towntest::kFrame);
        return board;
    }
    KRHireMinerCell* card(int index) const
    {
        // Cards are tagged with their index in the miner list. An index without a card gives null
        // here instead of a bad cast.
        return dynamic_cast<KRHireMinerCell*>(board->scroll()->getChildByTag(index));
    }
    static eng::Button* hireButton(KRHireMinerCell* cell)
    {
        return find<eng::Button>(cell, KRHireMinerCell::TAG_HIRE);
    }
    // Brings the card into view, then presses its Hire button.
    void hire(int index)
    {
        // Cards are spread evenly from 0 to 100 percent: card 2 of 5 sits at 100 * 2 / 4 = 50. A
        // single card would make the divisor 0, so the position is then simply 0.
        board->scroll()->jumpToPercentHorizontal(
            board->miners().size() > 1 ? 100.0f * index / (board->miners().size() - 1) : 0);
        frames(1);
        tap(hireButton(card(index)));
    }
    static bool stamped(KRHireMinerCell* cell)
    {
        // The stamp is a label inside the miner picture, so the search starts there and not at the
        // card. A card without that picture counts as not stamped.
        eng::Node* picture = find(cell, KRHireMinerCell::TAG_MINER);
        return picture && showsText(picture, KRHireMinerCell::kHiredText);
    }

    Opener opener;
    // Does not own the board; the scene does. A test that closes the board and still reads it must
    // hold a reference of its own.
    KRHireMiner* board { nullptr };
};

TEST_F(KRHireMinerTest, SignedOutItShowsTheCatalogueAndHiresNothing)
{
    open("");
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(isBusy(board));
    const char* names[] { "Gorvin", "Pellam", "Brisko", "Tumlow", "Yarlin" };
    ASSERT_EQ(board->scroll()->getChildrenCount(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        KRHireMinerCell* cell = card(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(showsText(cell, std::string("Name : ") + names[i]));
        EXPECT_TRUE(showsText(cell, "Shift : 8 Hours"));
        EXPECT_TRUE(showsText(cell, "Price : $2500"));
        // Cards lie side by side, one view width apart, which is what lets paging show exactly one
        // at a time.
        EXPECT_EQ(cell->getPositionX(), i * board->scroll()->getContentSize().width);
    }
    // Pressing Hire while signed out still records the selection; it just stops short of the
    // server.
    hire(2);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_EQ(board->selectedIndex(), 2);
}

TEST_F(KRHireMinerTest, TheBoardAndItsButtonsAreLaidOutOnTheBoardPicture)
{
    open("");
    eng::Node* picture = board->getChildByTag(KRHireMiner::TAG_BOARD);
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getBoundingBox().size.height, 0.8f * towntest::kWinHeight);
    EXPECT_EQ(picture->getPosition(), eng::Vec2(0.5f * towntest::kWinWidth, 0.48f * towntest::kWinHeight));
    // These positions are in the picture's own coordinates, before it is scaled to the window: 900
    // is 0.9 of its width of 1000, and 665 is 0.95 of its height of 700.
    const std::tuple<int, eng::Vec2> buttons[] {
        { KRHireMiner::TAG_PREVIOUS, { 200, 280 } }, { KRHireMiner::TAG_NEXT, { 800, 280 } },
        { TAG_POPUP_CANCEL, { 900, 665 } },
    };
    for (const auto& [tag, at] : buttons) {
        eng::Node* button = picture->getChildByTag(tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_EQ(button->getPosition(), at);
        EXPECT_FLOAT_EQ(button->getBoundingBox().size.height, 70);
    }
    // One card shows at a time: 0.75 of the board's height.
    EXPECT_EQ(board->scroll()->getContentSize(), eng::Size(600 * 525.0f / 400, 525));
    // A 600 x 400 paper scaled to a height of 525 is 787.5 wide, so five cards need an inner width
    // of 3937.5.
    EXPECT_EQ(board->scroll()->getInnerContainerSize().width, 5 * board->scroll()->getContentSize().width);
    EXPECT_EQ(board->getChildByTag(KRHireMiner::TAG_BLOCKER_BUTTON)->getOpacity(), 0);
}

TEST_F(KRHireMinerTest, CardsReuseTheFivePapers)
{
    // The index wraps around after five papers: 5 gives page 0 again and 7 gives page 2.
    const std::pair<int, const char*> papers[] {
        { 0, "Hire_Paper_Details_page0.png" }, { 4, "Hire_Paper_Details_page4.png" },
        { 5, "Hire_Paper_Details_page0.png" }, { 7, "Hire_Paper_Details_page2.png" },
    };
    for (const auto& [index, image] : papers)
        EXPECT_EQ(KRHireMinerCell::paperImage(index), image) << index;
}

TEST_F(KRHireMinerTest, TheEighthCardOfALongListShowsTheThirdPaper)
{
    open(towntest::kSignedIn);
    std::string reply = R"({"statusCode":200,"miners":[)";
    for (int i = 0; i < 8; ++i)
        reply += R"({"name":"tumlow","_id":"t)" + std::to_string(i) +
                 R"(","price":2500,"hoursToUse":8,"blocksPerHour":17.5},)";
    // Each element was written with a trailing comma. Overwriting the last comma with the bracket
    // closes the array and keeps the JSON valid.
    reply.back() = ']';
    reply += "}";
    answer(0, reply);
    ASSERT_EQ(board->scroll()->getChildrenCount(), 8u);
    auto* paper = dynamic_cast<BaseSprite*>(find(card(7), KRHireMinerCell::TAG_PAPER));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->getFileName(), "Hire_Paper_Details_page2.png");
    // boardIndex follows the place in the list and does not wrap as the paper number does.
    EXPECT_EQ(board->miners().at(7)->boardIndex, 7);
}

TEST_F(KRHireMinerTest, PagingStepsByCardAndStopsAtTheEnds)
{
    struct Case {
        float percent;
        std::size_t cards;
        bool next;
        std::optional<float> target;
    };
    // The step is 100 / (cards - 1), so 25 for five cards and 50 for three. Going back from 30
    // lands on 25, but 25.5 is close enough to count as standing on that card, so it goes to 0.
    // Back from 0 gives -25, while forward from 100 gives no target. One card or none leaves no
    // step to divide by, hence no target either.
    const Case cases[] {
        { 30, 5, false, 25 }, { 25.5f, 5, false, 0 }, { 25, 5, false, 0 }, { 0, 5, false, -25 },
        { 0, 5, true, 25 },   { 75, 5, true, 100 },   { 100, 5, true, std::nullopt }, { 0, 3, true, 50 },
        { 50, 3, false, 0 },  { 0, 1, true, std::nullopt }, { 0, 1, false, std::nullopt },
        { 0, 0, true, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + " of " + std::to_string(c.cards));
        EXPECT_EQ(KRHireMiner::pageTarget(c.percent, c.cards, c.next), c.target);
    }

    open("");
    eng::ScrollView* scroll = board->scroll();
    // The first row of the table again, this time through the button.
    scroll->jumpToPercentHorizontal(30);
    tap(board->getChildByTag(KRHireMiner::TAG_BOARD)->getChildByTag(KRHireMiner::TAG_PREVIOUS));
    EXPECT_EQ(plays(SOUND_POPUP_SWIPE), 1);
    // The scroll is animated, so the percentage is read only after it has had time to arrive.
    director().advance(0.6f, towntest::kFrame);
    EXPECT_FLOAT_EQ(scroll->getScrolledPercentHorizontal(), 25);
    // There is no target past the last card, so the press must leave the scroll where it is.
    scroll->jumpToPercentHorizontal(100);
    tap(board->getChildByTag(KRHireMiner::TAG_BOARD)->getChildByTag(KRHireMiner::TAG_NEXT));
    director().advance(0.6f, towntest::kFrame);
    EXPECT_FLOAT_EQ(scroll->getScrolledPercentHorizontal(), 100);
}

TEST_F(KRHireMinerTest, TheMinersReplyRebuildsTheCardsAndStampsTheHired)
{
    open(towntest::kSignedIn);
    ASSERT_EQ(sent(), std::vector<std::string> { "GET /v1/miners" });
    EXPECT_TRUE(isBusy(board));
    answer(0, kThreeMiners);
    EXPECT_FALSE(isBusy(board));

    // The unknown name and the element without a rate are left out.
    ASSERT_EQ(board->miners().size(), 3u);
    const MinerData* gorvin = board->miners().at(0);
    EXPECT_EQ(gorvin->name, "Gorvin");
    // Names are matched without regard to case. The record shows the catalogue's spelling and
    // keeps the server's beside it.
    EXPECT_EQ(gorvin->serverName, "GORVIN");
    EXPECT_EQ(gorvin->serverId, "g-1");
    // The fraction is cut off, not rounded: 1999.9 becomes 1999.
    EXPECT_EQ(gorvin->hirePrice, 1999);
    EXPECT_EQ(gorvin->hoursToUse, 12);
    EXPECT_FLOAT_EQ(gorvin->blocksPerHour, 20.5f);
    EXPECT_EQ(board->miners().at(2)->name, "Yarlin");
    EXPECT_EQ(board->scroll()->getChildrenCount(), 3u);
    EXPECT_FLOAT_EQ(board->scroll()->getInnerContainerSize().width, 3 * board->scroll()->getContentSize().width);
    EXPECT_TRUE(showsText(card(0), "Shift : 12 Hours"));
    EXPECT_TRUE(showsText(card(0), "Price : $1999"));

    // The hire list is matched by server id, and the card follows its record: Hire is disabled and
    // the miner is stamped.
    EXPECT_TRUE(board->miners().at(1)->isHired);
    EXPECT_FALSE(hireButton(card(1))->isEnabled());
    // The one picture, dimmed.
    EXPECT_EQ(hireButton(card(1))->getOpacity(), 150);
    EXPECT_TRUE(stamped(card(1)));
    EXPECT_TRUE(hireButton(card(0))->isEnabled());
    EXPECT_EQ(hireButton(card(0))->getOpacity(), 255);
    EXPECT_FALSE(stamped(card(0)));
}

TEST_F(KRHireMinerTest, AMinersReplyWithoutMinersKeepsTheCatalogueAndMarksNothing)
{
    open(towntest::kSignedIn);
    // Catalogue records have no server id, so g-1 finds nothing, and an entry without an id must
    // not match a record without one.
    answer(0, R"({"statusCode":200,"hiredMiners":[{"minerId":"g-1"},{"minerId":""}]})");
    ASSERT_EQ(board->miners().size(), 5u);
    for (const MinerData* miner : board->miners())
        EXPECT_FALSE(miner->isHired) << miner->name;
    EXPECT_EQ(board->scroll()->getChildrenCount(), 5u);
}

TEST_F(KRHireMinerTest, HireSendsTheEscapedIdThenTellsTheOpenerAndStampsTheCard)
{
    open(towntest::kSignedIn);
    // Parsed, the first id is g"1. The request body has to escape that quote again, or the string
    // would end early and the JSON would break.
    answer(0, R"({"statusCode":200,"miners":[
        {"name":"gorvin","_id":"g\"1","price":2500,"hoursToUse":8,"blocksPerHour":17.5},
        {"name":"tumlow","_id":"t-1","price":2500,"hoursToUse":8,"blocksPerHour":17.5}]})");
    // Drops the answered miners request, so the hire is request 0 below.
    http->clear();
    hire(0);
    ASSERT_EQ(sent(), std::vector<std::string> { "POST /v1/hire-miner" });
    EXPECT_EQ(http->requests()[0].getBody(), R"({"minerId": "g\"1"})");
    EXPECT_TRUE(isBusy(board));
    EXPECT_EQ(board->selectedIndex(), 0);

    // The opener hears of the hire once the balances are stored, before the stamp drops.
    opener.onCall = [this](int) {
        EXPECT_FLOAT_EQ(KRGameState::getCoins(), 150.5f);
        EXPECT_FLOAT_EQ(KRGameState::getGlinter(), 2.25f);
        EXPECT_TRUE(hireButton(card(0))->isEnabled());
    };
    answer(0, R"({"statusCode":200,"coins":150.5,"glinters":2.25})");
    EXPECT_EQ(opener.results, std::vector<int> { POPUP_RESULT_UPDATED });
    EXPECT_FALSE(hireButton(card(0))->isEnabled());
    // The hire reply changes the card but not the record, whose isHired is still false.
    EXPECT_FALSE(board->miners().at(0)->isHired);

    // The stamp starts behind the miner at its middle, rises in front of it and lands on its feet.
    eng::Node* picture = find(card(0), KRHireMinerCell::TAG_MINER);
    eng::Label* stamp = nullptr;
    // The stamp is found by type among the picture's direct children; the loop keeps the last
    // label it meets.
    for (eng::Node* child : picture->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child))
            stamp = label;
    ASSERT_NE(stamp, nullptr);
    const eng::Size size = picture->getContentSize();
    EXPECT_EQ(stamp->getLocalZOrder(), -1);
    EXPECT_EQ(stamp->getPosition(), eng::Vec2(0.5f * size.width, 0.5f * size.height));
    EXPECT_EQ(stamp->getOutlineSize(), 5);
    director().advance(0.3f, towntest::kFrame);
    EXPECT_EQ(stamp->getLocalZOrder(), 1);
    director().advance(1.1f, towntest::kFrame);
    EXPECT_EQ(stamp->getPosition(), eng::Vec2(0.5f * size.width, 0));

    // A disabled Hire sends nothing.
    http->clear();
    tap(hireButton(card(0)));
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(KRHireMinerTest, AFailedHireShowsTheMessageAndChangesNothing)
{
    open(towntest::kSignedIn);
    answer(0, R"({"statusCode":400,"msg":"No miners today"})");
    EXPECT_EQ(board->miners().size(), 5u);
    ASSERT_NE(board->getChildByTag(POPUP_MESSAGE), nullptr);
    // Dismissing this message and checking that it is gone proves that the message found further
    // down, under the same tag, belongs to the failed hire.
    tap(find(board->getChildByTag(POPUP_MESSAGE), TAG_POPUP_OK));
    EXPECT_EQ(board->getChildByTag(POPUP_MESSAGE), nullptr);

    // A catalogue record has no server id yet.
    http->clear();
    hire(3);
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].getBody(), R"({"minerId": ""})");
    // A known balance makes it visible if a failed reply were to write coins.
    KRGameState::setCoins(10);
    answer(0, R"({"statusCode":400,"msg":"Not enough coins"})");
    EXPECT_TRUE(showsText(board->getChildByTag(POPUP_MESSAGE), "Not enough coins"));
    EXPECT_TRUE(hireButton(card(3))->isEnabled());
    EXPECT_EQ(board->selectedIndex(), 3);
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 10);
    EXPECT_TRUE(opener.results.empty());
}

TEST_F(KRHireMinerTest, StrayIndicesAndRepliesChangeNothing)
{
    open(towntest::kSignedIn);
    answer(0, R"({"statusCode":200})");
    http->clear();
    ASSERT_EQ(board->miners().size(), 5u);
    {
        eng::LogCapture log;
        // 5 is the first index past the end, and the two limits check that the range test copes
        // with extreme values. Each call logs one line.
        for (int index : { 5, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
            board->priceButtonCallback(index, nullptr);
        ASSERT_EQ(log.lines().size(), 4u);
        EXPECT_EQ(log.lines().front().text, "The hire board has no miner at 5 of 5");
    }
    EXPECT_TRUE(http->requests().empty());
    // A rejected index must not become the selection; -1 means no card has been chosen yet.
    EXPECT_EQ(board->selectedIndex(), -1);

    // The hire of the fifth card comes back after the list shrank to one card.
    hire(4);
    ASSERT_EQ(http->requests().size(), 1u);
    // Miners replies are handed to the board directly, because the pending request is the hire.
    // The empty one changes nothing; the next cuts five cards to one while the hire of card 4 is
    // still on its way.
    board->serverResponseCompletedWithData(REQ_GET_MINERS, picojson::value(picojson::object {}).get<picojson::object>());
    picojson::value miners;
    picojson::parse(miners, R"({"miners":[{"name":"gorvin","_id":"g","price":1,"hoursToUse":1,"blocksPerHour":1}]})");
    board->serverResponseCompletedWithData(REQ_GET_MINERS, miners.get<picojson::object>());
    ASSERT_EQ(board->scroll()->getChildrenCount(), 1u);
    // A press on a card of the longer list names no miner now.
    board->priceButtonCallback(4, nullptr);
    ASSERT_EQ(http->requests().size(), 1u);
    // The opener still hears of the hire, but index 4 has no card left to stamp, and card 0 must
    // not be stamped in its place.
    answer(0, R"({"statusCode":200,"coins":5})");
    EXPECT_EQ(opener.results, std::vector<int> { POPUP_RESULT_UPDATED });
    EXPECT_TRUE(hireButton(card(0))->isEnabled());
}

TEST_F(KRHireMinerTest, ADragAcrossHireScrollsWithoutHiring)
{
    open(towntest::kSignedIn);
    answer(0, R"({"statusCode":200})");
    http->clear();
    // Read before the drag, because the button moves along with the scroll.
    const eng::Vec2 at = centreOf(hireButton(card(0)));
    director().getTouchDispatcher().touchBegan(1, at);
    frames(1);
    // Moving 60 to the left has to turn the press into a scroll, so that the release no longer
    // counts as a press on Hire.
    director().getTouchDispatcher().touchMoved(1, at - eng::Vec2(60, 0));
    frames(1);
    director().getTouchDispatcher().touchEnded(1, at - eng::Vec2(60, 0));
    frames(1);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_GT(board->scroll()->getScrolledPercentHorizontal(), 0);
}

TEST_F(KRHireMinerTest, CloseTellsTheOpenerThenRemovesTheBoard)
{
    open(towntest::kSignedIn);
    // Closing takes the board out of the scene, which may drop the last reference. This one keeps
    // it alive for the checks that follow.
    eng::RefPtr<KRHireMiner> kept(board);
    // The busy overlay takes every touch until the miners reply.
    tap(board->getChildByTag(KRHireMiner::TAG_BOARD)->getChildByTag(TAG_POPUP_CANCEL));
    EXPECT_TRUE(opener.results.empty());
    answer(0, kThreeMiners);
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), board);
    // The opener must be told while the board is still in the scene.
    opener.onCall = [this](int) { EXPECT_NE(board->getParent(), nullptr); };
    tap(board->getChildByTag(KRHireMiner::TAG_BOARD)->getChildByTag(TAG_POPUP_CANCEL));
    EXPECT_EQ(opener.results, std::vector<int> { POPUP_RESULT_CLOSED });
    EXPECT_EQ(board->getParent(), nullptr);
    // The board stops being the server delegate when it goes, so a late reply is not sent to a
    // removed board.
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), nullptr);
    // Close was tapped twice, but the tap caught by the busy overlay made no sound.
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), 1);
}

} // namespace
