/*
 * Checks what the town does with the popups over a bag switch and with the replies that follow. A
 * confirmed switch sends a request and marks the change as pending; the reply then puts the new
 * bag in use and opens the backpack. A cancelled question must send nothing, and an answer must
 * remove the popup that was answered, even when another has the same tag.
 */
#include "TownRepliesFixture.h"

namespace {

using namespace towntest;
using Town = KRAuthenticationScene;
using KRAuthenticationSceneBagSwitchTest = TownRepliesFixture;

TEST_F(KRAuthenticationSceneBagSwitchTest, ABagSwitchReplyOpensTheBackpackOnlyWhenItWasAsked)
{
    // Capacity and id are set by hand because the game data answered below is empty. The 45 is
    // what the bag's maximum must become after the switch.
    KRGameState::setMediumBackpackCapacity(45);
    KRGameState::setMediumBackpackId("bag-m");
    chainTo(R"({"statusCode":200,"data":{}})");
    // The same reply tag with no switch pending: the bag type stays "0".
    town()->serverResponseCompletedWithData(REQ_UPDATE_USER_STATS, {});
    EXPECT_EQ(KRGameState::getBagPackType(), "0");

    town()->okButtonAction(POPUP_MEDIUM_BACKPACK);
    ASSERT_EQ(sent().back(), "PUT /v1/user-stats");
    answerLast(kOk);
    EXPECT_EQ(KRGameState::getBagPackType(), "Medium_Backpack");
    EXPECT_EQ(KRGameState::getBagMaxCapacity(), 45);
    EXPECT_TRUE(KRGameState::isBagChanged());
    bool backPack = false;
    for (eng::Node* child : town()->getUiLayer()->getChildren())
        backPack = backPack || (dynamic_cast<KRBackPack*>(child) && child->getLocalZOrder() == 10000);
    EXPECT_TRUE(backPack);
    EXPECT_FALSE(town()->isBagChangePending());

    // A reply of a tag the town does not read only takes the overlay down; so does a new mine's, less 1000 coins.
    KRGameState::setCoins(1500);
    // These replies are handed straight to the town without a request, so the test puts up the
    // busy overlay itself.
    KRActivityIndicator::startAnimating(town(), "");
    town()->serverResponseCompletedWithData(REQ_NEW_MINE, {});
    EXPECT_FLOAT_EQ(KRGameState::getCoins(), 500);
    KRActivityIndicator::startAnimating(town(), "");
    town()->serverResponseCompletedWithData(3, {});
    EXPECT_FALSE(isBusy(town()));
}

TEST_F(KRAuthenticationSceneBagSwitchTest, ACancelledBagSwitchSlidesAwayDeafToItsButtons)
{
    enter();
    answerLast(kOk);
    http->clear();
    // Held here: the test looks at it after it has removed itself.
    eng::RefPtr<KRPopUp> question(KRPopUp::showPopUpWith("Message", Town::kSmallBagQuestion, true,
                                                         POPUP_SMALL_BACKPACK, "Ok", "Cancel"));
    question->setPopUpDelegate(town());
    town()->getUiLayer()->addChild(question.get(), 10001);
    frames(30);
    town()->cancelButtonAction(POPUP_SMALL_BACKPACK);
    frames(1);
    // After the cancel the question has lost its tag on the layer but still has its parent while
    // it slides. A tap on Ok in that time must not send the switch.
    tap(find(question.get(), TAG_POPUP_OK));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(ui(POPUP_SMALL_BACKPACK), nullptr);
    EXPECT_NE(question->getParent(), nullptr);
    seconds(1.1f);
    EXPECT_EQ(question->getParent(), nullptr);
    EXPECT_FLOAT_EQ(question->getPositionX(), towntest::kWinWidth);
}

TEST_F(KRAuthenticationSceneBagSwitchTest, AnAnswerRemovesThePopupThatWasAnswered)
{
    enter();
    answerLast(R"({"statusCode":400,"msg":"First"})");
    town()->serverListenerResponseFaliure(REQ_GET_USER_STATS, "Second");
    frames(30);
    // Both messages have the same tag and the tap goes by position, so it reaches the second one,
    // which lies on top. Removing by tag could take away the first instead.
    tap(find(ui(POPUP_MESSAGE), TAG_POPUP_OK));
    // The first message, under the second, is still there; the second is gone.
    ASSERT_NE(ui(POPUP_MESSAGE), nullptr);
    EXPECT_TRUE(showsText(ui(POPUP_MESSAGE), "First"));
    EXPECT_FALSE(showsText(town()->getUiLayer(), "Second"));
}

} // namespace
