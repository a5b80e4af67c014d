/*
 * Runs sign-up and login from the typed form to the stored token over real HTTP, with a curl
 * client talking to a scripted server. The popup sends its form, is told that a code was sent,
 * sends the code and closes once it has a token; the town then asks for the game data with that
 * token. Replies need time to arrive, so the test pumps frames until a condition holds. At the end
 * the recorded requests and the captured log are checked.
 */
#include "PopUpFixture.h"

#include "game/server/KRLoginPopUp.h"

#include "game/core/KRPlayerProfileData.h"

#include "engine/base/Log.h"
#include "engine/services/CurlHttpClient.h"

#include "tests/support/FramePump.h"
#include "tests/support/ScriptedServer.h"

namespace {

using servertest::kApiKey;
using test::ScriptedReply;

// The two tokens differ so that a later request shows which sign-in it belongs to.
const std::string kSignUpToken = "eyJhbGciOiJIUzI1NiJ9.first-session";
const std::string kLoginToken = "eyJhbGciOiJIUzI1NiJ9.second-session";
// The quote makes the password need escaping in the request body.
const std::string kPassword = "Tr1cky\"pass";
const char* const kGameDataQuery = "?tileItems=true&allItems=true&props=true";

// The town as far as the sign-in goes: once signed in it loads the game data.
class Town : public servertest::RecordingOpener {
public:
    void loginSignupSuccessfull() override
    {
        RecordingOpener::loginSignupSuccessfull();
        // The callback alone does not prove a sign-in, so the profile is asked before any game
        // data is requested.
        if (!KRPlayerProfileData::getInstance()->isPlayerLoggedIn())
            return;
        // Taken over before the request is made, so that the reply comes to the recorder and not
        // to the popup.
        KRServerListener::getInstance()->setKRServerDelegate(&replies);
        KRServerListener::getInstance()->getRequestToServerWithData(kGameDataQuery, REQ_GET_GAME_DATA);
    }

    servertest::RecordingDelegate replies;
};

class KRLoginPopUpEndToEndTest : public servertest::PopUpFixture {
protected:
    KRLoginPopUpEndToEndTest()
    {
        eng::Services::setHttpClient(std::make_shared<eng::CurlHttpClient>());
        settings->setServerUrl(server.baseUrl());
        test::FramePump::setStep([] { frames(1); });
    }
    // This body runs before the members are destroyed, so the client is taken out while the server
    // still exists.
    ~KRLoginPopUpEndToEndTest() override
    {
        test::FramePump::setStep({});
        eng::Services::setHttpClient(nullptr);
    }

    KRLoginPopUp* open(AuthWindow window)
    {
        KRLoginPopUp* popup = keep(KRLoginPopUp::createPopup(window));
        popup->setPopUpDelegate(&town);
        scene->addChild(popup, 500);
        settle();
        return popup;
    }
    // Waits until the form shows a widget with the tag.
    bool waitForWidget(KRLoginPopUp* popup, int tag)
    {
        // The widget is looked up anew at each step because a reply rebuilds the form, and the
        // busy indicator must be gone before the test goes on typing.
        return test::FramePump::pumpUntil([&] { return find(popup, tag) != nullptr && !isBusy(popup); });
    }
    bool waitUntilClosed(KRLoginPopUp* popup)
    {
        return test::FramePump::pumpUntil([&] { return popup->getParent() == nullptr; });
    }

    test::ScriptedServer server;
    Town town;
};

TEST_F(KRLoginPopUpEndToEndTest, SignUpAndLoginWithCodesThenTheTokenGoesWithTheNextRequest)
{
    // Created before the first request so that the whole exchange is captured.
    eng::LogCapture log;
    // Two replies for the same path are used in order: the first leads to the code step, the
    // second completes it.
    server.script("POST", "/v1/user/register", ScriptedReply::json(R"({"statusCode":200,"msg":"OTP sent"})"));
    server.script("POST", "/v1/user/register",
                  ScriptedReply::json("{\"statusCode\":200,\"msg\":\"Email verified successfully\",\"user\":{\"token\":\""
                                      + kSignUpToken + "\",\"referralCode\":\"DIG1\"}}"));
    server.script("POST", "/v1/user/login", ScriptedReply::json(R"({"statusCode":200,"msg":"OTP sent"})"));
    server.script("POST", "/v1/user/login",
                  ScriptedReply::json("{\"statusCode\":200,\"msg\":\"Logged in successfully.\",\"user\":{\"token\":\""
                                      + kLoginToken + "\",\"userName\":\"digger\"}}"));
    server.setStandingReply("GET", std::string("/v1/game-data") + kGameDataQuery,
                            ScriptedReply::json(R"({"statusCode":200,"items":[]})"));

    KRLoginPopUp* signUp = open(AUTH_SIGN_UP);
    type(signUp, 13008, "digger");
    type(signUp, 13009, "dig@mail.com");
    type(signUp, 13010, kPassword);
    type(signUp, 13011, kPassword);
    tap(signUp, 13012);
    ASSERT_TRUE(waitForWidget(signUp, 13016));
    type(signUp, 13013, "111222");
    tap(signUp, 13016);
    ASSERT_TRUE(waitUntilClosed(signUp));
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), kSignUpToken);
    // The popup closing and the game data arriving are separate events, so this reply is awaited
    // on its own.
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return town.replies.calls.size() == 1; }));

    KRLoginPopUp* login = open(AUTH_LOGIN);
    type(login, 13001, "dig@mail.com");
    type(login, 13002, kPassword);
    tap(login, 13004);
    ASSERT_TRUE(waitForWidget(login, 13014));
    type(login, 13013, "333444");
    tap(login, 13014);
    ASSERT_TRUE(waitUntilClosed(login));
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return town.replies.calls.size() == 2; }));
    EXPECT_EQ(town.calls, (std::vector<std::string> { "signed in", "signed in" }));
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), kLoginToken);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerUserName(), "digger");

    const std::vector<test::RecordedRequest> requests = server.requests();
    // Three requests per sign-in: form, code, game data. So 0 to 2 belong to the sign-up and 3 to
    // 5 to the login.
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[1].body, R"({"email":"dig@mail.com","token":"111222", "password":"Tr1cky\"pass" })");
    EXPECT_EQ(requests[4].body, R"({"email":"dig@mail.com","token":"333444", "password":"Tr1cky\"pass" })");
    // The login requests 3 and 4 carry no token although the sign-up has already stored one.
    for (std::size_t i : { 0u, 1u, 3u, 4u })
        EXPECT_FALSE(requests[i].hasHeader("authorization")) << i;
    EXPECT_EQ(requests[2].header("authorization"), kSignUpToken);
    EXPECT_EQ(requests[5].header("authorization"), kLoginToken);
    EXPECT_EQ(requests[5].header("apikey"), kApiKey);

    for (const std::string& secret : { kPassword, kSignUpToken, kLoginToken, kApiKey, std::string("111222"),
                                       std::string("333444") })
        EXPECT_FALSE(log.contains(secret)) << secret;
}

} // namespace
