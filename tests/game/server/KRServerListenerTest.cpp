#include "ServerFixture.h"
#include "game/server/SignOutDelegate.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"

#include "engine/base/Log.h"
#include "engine/services/HttpResponse.h"

#include <optional>

namespace {

using servertest::DelegateCall;
using servertest::kApiKey;
using servertest::kServerUrl;
using servertest::RecordingDelegate;
using Method = eng::HttpMethod;

// One row of expected routing. Tags are plain numbers rather than enumerators, so the table does
// not shift along with ServerRequest.
struct Route {
    int tag;
    std::optional<Method> method; // none for the reserved tags
    // Appended to the server address. The empty path of a reserved row is not compared, since such
    // a row has no method to match.
    const char* path;
    // Whether a stored token goes along, provided it is long enough.
    bool authorized;
};

// Tags 0 to 30 without a gap, of which 1 and 22 are reserved. The four account rows 0, 2, 3 and 4
// go without a token even when the player is signed in. The version is part of the path because it
// differs between rows: 10, 21 and 26 use v2.
const Route kRoutes[] = {
    { 0, Method::Post, "/v1/user/register", false },
    { 1, std::nullopt, "", false },
    { 2, Method::Post, "/v1/user/login", false },
    { 3, Method::Post, "/v1/user/forgot-password", false },
    { 4, Method::Post, "/v1/user/reset-password", false },
    { 5, Method::Get, "/v1/tiles", true },
    { 6, Method::Post, "/v1/tile-mine", true },
    { 7, Method::Put, "/v1/user-stats", true },
    { 8, Method::Put, "/v1/tile-props", true },
    { 9, Method::Get, "/v1/user-stats", true },
    { 10, Method::Post, "/v2/tile-redistribution", true },
    { 11, Method::Post, "/v1/customer-support", true },
    { 12, Method::Get, "/v1/game-data", true },
    { 13, Method::Post, "/v1/shop", true },
    { 14, Method::Put, "/v1/user", true },
    { 15, Method::Post, "/v1/withdraw-request", true },
    { 16, Method::Put, "/v1/bagpack-item", true },
    { 17, Method::Get, "/v1/leaderboard", true },
    { 18, Method::Post, "/v1/sos-button", true },
    { 19, Method::Post, "/v1/last-tile-prop-recovery", true },
    { 20, Method::Post, "/v1/proper-exit", true },
    { 21, Method::Post, "/v2/new_mine", true },
    { 22, std::nullopt, "", false },
    { 23, Method::Post, "/v1/die-user", true },
    { 24, Method::Post, "/v1/collect-bag", true },
    { 25, Method::Get, "/v1/miners", true },
    { 26, Method::Get, "/v2/hiredMiners", true },
    { 27, Method::Post, "/v1/hire-miner", true },
    { 28, Method::Post, "/v1/reset-session", true },
    { 29, Method::Post, "/v1/user/completehiredMinor", true },
    { 30, Method::Post, "/v1/map-withdraw-request", true },
};

// A tag is tried under all three, so the two wrong methods are checked as well as the right one.
const Method kMethods[] = { Method::Get, Method::Post, Method::Put };

class KRServerListenerTest : public servertest::ServerFixture {
protected:
    // Picks the listener call for the method. `payload` is a query string for GET and a body for
    // the other two, so a caller passes text of the matching kind.
    void sendWith(Method method, const std::string& payload, int tag)
    {
        const auto request = static_cast<ServerRequest>(tag);
        switch (method) {
        case Method::Get: listener->getRequestToServerWithData(payload, request); break;
        case Method::Put: listener->putRequestToServerWithData(payload, request); break;
        default: listener->postRequestToServerWithData(payload, request); break;
        }
    }
    // Stores a token without any request. The length is what matters: at 10 characters the client
    // leaves the token out, at 11 it sends it.
    void signIn(std::size_t tokenLength) { KRPlayerProfileData::getInstance()->setPlayerAuthToken(std::string(tokenLength, 'k')); }

    // Builds the complete list in the order the client adds it, because the caller compares whole
    // vectors. A GET without a token has 3 entries, a POST with one has 5. An empty `token` means
    // that no authorization header is expected.
    static std::vector<std::string> expectedHeaders(Method method, const std::string& token)
    {
        std::vector<std::string> headers;
        if (method != Method::Get)
            headers.push_back("Content-Type: application/json; charset=utf-8");
        headers.push_back("apiKey: " + kApiKey);
        headers.push_back("appVersion: 2.2.4");
        headers.push_back("platform: 2");
        if (!token.empty())
            headers.push_back("authorization: " + token);
        return headers;
    }

    // Sends a request of a tag that has a route and answers it with `reply`.
    void sendAndAnswer(int tag, const std::string& reply)
    {
        // The tag must be one that goes by POST. Otherwise nothing is recorded, and `size() - 1`
        // below points at an older request, or wraps round to a huge index when the list is empty.
        listener->postRequestToServerWithData("{}", static_cast<ServerRequest>(tag));
        answer(http->requests().size() - 1, reply);
    }

    RecordingDelegate screen;
};

TEST_F(KRServerListenerTest, EveryTagGoesToItsMethodPathAndHeaders)
{
    // The two sides of the length limit: a row marked `authorized` expects the header at 11 and
    // not at 10.
    for (std::size_t tokenLength : { 10u, 11u }) {
        signIn(tokenLength);
        const std::string token = std::string(tokenLength, 'k');
        for (const Route& route : kRoutes) {
            for (Method method : kMethods) {
                SCOPED_TRACE(testing::Message() << "tag " << route.tag << " " << eng::httpMethodName(method)
                                                << " token " << tokenLength);
                // Needed in each pass, since the checks below rely on an empty list or on index 0.
                http->clear();
                sendWith(method, method == Method::Get ? "" : "{}", route.tag);
                // An empty optional is unequal to any method, so reserved rows come through here
                // three times and expect nothing to be sent.
                if (route.method != method) {
                    EXPECT_TRUE(http->requests().empty());
                    continue;
                }
                ASSERT_EQ(http->requests().size(), 1u);
                const eng::HttpRequest& sent = http->requests()[0];
                EXPECT_EQ(sent.getMethod(), method);
                EXPECT_EQ(sent.getUrl(), kServerUrl + route.path);
                // The tag travels with the request as decimal text, and the reply is later
                // delivered by that text.
                EXPECT_EQ(sent.getTag(), std::to_string(route.tag));
                const bool withToken = route.authorized && tokenLength > 10;
                EXPECT_EQ(sent.getHeaders(), expectedHeaders(method, withToken ? token : ""));
            }
        }
    }
}

TEST_F(KRServerListenerTest, BodiesAndQueriesGoAsTheMethodWants)
{
    eng::LogCapture log;
    listener->postRequestToServerWithData("", REQ_TILE_MINE);
    listener->putRequestToServerWithData("", REQ_UPDATE_USER_STATS);
    listener->putRequestToServerWithData("{\"health\":\"5\"}", REQ_UPDATE_USER_STATS);
    listener->getRequestToServerWithData("?tileItems=true&allItems=true", REQ_GET_GAME_DATA);
    // The address is read at send time, so this affects the next request alone. The trailing slash
    // must not double: the URL stays `/v1/tiles` after the host, not `//v1/tiles`.
    settings->setServerUrl(kServerUrl + "/");
    listener->getRequestToServerWithData("", REQ_GET_TILES);

    const auto& sent = http->requests();
    ASSERT_EQ(sent.size(), 5u);
    // An empty POST still sets its (empty) body; an empty PUT sets none.
    EXPECT_TRUE(sent[0].hasBody());
    EXPECT_EQ(sent[0].getBody(), "");
    // The content type belongs to the method, not to the body, so it is there for an empty POST
    // too.
    EXPECT_EQ(sent[0].getHeaders().front(), "Content-Type: application/json; charset=utf-8");
    EXPECT_FALSE(sent[1].hasBody());
    EXPECT_TRUE(sent[2].hasBody());
    EXPECT_EQ(sent[2].getBody(), "{\"health\":\"5\"}");
    // The query is appended as given, so the caller supplies the leading question mark.
    EXPECT_EQ(sent[3].getUrl(), kServerUrl + "/v1/game-data?tileItems=true&allItems=true");
    EXPECT_FALSE(sent[3].hasBody());
    EXPECT_EQ(sent[4].getUrl(), kServerUrl + "/v1/tiles");

    EXPECT_TRUE(log.contains("Params - ?tileItems=true&allItems=true"));
    EXPECT_TRUE(log.contains("API Called " + kServerUrl + "/v1/game-data"));
    // The address line stops before the query, which is logged on the parameter line instead.
    EXPECT_FALSE(log.contains("API Called " + kServerUrl + "/v1/game-data?"));
}

TEST_F(KRServerListenerTest, AReservedTagIsNotSentAndStillAnswered)
{
    listener->setKRServerDelegate(&screen);
    listener->postRequestToServerWithData("{}", REQ_RESERVED_1);
    listener->getRequestToServerWithData("", REQ_TILE_MINE); // a tag under the wrong method
    EXPECT_TRUE(http->requests().empty());
    EXPECT_TRUE(screen.calls.empty()); // answered a frame later, like a transfer
    // Delivery inside the send call would re-enter the sender while it is still sending. Both
    // failures come in this one frame, in the order of the sends.
    runFrame();
    ASSERT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(screen.calls[0].kind, DelegateCall::FAILURE);
    EXPECT_EQ(screen.calls[0].tag, REQ_RESERVED_1);
    EXPECT_EQ(screen.calls[1].tag, REQ_TILE_MINE);
    EXPECT_EQ(screen.calls[1].message, KRServerListener::kUnreachableText);
}

TEST_F(KRServerListenerTest, ASuccessReachesTheDelegateOnlyForSendableTags)
{
    struct Case {
        const char* tagText;
        bool delivered;
    };
    // The edges of the range: 0 and 30 are its first and last tags, 1 is reserved within it, and
    // 31 lies just past the end.
    const Case cases[] = { { "0", true }, { "1", false }, { "2", true }, { "30", true }, { "31", false } };
    listener->setKRServerDelegate(&screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tagText);
        screen.calls.clear();
        http->clear();
        // Sent just to obtain a completion. Its own tag is 6, which the reply's tag text then
        // overrides.
        listener->postRequestToServerWithData("{}", REQ_TILE_MINE);
        // The reply's tag text decides, as the transfer hands it back.
        eng::HttpResponse response;
        response.succeeded = true;
        response.body = R"({"statusCode":200,"msg":"ok","updatedTiles":[1,2]})";
        response.tag = c.tagText;
        // Calling the completion directly skips the client's own delivery, so the delegate call is
        // there on return and no frame has to run.
        http->requests()[0].getCompletion()(response);
        ASSERT_EQ(screen.calls.size(), c.delivered ? 1u : 0u);
        if (c.delivered) {
            EXPECT_EQ(screen.calls[0].kind, DelegateCall::DATA);
            EXPECT_EQ(screen.calls[0].tag, std::stoi(c.tagText));
            // The delegate receives the parsed object, with arrays intact, rather than the raw
            // text.
            EXPECT_EQ(screen.calls[0].reply.at("msg").to_str(), "ok");
            EXPECT_TRUE(screen.calls[0].reply.at("updatedTiles").is<picojson::array>());
        }
    }
}

TEST_F(KRServerListenerTest, EveryOtherReplyEndsInExactlyOneFailure)
{
    struct Case {
        const char* body;
        const char* message;
    };
    // Kept in a local because the table holds bare pointers into it, so it has to outlive the
    // loop.
    const std::string unexpected = KRServerListener::kUnexpectedReplyText;
    // Success needs an object whose `statusCode` is the number 200; the text "200" is a failure.
    // The message is `msg` if the body parses to an object and `msg` is a string, otherwise the
    // fixed text: 400 with "Invalid tile" shows that text, 400 with 7 does not. 1e300 is a valid
    // double far outside the range of int, where a plain conversion is undefined, so it has to be
    // handled as a number before any cast.
    const Case cases[] = {
        { R"({"statusCode":400,"msg":"Invalid tile"})", "Invalid tile" },
        { R"({"statusCode":500,"msg":"Server down"})", "Server down" },
        { R"({"statusCode":601,"msg":"Update the app"})", "Update the app" },
        { R"({"statusCode":400.7,"msg":"Truncated code"})", "Truncated code" },
        { R"({"statusCode":404,"msg":"Not found"})", "Not found" },
        { R"({"statusCode":201})", unexpected.c_str() },
        { R"({"statusCode":"200","msg":"Text code"})", "Text code" },
        { R"({"statusCode":1e300})", unexpected.c_str() },
        { R"({"statusCode":400,"msg":7})", unexpected.c_str() },
        { R"({"msg":"No code"})", "No code" },
        { "<html>502 Bad Gateway</html>", unexpected.c_str() },
        { R"([{"statusCode":200}])", unexpected.c_str() },
        { R"("statusCode")", unexpected.c_str() },
        { R"({"statusCode":200)", unexpected.c_str() },
        { "null", unexpected.c_str() },
        // Numbers beyond the double range, under any status: the parser throws.
        { R"({"statusCode":200,"x":1e999})", unexpected.c_str() },
        { R"({"statusCode":400,"msg":"Too far","x":-1e999})", unexpected.c_str() },
        { R"({"statusCode":1e999})", unexpected.c_str() },
        { "3e333", unexpected.c_str() },
    };
    listener->setKRServerDelegate(&screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        screen.calls.clear();
        // The recorded requests are not cleared between cases; the helper answers the newest one,
        // so the growing list does no harm.
        sendAndAnswer(REQ_TILE_MINE, c.body);
        // An exact count: a reply reported twice, for instance by both the parser's error path and
        // the status check, would fail here.
        ASSERT_EQ(screen.calls.size(), 1u);
        EXPECT_EQ(screen.calls[0].kind, DelegateCall::FAILURE);
        EXPECT_EQ(screen.calls[0].tag, REQ_TILE_MINE);
        EXPECT_EQ(screen.calls[0].message, c.message);
    }
}

TEST_F(KRServerListenerTest, AFailedTransferIsReportedAsUnreachable)
{
    listener->setKRServerDelegate(&screen);
    listener->postRequestToServerWithData("{}", REQ_SOS_BUTTON);
    listener->getRequestToServerWithData("", REQ_GET_TILES);
    eng::HttpResponse refused;
    refused.errorText = "Connection refused";
    ASSERT_TRUE(http->respond(0, refused));
    // An empty body counts as unreachable although the transfer itself succeeded, unlike an
    // unreadable body, which gets the unexpected-reply text.
    ASSERT_TRUE(http->respondWithBody(1, "")); // a status line and nothing else
    runFrame();
    ASSERT_EQ(screen.calls.size(), 2u);
    for (const DelegateCall& call : screen.calls) {
        EXPECT_EQ(call.kind, DelegateCall::FAILURE);
        EXPECT_EQ(call.message, KRServerListener::kUnreachableText);
    }
    EXPECT_EQ(screen.calls[0].tag, REQ_SOS_BUTTON);
    EXPECT_EQ(screen.calls[1].tag, REQ_GET_TILES);
}

TEST_F(KRServerListenerTest, ARefusedTokenResetsTheGameFirstWithOrWithoutADelegate)
{
    // The second pass shows that the reset does not depend on anyone being there to hear of the
    // failure.
    for (bool withDelegate : { true, false }) {
        SCOPED_TRACE(withDelegate);
        signIn(20);
        // Non-zero starting values, so that the zeros below can come from the reset alone.
        KRGameState::setGlinter(75.0f);
        KRGameState::setBreadCount(4);
        // Notes the stored token at the moment of the failure call. That proves the order: the
        // profile is already cleared when the screen reacts, so the screen cannot act on the old
        // session. "unset" tells a call that did not happen from one that saw an empty token.
        struct : RecordingDelegate {
            void serverListenerResponseFaliure(int tag, std::string message) override
            {
                tokenAtFailure = KRPlayerProfileData::getInstance()->getPlayerAuthToken();
                RecordingDelegate::serverListenerResponseFaliure(tag, message);
            }
            std::string tokenAtFailure = "unset";
        } observer;
        listener->setKRServerDelegate(withDelegate ? &observer : nullptr);

        sendAndAnswer(REQ_SOS_BUTTON, R"({"statusCode":401,"msg":"Session expired"})");
        EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), "");
        EXPECT_EQ(KRGameState::getGlinter(), 0.0f);
        EXPECT_EQ(KRGameState::getBreadCount(), 0);
        if (withDelegate) {
            ASSERT_EQ(observer.calls.size(), 1u);
            EXPECT_EQ(observer.calls[0].message, "Session expired");
            EXPECT_EQ(observer.tokenAtFailure, "");
        }
        // The next request that needs a sign-in goes without the token.
        http->clear();
        listener->getRequestToServerWithData("", REQ_GET_USER_STATS);
        // apiKey, appVersion and platform. A GET has no content type, and a token still in place
        // would make it 4.
        EXPECT_EQ(http->requests()[0].getHeaders().size(), 3u);
    }
}

TEST_F(KRServerListenerTest, OnlyARefusedTokenTellsTheSignOutListenerAfterTheScreenHasItsFailure)
{
    struct Listener : SignOutDelegate {
        void playerSignedOut(const std::string& message) override
        {
            heard.push_back(message);
            screenHadItsFailure.push_back(screen && screen->calls.size() == heard.size());
        }
        RecordingDelegate* screen { nullptr };
        std::vector<std::string> heard;
        std::vector<bool> screenHadItsFailure;
    };
    struct Case {
        const char* reply;
        bool signedOut;
    };
    const Case cases[] {
        { R"({"statusCode":401,"msg":"Session expired"})", true },
        { R"({"statusCode":401})", true },
        { R"({"statusCode":400,"msg":"Too far"})", false },
        { R"({"statusCode":500,"msg":"Down"})", false },
        { R"({"statusCode":200})", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        signIn(20);
        RecordingDelegate sender;
        Listener signOut;
        signOut.screen = &sender;
        listener->setSignOutDelegate(&signOut);
        listener->setKRServerDelegate(&sender);
        sendAndAnswer(REQ_HIRE_MINER, c.reply);
        EXPECT_EQ(signOut.heard.size(), c.signedOut ? 1u : 0u);
        if (c.signedOut) {
            EXPECT_EQ(signOut.heard[0], sender.calls.at(0).message);
            EXPECT_TRUE(signOut.screenHadItsFailure[0]);
        }
        listener->setKRServerDelegate(nullptr);
    }
    // Cleared, or gone, it hears nothing more; another listener is left as it is.
    Listener leaving;
    Listener other;
    listener->setSignOutDelegate(&leaving);
    listener->clearSignOutDelegate(&other);
    EXPECT_EQ(listener->getSignOutDelegate(), &leaving);
    listener->clearSignOutDelegate(&leaving);
    signIn(20);
    sendAndAnswer(REQ_HIRE_MINER, R"({"statusCode":401})");
    EXPECT_TRUE(leaving.heard.empty());
    {
        Listener destroyed;
        listener->setSignOutDelegate(&destroyed);
    }
    EXPECT_EQ(listener->getSignOutDelegate(), nullptr);
}

TEST_F(KRServerListenerTest, AReplyGoesToTheScreenThatSentIt)
{
    RecordingDelegate other;
    listener->setKRServerDelegate(&screen);
    listener->postRequestToServerWithData("{}", REQ_TILE_MINE);
    listener->setKRServerDelegate(&other);
    listener->getRequestToServerWithData("", REQ_GET_GAME_DATA);

    // Answered in reverse order, so a client that paired replies with delegates by arrival would
    // fail.
    answer(1, R"({"statusCode":200,"items":[]})");
    answer(0, R"({"statusCode":400,"msg":"Too far"})");
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].tag, REQ_TILE_MINE);
    EXPECT_EQ(screen.calls[0].message, "Too far");
    ASSERT_EQ(other.calls.size(), 1u);
    EXPECT_EQ(other.calls[0].tag, REQ_GET_GAME_DATA);
    EXPECT_EQ(listener->getKRServerDelegate(), &other);

    // Sent with no delegate: the reply is read, but nobody takes it.
    listener->setKRServerDelegate(nullptr);
    listener->postRequestToServerWithData("{}", REQ_PROPER_EXIT);
    listener->setKRServerDelegate(&screen);
    // Index 2 because the list was not cleared. The delegate was null at send time, and setting
    // one before the reply does not attach it to the request.
    answer(2, R"({"statusCode":200})");
    // Still the one call from the first half of the test.
    EXPECT_EQ(screen.calls.size(), 1u);
}

TEST_F(KRServerListenerTest, ADestroyedSenderReceivesNothing)
{
    RecordingDelegate current;
    {
        // Destroyed at the closing brace while both requests are pending, as when a screen closes
        // early.
        auto sender = std::make_unique<RecordingDelegate>();
        listener->setKRServerDelegate(sender.get());
        listener->postRequestToServerWithData("{}", REQ_SHOP);
        // Two requests, so that a success and a failure can both come back after the sender is
        // gone.
        listener->postRequestToServerWithData("{}", REQ_SHOP);
    }
    // Destroying a delegate also takes it off the listener, so no dangling pointer stays behind as
    // the current one.
    EXPECT_EQ(listener->getKRServerDelegate(), nullptr);
    listener->setKRServerDelegate(&current);
    answer(0, R"({"statusCode":200})");
    answer(1, R"({"statusCode":500,"msg":"x"})");
    // The replies are dropped, not passed on to whichever delegate is current. Calling the old one
    // would touch freed memory.
    EXPECT_TRUE(current.calls.empty());
}

TEST_F(KRServerListenerTest, NoSecretReachesTheLog)
{
    const std::string token = "eyJhbGciOiJIUzI1NiJ9.session-token-value";
    const std::string password = "hunter2-typed";
    const std::string otp = "482913";
    eng::LogCapture log;
    KRPlayerProfileData::getInstance()->setPlayerAuthToken(token);
    listener->setKRServerDelegate(&screen);

    listener->postRequestToServerWithData("{\"email\":\"a@b.co\",\"password\":\"" + password + "\"}", REQ_LOGIN);
    listener->postRequestToServerWithData("{\"email\":\"a@b.co\",\"token\":\"" + otp + "\", \"password\":\"" + password + "\" }", REQ_REGISTER);
    listener->postRequestToServerWithData("{\"email\":\"a@b.co\",\"token\":\"" + otp + "\", \"password\":\"" + password + "\" }", REQ_RESET_PASSWORD);
    // The token withdrawal's two bodies: the amount alone, then with the mailed code.
    listener->postRequestToServerWithData("{\"glinters\":\"25.000000\" }", REQ_WITHDRAW_REQUEST);
    listener->postRequestToServerWithData("{\"glinters\":\"25.000000\",\"token\":\"" + otp + "\"}", REQ_WITHDRAW_REQUEST);
    // Bodies that are logged still lose their secrets.
    listener->putRequestToServerWithData("{\"userName\":\"digger\",\"password\":\"" + password + "\"}", REQ_UPDATE_USER);
    listener->getRequestToServerWithData("", REQ_GET_LEADERBOARD);

    const std::string signedIn = "{\"statusCode\":200,\"msg\":\"Logged in successfully.\",\"user\":{\"token\":\"" + token + "\",\"userName\":\"digger\"}}";
    answer(0, signedIn);
    answer(1, signedIn);
    answer(5, "{\"statusCode\":200,\"user\":{\"userName\":\"digger\",\"Token\" : \"" + token + "\"}}");
    answer(6, "{\"statusCode\":200,\"list\":[{\"apiKey\":\"" + kApiKey + "\"},{\"authorization\":{\"v\":\"" + token + "\"}}]}");

    for (const std::string& secret : { token, password, otp, kApiKey })
        EXPECT_FALSE(log.contains(secret)) << secret;
    EXPECT_EQ(log.count("Params - "), 2u);
    EXPECT_EQ(log.count("API Called "), 7u);
    EXPECT_FALSE(log.contains("glinters"));
    EXPECT_EQ(log.count("TAG RECEIVED: "), 4u);
    EXPECT_EQ(log.count("DATA RECEIVED: "), 2u);
    EXPECT_TRUE(log.contains("\"userName\":\"digger\""));
    EXPECT_FALSE(log.contains("a@b.co"));
}

TEST_F(KRServerListenerTest, WhatComesFromOutsideIsLoggedEscapedBoundedAndWithoutPersonalData)
{
    eng::LogCapture log;
    listener->setKRServerDelegate(&screen);
    for (int i = 0; i < 3; ++i)
        listener->getRequestToServerWithData("", REQ_GET_LEADERBOARD);
    answer(0, "not json\nI/desktop: FORGED line\x1b]0;owned\x07");
    answer(1, R"({"statusCode":200,"list":[{"userName":"digger","email":"other.player@example.com"}]})");
    const std::string huge = "{\"statusCode\":200,\"pad\":\"" + std::string(15 * 1024 * 1024, 'p') + "\"}";
    answer(2, huge);

    for (const eng::LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find_first_of("\n\x1b\x07"), std::string::npos) << line.text;
        EXPECT_LT(line.text.size(), 4096u);
    }
    EXPECT_TRUE(log.contains("DATA RECEIVED: not json\\nI/desktop: FORGED line\\x1b]0;owned\\x07"));
    EXPECT_FALSE(log.contains("other.player"));
    EXPECT_TRUE(log.contains("[" + std::to_string(huge.size()) + " bytes]"));
}

TEST_F(KRServerListenerTest, AnAddressIsLoggedWithoutItsCredentials)
{
    settings->setServerUrl("http://user:secret@127.0.0.1:9/");
    eng::LogCapture log;
    listener->getRequestToServerWithData("", REQ_GET_LEADERBOARD);
    EXPECT_TRUE(log.contains("API Called http://127.0.0.1:9/v1/leaderboard"));
    EXPECT_FALSE(log.contains("secret"));
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].getUrl(), "http://user:secret@127.0.0.1:9/v1/leaderboard");
}

} // namespace
