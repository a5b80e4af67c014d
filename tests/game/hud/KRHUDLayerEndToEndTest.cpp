/*
 * Plays a player's whole path, from login with a code to a withdrawal with a code, through the
 * curl client against a scripted local server. The server's replies drive the screens: each step
 * taps, then pumps frames until the next popup is there and the busy overlay is gone. At the end
 * the recorded requests are compared and the log, captured from the first line on, is searched for
 * secrets.
 */
#include "HudFixture.h"

#include "game/server/KRLoginPopUp.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"

#include "engine/base/Log.h"
#include "engine/services/CurlHttpClient.h"

#include "tests/support/FramePump.h"
#include "tests/support/ScriptedServer.h"

namespace {

using test::ScriptedReply;

const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.hud-session";
// The quote means the password has to be escaped in any JSON text that carries it.
const std::string kPassword = "Dig\"deep-42";
const std::string kLoginCode = "551177";
const std::string kWithdrawalCode = "908172";

// What the town does with the account popup that it opens on entry.
class Opener : public WBXLoginPopUpDelegate {
public:
    void buttonCalled(int) override { }
    void loginSignupSuccessfull() override { signedIn = true; }
    void withdrawalOTP(std::string) override { }

    // Set by the login popup's callback and polled by waitFor, which is how the test learns that
    // the second login step is through.
    bool signedIn = false;
};

class KRHUDLayerEndToEndTest : public hudtest::HudFixture {
protected:
    KRHUDLayerEndToEndTest()
    {
        // The client and the frame step are installed outside this object, so they outlast it
        // unless the destructor takes them back. The step lets a waiting test go on drawing frames
        // while the answer is on its way.
        eng::Services::setHttpClient(std::make_shared<eng::CurlHttpClient>());
        settings->setServerUrl(server.baseUrl());
        test::FramePump::setStep([] { frames(1); });
    }
    ~KRHUDLayerEndToEndTest() override
    {
        // The destructor's body runs before the members are destroyed, so step and client are
        // withdrawn while the server still exists.
        test::FramePump::setStep({});
        eng::Services::setHttpClient(nullptr);
    }

    bool waitFor(const std::function<bool()>& done) { return test::FramePump::pumpUntil(done); }
    // The overlay covers a node while its request runs, so its absence means that the answer has
    // been handled.
    bool idle(eng::Node* node) const { return node->getChildByTag(KRActivityIndicator::TAG_OVERLAY) == nullptr; }

    test::ScriptedServer server;
    Opener opener;
};

TEST_F(KRHUDLayerEndToEndTest, LoginWithdrawCodeAndAnswerWithNoSecretInTheLog)
{
    eng::LogCapture log;
    // Two replies for one path are used up in the order they are scripted: the first answers the
    // password, the second the code.
    server.script("POST", "/v1/user/login", ScriptedReply::json(R"({"statusCode":200,"msg":"OTP sent"})"));
    server.script("POST", "/v1/user/login",
                  ScriptedReply::json("{\"statusCode\":200,\"msg\":\"Logged in successfully.\",\"user\":{\"token\":\""
                                      + kToken + "\",\"userName\":\"digger\"}}"));
    // The message has to be exactly kCodeSentMessage, since that text makes the HUD open the code
    // popup; another text would be shown as a plain message.
    server.script("POST", "/v1/withdraw-request",
                  ScriptedReply::json(R"({"statusCode":200,"msg":")" + std::string(KRHUDLayer::kCodeSentMessage) + "\"}"));
    server.script("POST", "/v1/withdraw-request",
                  ScriptedReply::json(R"({"statusCode":200,"msg":"Withdrawal request submitted.","glinters":12.5})"));
    // With an empty wallet address the withdraw button would show a notice and never ask for an
    // amount.
    KRPlayerProfileData::getInstance()->setPlayerwalletAddress("RWalletAddress1");
    KRGameState::setGlinter(37.5f);
    makeHud(SCENE_TOWN);

    // The town's login on entry.
    KRLoginPopUp* login = KRLoginPopUp::createPopup(AUTH_LOGIN);
    login->setPopUpDelegate(&opener);
    carrier->addChild(login, 500);
    settle();
    type(login, TAG_LOGIN_EMAIL, "dig@mail.com");
    type(login, TAG_LOGIN_PASSWORD, kPassword);
    tap(find(login, TAG_LOGIN_LOGIN));
    // Waits for both the code screen and the end of the busy state before typing.
    ASSERT_TRUE(waitFor([&] { return find(login, TAG_CODE_LOGIN_CONTINUE) && idle(login); }));
    type(login, TAG_CODE_FIELD, kLoginCode);
    tap(find(login, TAG_CODE_LOGIN_CONTINUE));
    ASSERT_TRUE(waitFor([&] { return opener.signedIn; }));
    ASSERT_TRUE(KRPlayerProfileData::getInstance()->isPlayerLoggedIn());
    settle();

    // The withdrawal from the HUD.
    tap(HUD_WITHDRAW);
    type(hud, KRHUDLayer::TAG_AMOUNT_FIELD, "25");
    tap(HUD_WITHDRAW_CONTINUE);
    ASSERT_TRUE(waitFor([&] { return hud->getChildByTag(KRHUDLayer::TAG_CODE_POPUP) && idle(hud); }));
    settle();
    auto* code = hud->getChildByTag<KRLoginPopUp>(KRHUDLayer::TAG_CODE_POPUP);
    type(code, TAG_CODE_FIELD, kWithdrawalCode);
    tap(find(code, TAG_CODE_WITHDRAWAL_CONTINUE));
    ASSERT_TRUE(waitFor([&] { return hud->getChildByTag(POPUP_MESSAGE) && idle(hud); }));
    EXPECT_TRUE(showsText(hud->getChildByTag(POPUP_MESSAGE), "Withdrawal request submitted."));
    // The label shows the 12.5 from the server's reply.
    EXPECT_EQ(labelText(hud->getChildByTag(KRHUDLayer::TAG_TOKEN_BOX)->getChildByTag(114)), "12.50");
    settle();
    tap(find(hud->getChildByTag(POPUP_MESSAGE), TAG_POPUP_OK));
    EXPECT_EQ(hud->getChildByTag(POPUP_MESSAGE), nullptr);
    // OK on the final message closes the code popup along with it.
    EXPECT_EQ(hud->getChildByTag(KRHUDLayer::TAG_CODE_POPUP), nullptr);

    const std::vector<test::RecordedRequest> requests = server.requests();
    // Two login requests come first, so the withdrawal's requests are at index 2 and 3.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].path, "/v1/withdraw-request");
    EXPECT_EQ(requests[2].body, R"({"glinters":"25.000000" })");
    EXPECT_EQ(requests[3].body, R"({"glinters":"25.000000","token":")" + kWithdrawalCode + "\"}");
    // The header carries the token from the second login reply as it stands, with nothing in front
    // of it.
    EXPECT_EQ(requests[3].header("authorization"), kToken);
    for (const std::string& secret : { kToken, kPassword, kLoginCode, kWithdrawalCode, test::kDummyApiKey })
        EXPECT_FALSE(log.contains(secret)) << secret;
}

} // namespace
