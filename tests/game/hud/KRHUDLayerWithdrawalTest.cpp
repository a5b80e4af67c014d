/*
 * Follows a withdrawal step by step against a fake HTTP client, with each reply handed in by the
 * test. The amount goes out first without a code; a code-sent reply opens the code popup, and a
 * second request then carries amount and code. Other replies with a message end in a message
 * popup, and a numeric balance in a good reply replaces the stored one. The HUD is the server
 * delegate while it waits, so the tests also check that it gives this up on leaving the scene.
 */
#include "HudFixture.h"

#include "game/hud/WithdrawalBody.h"

#include "game/server/KRLoginPopUp.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"

#include "engine/base/RefPtr.h"

namespace {

using hudtest::HudFixture;

const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.withdraw-session";
// The HUD goes by this message text when it decides to ask for the code, so the reply is built
// from the HUD's own constant.
const std::string kCodeSent = R"({"statusCode":200,"msg":")" + std::string(KRHUDLayer::kCodeSentMessage) + "\"}";

class KRHUDLayerWithdrawalTest : public HudFixture {
protected:
    KRHUDLayerWithdrawalTest()
    {
        // Token and wallet address are both needed for a request to go out; the tests for either
        // one missing overwrite it afterwards.
        KRPlayerProfileData::getInstance()->setPlayerAuthToken(kToken);
        KRPlayerProfileData::getInstance()->setPlayerwalletAddress("RWalletAddress1");
        makeHud(SCENE_TOWN);
    }

    // Withdraw, type the amount, Continue.
    void withdraw(const std::string& amount)
    {
        tap(HUD_WITHDRAW);
        // A failed ASSERT leaves only this helper, so the calling test goes on to its next line.
        ASSERT_NE(hud->getChildByTag(KRHUDLayer::TAG_AMOUNT_POPUP), nullptr);
        if (!amount.empty())
            type(hud, KRHUDLayer::TAG_AMOUNT_FIELD, amount);
        tap(HUD_WITHDRAW_CONTINUE);
    }
    void answer(std::size_t index, const std::string& body)
    {
        ASSERT_TRUE(http->respondWithBody(index, body));
        // The reply is handled on the main thread queue, so nothing changes on the HUD until the
        // queue has run. The index counts the test's requests from 0.
        eng::MainThreadQueue::instance().runPending();
        frames(1);
    }
    std::string body(std::size_t index) const { return http->requests().at(index).getBody(); }
    KRPopUp* message() const { return hud->getChildByTag<KRPopUp>(POPUP_MESSAGE); }
    KRLoginPopUp* codePopup() const { return hud->getChildByTag<KRLoginPopUp>(KRHUDLayer::TAG_CODE_POPUP); }
    bool isBusy() const { return hud->getChildByTag(KRActivityIndicator::TAG_OVERLAY) != nullptr; }
    // Up to the open code popup, after a withdrawal of 25.
    KRLoginPopUp* openCodePopup()
    {
        withdraw("25");
        // Answers request 0, so this helper works only as the first withdrawal of a test.
        answer(0, kCodeSent);
        settle();
        return codePopup();
    }
};

TEST_F(KRHUDLayerWithdrawalTest, AnEmptyWalletShowsTheNoticeAndOpensNothing)
{
    KRPlayerProfileData::getInstance()->setPlayerwalletAddress("");
    tap(HUD_WITHDRAW);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getLocalZOrder(), 10000);
    EXPECT_TRUE(showsText(message(), "Please add wallet address before Withdrawal Request.\n Pause screen > "
                                     "Settings Screen > add Wallet."));
    EXPECT_EQ(hud->getChildByTag(KRHUDLayer::TAG_AMOUNT_POPUP), nullptr);
    // The wallet is checked before the amount is asked for, so neither the amount popup nor a
    // request appears. The scene still hears the button's id.
    EXPECT_TRUE(http->requests().empty());
    EXPECT_EQ(carrier->ids, (std::vector<int> { HUD_WITHDRAW }));
    settle();
    tap(find(message(), TAG_POPUP_OK));
    EXPECT_EQ(message(), nullptr);
}

TEST_F(KRHUDLayerWithdrawalTest, TheTypedAmountIsSentAsAFixedPointBody)
{
    // The leading integer is read, turned into a float and printed with six decimals.
    // "99999999999" is first held to 2147483647, and the nearest float to that is 2147483648,
    // which is what gets sent. Zero and negative amounts are sent as well; the answer is left to
    // the server.
    const std::pair<const char*, const char*> cases[] {
        { "12abc", R"({"glinters":"12.000000" })" },
        { "", R"({"glinters":"0.000000" })" },
        { "-5", R"({"glinters":"-5.000000" })" },
        { "99999999999", R"({"glinters":"2147483648.000000" })" },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        withdraw(cases[i].first);
        ASSERT_EQ(http->requests().size(), i + 1);
        EXPECT_EQ(body(i), cases[i].second);
        EXPECT_EQ(http->requests()[i].getTag(), std::to_string(REQ_WITHDRAW_REQUEST));
        EXPECT_EQ(hud->getChildByTag(KRHUDLayer::TAG_AMOUNT_POPUP), nullptr);
        EXPECT_TRUE(isBusy());
        // The HUD has to be the delegate while the request runs, or the reply would not reach it.
        EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), static_cast<KRServerDelegate*>(hud));
        answer(i, R"({"statusCode":200,"msg":"Not enough Glinter."})");
        EXPECT_FALSE(isBusy());
        // Closes the message by calling the HUD directly, without a tap, so the next round starts
        // with no popup open.
        hud->okButtonAction(POPUP_MESSAGE);
    }
    EXPECT_EQ(carrier->ids.back(), HUD_WITHDRAW_CONTINUE);
}

TEST_F(KRHUDLayerWithdrawalTest, TheCrossClosesTheAmountPopupAndSendsNothing)
{
    tap(HUD_WITHDRAW);
    type(hud, KRHUDLayer::TAG_AMOUNT_FIELD, "30");
    tap(HUD_WITHDRAW_CLOSE);
    EXPECT_EQ(hud->getChildByTag(KRHUDLayer::TAG_AMOUNT_POPUP), nullptr);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_EQ(carrier->ids, (std::vector<int> { HUD_WITHDRAW, HUD_WITHDRAW_CLOSE }));
}

TEST_F(KRHUDLayerWithdrawalTest, WithoutALoginContinueClosesThePopupAndSendsNothing)
{
    // A token that is not empty can still count as no login. Continue then closes the popup
    // without showing a message.
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("short");
    withdraw("10");
    EXPECT_EQ(hud->getChildByTag(KRHUDLayer::TAG_AMOUNT_POPUP), nullptr);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(isBusy());
    EXPECT_EQ(message(), nullptr);
}

TEST_F(KRHUDLayerWithdrawalTest, TheCodeSentReplyOpensTheCodePopupOnceSlidingInFromTheLeft)
{
    withdraw("25");
    answer(0, kCodeSent);
    KRLoginPopUp* popup = codePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getWindow(), AUTH_WITHDRAWAL_OTP);
    EXPECT_EQ(popup->getLocalZOrder(), 500);
    // The popup starts left of the screen and reaches (0, 0) once settle has run the slide.
    EXPECT_LT(popup->getPosition().x, 0);
    EXPECT_EQ(plays(SOUND_POPUP_SWIPE), 1);
    settle();
    EXPECT_EQ(popup->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(message(), nullptr);
    // The code-sent reply is only a step on the way, so the balance stays as it was.
    EXPECT_EQ(KRGameState::getGlinter(), 0.0f);

    // The resend asks again without a code, with the amount kept; its code-sent
    // reply finds the popup open.
    MineDataManager::getInstance()->isPopUpOpen = true;
    tap(find(popup, TAG_CODE_WITHDRAWAL_RESEND));
    ASSERT_EQ(http->requests().size(), 2u);
    EXPECT_EQ(body(1), R"({"glinters":"25.000000" })");
    EXPECT_FALSE(MineDataManager::getInstance()->isPopUpOpen);
    answer(1, kCodeSent);
    // Counts by type because a lookup by tag returns a single child and would not reveal a second
    // popup.
    int codePopups = 0;
    for (eng::Node* child : hud->getChildren())
        codePopups += dynamic_cast<KRLoginPopUp*>(child) != nullptr;
    EXPECT_EQ(codePopups, 1);
}

TEST_F(KRHUDLayerWithdrawalTest, TheCodeTravelsEscapedAndTheFinalAnswerUpdatesTheBalance)
{
    KRLoginPopUp* popup = openCodePopup();
    ASSERT_NE(popup, nullptr);
    type(popup, TAG_CODE_FIELD, "12\"34");
    tap(find(popup, TAG_CODE_WITHDRAWAL_CONTINUE));
    ASSERT_EQ(http->requests().size(), 2u);
    // The quote in the code arrives as \" in the body, so it cannot end the JSON string early. The
    // amount of 25 was kept from the first step.
    EXPECT_EQ(body(1), R"({"glinters":"25.000000","token":"12\"34"})");
    EXPECT_TRUE(isBusy());

    answer(1, R"({"statusCode":200,"msg":"Withdrawal request submitted.","glinters":7.5})");
    EXPECT_FALSE(isBusy());
    // The new balance is the 7.5 from the reply, not a result worked out from the requested 25.
    EXPECT_EQ(KRGameState::getGlinter(), 7.5f);
    EXPECT_EQ(labelText(hud->getChildByTag(KRHUDLayer::TAG_TOKEN_BOX)->getChildByTag(114)), "7.50");
    ASSERT_NE(message(), nullptr);
    EXPECT_TRUE(showsText(message(), "Withdrawal request submitted."));
    settle();
    tap(find(message(), TAG_POPUP_OK));
    EXPECT_EQ(message(), nullptr);
    // OK on the message closes the code popup underneath as well.
    EXPECT_EQ(codePopup(), nullptr);
}

TEST_F(KRHUDLayerWithdrawalTest, AnswersWithoutABalanceOrWithAFailureLeaveTheBalanceAlone)
{
    KRGameState::setGlinter(40);
    hud->updateGlinters();
    struct Case {
        const char* reply;
        const char* shown;
    };
    // A missing balance, a balance that is text and a failure status each show their message and
    // leave the 40 untouched.
    for (const Case& c : { Case { R"({"statusCode":200,"msg":"Try again later."})", "Try again later." },
                           Case { R"({"statusCode":200,"msg":"Odd.","glinters":"lots"})", "Odd." },
                           Case { R"({"statusCode":400,"msg":"Invalid OTP"})", "Invalid OTP" } }) {
        SCOPED_TRACE(c.reply);
        // Requests pile up over the rounds, so the index is taken just before the new one is sent.
        const std::size_t index = http->requests().size();
        withdraw("5");
        answer(index, c.reply);
        EXPECT_FALSE(isBusy());
        ASSERT_NE(message(), nullptr);
        EXPECT_TRUE(showsText(message(), c.shown));
        EXPECT_EQ(KRGameState::getGlinter(), 40.0f);
        hud->okButtonAction(POPUP_MESSAGE);
        EXPECT_EQ(message(), nullptr);
    }
    // A reply without any message changes nothing and shows nothing.
    withdraw("5");
    answer(http->requests().size() - 1, R"({"statusCode":200})");
    EXPECT_FALSE(isBusy());
    EXPECT_EQ(message(), nullptr);
}

TEST_F(KRHUDLayerWithdrawalTest, TheCodePopupsCloseButtonRemovesItAndLeavingTheSceneDropsTheDelegate)
{
    KRLoginPopUp* popup = openCodePopup();
    ASSERT_NE(popup, nullptr);
    tap(find(popup, TAG_LOGIN_CLOSE));
    EXPECT_EQ(codePopup(), nullptr);

    withdraw("3");
    ASSERT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), static_cast<KRServerDelegate*>(hud));
    // Holds a reference so that the HUD outlives its removal. The delegate must therefore be
    // dropped by leaving the scene, not by the destructor.
    eng::RefPtr<KRHUDLayer> kept(hud);
    hud->removeFromParent();
    EXPECT_EQ(KRServerListener::getInstance()->getKRServerDelegate(), nullptr);
}

TEST(WithdrawalBodyTest, BodiesKeepTheServersSpacingAndEscapeTheCode)
{
    // The body without a code has a space before the closing brace, and the one with a code has
    // none.
    EXPECT_EQ(WithdrawalBody::withoutCode(25), R"({"glinters":"25.000000" })");
    // The expected text is a raw string: the code's single backslash becomes two characters, and
    // its line break becomes a backslash and an n.
    EXPECT_EQ(WithdrawalBody::withCode(0.5f, "a\\b\n"), R"({"glinters":"0.500000","token":"a\\b\n"})");
}

} // namespace
