/*
 * Sends requests through the listener over real HTTP transfers to a scripted server, then checks
 * both what arrived there and what came back to the delegate. A test scripts its replies by method
 * and path, sets a delegate, sends, and pumps frames until enough calls are recorded. Transfers
 * finish in their own time, so replies are told apart by tag or by delegate, not by arrival order.
 */
#include "ServerFixture.h"

#include "game/core/KRPlayerProfileData.h"

#include "engine/services/CurlHttpClient.h"

#include "tests/support/FramePump.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/ScriptedServer.h"

namespace {

using servertest::DelegateCall;
using servertest::kApiKey;
using servertest::RecordingDelegate;
using test::ScriptedReply;

// The client over real transfers to the scripted server.
class KRServerListenerLoopbackTest : public servertest::ServerFixture {
protected:
    // Runs after the base fixture is built, so the curl client is the one in place when a test
    // body starts sending.
    KRServerListenerLoopbackTest()
    {
        eng::Services::setHttpClient(std::make_shared<eng::CurlHttpClient>());
        settings->setServerUrl(server.baseUrl());
    }
    // The client goes first, so that the server does not sit out its kept-alive connections.
    ~KRServerListenerLoopbackTest() override { eng::Services::setHttpClient(nullptr); }

    // Any count from `count` upwards ends the wait, so success does not prove that no extra call
    // came. Callers assert the result before they read `calls`.
    bool waitForCalls(const RecordingDelegate& delegate, std::size_t count)
    {
        return test::FramePump::pumpUntil([&] { return delegate.calls.size() >= count; });
    }

    test::ScriptedServer server;
    RecordingDelegate screen;
};

TEST_F(KRServerListenerLoopbackTest, RequestsArriveAsSentAndRepliesComeBackByTag)
{
    // Longer than 10 characters, because the client leaves shorter tokens out of the headers.
    const std::string token = "eyJ0eXAiOiJKV1QifQ.loopback";
    KRPlayerProfileData::getInstance()->setPlayerAuthToken(token);
    server.script("POST", "/v1/tile-mine", ScriptedReply::json(R"({"statusCode":200,"updatedTiles":[]})"));
    // The query is part of the scripted key here, while a recorded request gives its path and
    // query separately.
    server.script("GET", "/v1/game-data?tileItems=true", ScriptedReply::json(R"({"statusCode":601,"msg":"Update"})"));
    server.script("PUT", "/v1/user-stats", ScriptedReply::json(R"({"statusCode":200})", 500));
    server.script("POST", "/v1/user/login", ScriptedReply::json(R"({"statusCode":400,"msg":"Wrong"})"));

    listener->setKRServerDelegate(&screen);
    listener->postRequestToServerWithData(R"({"index":"5"})", REQ_TILE_MINE);
    listener->getRequestToServerWithData("?tileItems=true", REQ_GET_GAME_DATA);
    listener->putRequestToServerWithData(R"({"health":"80"})", REQ_UPDATE_USER_STATS);
    listener->postRequestToServerWithData(R"({"email":"a@b.co","password":"secret1"})", REQ_LOGIN);
    ASSERT_TRUE(waitForCalls(screen, 4));

    // Only the body's code decides: an HTTP 500 with statusCode 200 is a success.
    std::map<int, DelegateCall> byTag;
    // `emplace` keeps the first call of a tag, and `at` throws if a tag got no answer, so a
    // missing reply fails the test.
    for (const DelegateCall& call : screen.calls)
        byTag.emplace(call.tag, call);
    EXPECT_EQ(byTag.at(REQ_TILE_MINE).kind, DelegateCall::DATA);
    EXPECT_EQ(byTag.at(REQ_GET_GAME_DATA).message, "Update");
    EXPECT_EQ(byTag.at(REQ_UPDATE_USER_STATS).kind, DelegateCall::DATA);
    EXPECT_EQ(byTag.at(REQ_LOGIN).message, "Wrong");

    for (const test::RecordedRequest& request : server.requests()) {
        SCOPED_TRACE(request.method + " " + request.path);
        EXPECT_EQ(request.header("apikey"), kApiKey);
        EXPECT_EQ(request.header("appversion"), "2.2.4");
        EXPECT_EQ(request.header("platform"), "2");
        // Login goes without the token even though one is stored: its route needs no sign-in.
        EXPECT_EQ(request.header("authorization"), request.path == "/v1/user/login" ? "" : token);
        EXPECT_EQ(request.hasHeader("content-type"), request.method != "GET");
        if (request.method == "GET") {
            EXPECT_EQ(request.query, "tileItems=true");
        } else if (request.method == "PUT") {
            EXPECT_EQ(request.body, R"({"health":"80"})");
        }
    }
}

TEST_F(KRServerListenerLoopbackTest, ADroppedOrRefusedTransferStillEndsInAFailure)
{
    server.script("POST", "/v1/sos-button", ScriptedReply::dropped());
    listener->setKRServerDelegate(&screen);
    listener->postRequestToServerWithData("{}", REQ_SOS_BUTTON);
    ASSERT_TRUE(waitForCalls(screen, 1));

    const test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    // The address changes after the first failure has arrived, so the two failures have separate
    // causes: a dropped reply, then a refused connection.
    settings->setServerUrl("http://127.0.0.1:" + std::to_string(refusing.port()));
    listener->postRequestToServerWithData("{}", REQ_PROPER_EXIT);
    ASSERT_TRUE(waitForCalls(screen, 2));
    for (const DelegateCall& call : screen.calls) {
        EXPECT_EQ(call.kind, DelegateCall::FAILURE);
        EXPECT_EQ(call.message, KRServerListener::kUnreachableText);
    }
}

TEST_F(KRServerListenerLoopbackTest, ASlowReplyStillReachesItsSenderAfterTheDelegateChanged)
{
    server.script("POST", "/v1/collect-bag",
                  ScriptedReply::json(R"({"statusCode":200})").after(std::chrono::milliseconds(100)));
    server.script("GET", "/v1/leaderboard", ScriptedReply::json(R"({"statusCode":200,"list":[]})"));
    // Dies with the test body, before the fixture's members, so its reply has to arrive during the
    // wait below.
    RecordingDelegate later;
    listener->setKRServerDelegate(&screen);
    listener->postRequestToServerWithData("{}", REQ_COLLECT_BAG);
    listener->setKRServerDelegate(&later);
    listener->getRequestToServerWithData("", REQ_GET_LEADERBOARD);
    // The two transfers run side by side, and a slow machine may finish either first.
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return screen.calls.size() == 1 && later.calls.size() == 1; }));
    // The wait required exactly one call on both delegates, so index 0 exists in both lists.
    EXPECT_EQ(screen.calls[0].tag, REQ_COLLECT_BAG);
    EXPECT_EQ(later.calls[0].tag, REQ_GET_LEADERBOARD);
}

} // namespace
