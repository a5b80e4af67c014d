/*
 * Follows the streak popup from its opening request through the server's reply to its closing by
 * the cross. openPopup() puts it on the scene with the scene layer as delegate, the test then
 * answers the pending request, and ticks() turns the day boxes into a short string to compare. The
 * boxes come into being with a reply that holds a usable day, so until then ticks() reports that
 * there are none. The walking miner runs on time alone and is tested without a reply, and the last
 * test checks that replies find their sender when requests overlap.
 */
#include "HudPopupFixture.h"

#include "game/hud/KRStreak.h"

#include "game/server/ServerRequest.h"

#include "game/core/KRGameState.h"

#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {

using hudtest::HudPopupFixture;

class KRStreakTest : public HudPopupFixture {
protected:
    // Each call replaces the stored pointer, so loops remove the old popup before they open the
    // next.
    KRStreak* openPopup()
    {
        popup = open(KRStreak::create());
        popup->setStreakDelegate(sceneLayer);
        return popup;
    }
    // The panel is the one child besides the blocker (and the busy overlay).
    eng::Node* panel() const
    {
        for (eng::Node* child : popup->getChildren())
            if (child->getTag() == 0 && dynamic_cast<eng::Sprite*>(child))
                return child;
        return nullptr;
    }
    eng::Button* dayBox(int day) const
    {
        // Boxes are found by name, with days counted from 1. The result is null until they are
        // built.
        return panel()->getChildByName<eng::Button>(KRStreak::kDayBoxPrefix + std::to_string(day));
    }
    // Which boxes are enabled and ticked, day 1 first.
    std::string ticks() const
    {
        std::string shown;
        for (int day = 1; day <= KRStreak::kDays; ++day) {
            eng::Button* box = dayBox(day);
            // One missing box is enough for this answer, so a half-built row is not mistaken for a
            // short streak.
            if (!box)
                return "no boxes";
            const bool ticked = box->getChildByTag(8) && box->getChildByTag(8)->isVisible();
            const bool drawnOn = imageOf(box->getDisplayedTexture()) == "Box.png";
            // Three signs have to agree: enabled, tick visible and the lit picture give x, none of
            // them gives a dot, and a mixture gives a question mark. A streak of 3 therefore reads
            // xxx...., and a box that is ticked but disabled fails the comparison.
            shown += box->isEnabled() && ticked && drawnOn ? 'x' : (!box->isEnabled() && !ticked && !drawnOn ? '.' : '?');
        }
        return shown;
    }
    // The walking miner is the panel's one plain sprite with tag 8 at its bottom; the badge its one button with it.
    eng::Sprite* miner() const
    {
        for (eng::Node* child : panel()->getChildren())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child); sprite && sprite->getTag() == 8 &&
                sprite->getPositionY() < 0.5f * panel()->getContentSize().height)
                return sprite;
        return nullptr;
    }
    eng::Button* badge() const
    {
        for (eng::Node* child : panel()->getChildren())
            if (auto* button = dynamic_cast<eng::Button*>(child); button && button->getTag() == 8)
                return button;
        return nullptr;
    }

    KRStreak* popup { nullptr };
};

TEST_F(KRStreakTest, OpeningAsksForTheGameDataWhileSignedInOnly)
{
    openPopup();
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].getMethod(), eng::HttpMethod::Get);
    EXPECT_EQ(lastUrl(), servertest::kServerUrl + "/v1/game-data?tileItems=true&allItems=true&props=true");
    EXPECT_TRUE(isBusy(popup));
    // The request is still open here, and the boxes wait for its reply.
    EXPECT_EQ(ticks(), "no boxes");
    popup->removeFromParent();

    // Signed out: no request, and so no busy overlay that nothing would take down.
    http->clear();
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    openPopup();
    // The list was emptied after the first opening, so this speaks for the signed-out opening
    // alone.
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(isBusy(popup));
    tap(panel(), TAG_POPUP_OK);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(KRStreakTest, TheStreakDayTicksThatManyBoxesAndIsStored)
{
    // The day is kept as text so that it reaches the JSON exactly as written, such as 2.9, which
    // is cut to 2. A day of 12 is stored whole while the ticks stop at the seventh box.
    const struct {
        const char* day;
        int stored;
        const char* ticks;
    } cases[] = {
        { "0", 0, "......." }, { "3", 3, "xxx...." }, { "7", 7, "xxxxxxx" },
        { "12", 12, "xxxxxxx" }, { "2.9", 2, "xx....." },
        // A day below zero from the server is stored as 0.
        { "-4", 0, "......." }, { "-2147483648", 0, "......." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        openPopup();
        // The text goes in without quotes, so the server value is a number; a quoted one is
        // refused, as the next test shows.
        answerLast(std::string(R"({"statusCode":200,"data":{"streakDay":)") + c.day + "}}");
        EXPECT_FALSE(isBusy(popup));
        EXPECT_EQ(KRGameState::getStreakDay(), c.stored);
        EXPECT_EQ(ticks(), c.ticks);
        EXPECT_EQ(shownTexts(dayBox(1)), (std::vector<std::string> { "1" }));
        popup->removeFromParent();
    }
}

TEST_F(KRStreakTest, AReplyWithoutTheStreakDayBuildsNoBoxesAndKeepsTheStoredDay)
{
    // In turn: no data at all, data without the day, the day as a string, and data that is an
    // array instead of an object.
    const char* const replies[] = {
        R"({"statusCode":200})",
        R"({"statusCode":200,"data":{}})",
        R"({"statusCode":200,"data":{"streakDay":"5"}})",
        R"({"statusCode":200,"data":[1,2]})",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        // Set anew in each round to a value that differs from both 0 and the 5 in the third reply,
        // so either one being stored would show.
        KRGameState::setStreakDay(4);
        openPopup();
        answerLast(reply);
        // The reply is unusable but still ends the wait; otherwise the overlay would stay up.
        EXPECT_FALSE(isBusy(popup));
        EXPECT_EQ(KRGameState::getStreakDay(), 4);
        EXPECT_EQ(ticks(), "no boxes");
        popup->removeFromParent();
    }
}

TEST_F(KRStreakTest, AFailureShowsTheMessageAndTheCrossStillCloses)
{
    KRGameState::setStreakDay(6);
    openPopup();
    // The failure is told by the status code in the body, and the text shown to the player comes
    // from its msg field.
    answerLast(R"({"statusCode":500,"msg":"Server busy"})");
    EXPECT_FALSE(isBusy(popup));
    ASSERT_NE(messageOn(popup), nullptr);
    EXPECT_TRUE(showsText(messageOn(popup), "Server busy"));
    EXPECT_EQ(KRGameState::getStreakDay(), 6);
    EXPECT_EQ(ticks(), "no boxes");
    dismissMessage(popup);
    EXPECT_EQ(messageOn(popup), nullptr);

    tap(panel(), TAG_POPUP_OK);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(popUpOpen());
    // Closing through the cross tells the delegate nothing.
    EXPECT_TRUE(sceneLayer->calls.empty());
}

TEST_F(KRStreakTest, OnlyTheCrossClearsTheBlockAndClosesThePopup)
{
    openPopup();
    answerLast(R"({"statusCode":200,"data":{"streakDay":3}})");
    // The badge only clicks; the day boxes do nothing at all.
    const int clicks = plays(SOUND_BUTTON_CLICK);
    tap(badge());
    tap(dayBox(1));
    // Counted from the number before the taps, since earlier steps may have played the sound too.
    // Two taps add one click, the badge's.
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), clicks + 1);
    EXPECT_TRUE(popUpOpen());
    EXPECT_EQ(popup->getParent(), sceneLayer->ui);

    press(panel()->getChildByTag(TAG_POPUP_OK));
    // Pressing is not enough: the block goes and the popup closes on release, unlike the pause
    // screen's buttons, which clear the flag in each touch phase.
    EXPECT_TRUE(popUpOpen());
    release(panel()->getChildByTag(TAG_POPUP_OK));
    EXPECT_FALSE(popUpOpen());
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(KRStreakTest, TheMinerWalksTenUnitsEveryTwentiethOfASecondAndTurnsAtTheEnds)
{
    // Added by hand and not through openPopup(), so that the start position can be read before the
    // test lets any time pass.
    popup = keep(KRStreak::create());
    sceneLayer->ui->addChild(popup, 500);
    eng::Sprite* walker = miner();
    ASSERT_NE(walker, nullptr);
    const float width = panel()->getContentSize().width;
    EXPECT_FLOAT_EQ(walker->getPositionX(), 0.1f * width);
    EXPECT_FALSE(walker->isFlippedX());

    float highest = walker->getPositionX();
    float lowest = walker->getPositionX();
    bool turnedBack = false;
    // 200 steps of 10 units make 2000 units. The way there and back takes about 1.6 panel widths
    // plus a few steps, so a much wider panel would need more rounds.
    for (int step = 0; step < 200; ++step) {
        const float before = walker->getPositionX();
        // One interval of time per round gives one step of the walk, so each move can be checked
        // by itself.
        director().advance(KRStreak::kWalkInterval, KRStreak::kWalkInterval);
        const float moved = walker->getPositionX() - before;
        ASSERT_FLOAT_EQ(std::abs(moved), 10.0f) << step;
        // Flipped exactly while walking left.
        ASSERT_EQ(walker->isFlippedX(), moved < 0) << step;
        highest = std::max(highest, before);
        // The left end is watched only after the right one was passed. From then on a move to the
        // right can come only from the second turn.
        if (highest > 0.9f * width) {
            lowest = std::min(lowest, before);
            turnedBack = turnedBack || moved > 0;
        }
    }
    // It turns on the first step that finds it beyond 0.9 of the width, and again below 0.1.
    EXPECT_FLOAT_EQ(highest, 0.9f * width + 10);
    // Both extremes lie a full step past their limit. The miner lands exactly on the limit, which
    // is not yet beyond it, so it takes one more step of 10 before it turns.
    EXPECT_FLOAT_EQ(lowest, 0.1f * width - 10);
    EXPECT_TRUE(turnedBack);
}

TEST_F(KRStreakTest, ItsReplyReachesItAfterTheSceneBelowHasSentItsOwnRequest)
{
    openPopup();
    // The mine's health sync goes out under the popup and takes the delegate.
    servertest::RecordingDelegate mine;
    // From here on the listener's current delegate is the recorder, while the popup's request is
    // still unanswered.
    listener->setKRServerDelegate(&mine);
    listener->putRequestToServerWithData("{\"health\":\"90\"}", REQ_UPDATE_USER_STATS);

    // Requests are answered by their index in sending order, so 0 is the popup's. Its reply must
    // go to the delegate that was set when it was sent, not to the current one.
    answer(0, R"({"statusCode":200,"data":{"streakDay":2}})");
    EXPECT_FALSE(isBusy(popup));
    EXPECT_EQ(ticks(), "xx.....");
    EXPECT_TRUE(mine.calls.empty());
    answer(1, R"({"statusCode":200,"stats":{}})");
    ASSERT_EQ(mine.calls.size(), 1u);
    EXPECT_EQ(mine.calls[0].tag, REQ_UPDATE_USER_STATS);
    // The recorder is a local object, so the listener must let go of it before the test returns.
    listener->setKRServerDelegate(nullptr);
}

} // namespace
