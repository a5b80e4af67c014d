/*
 * Puts the three senders through one table-driven test, so they are held to the same contract. In
 * each pass the signed-out attempt comes first and must leave no trace; two signed-in sends
 * follow, one without a screen and one with, and the reply to the second must reach the receiver.
 */
#include "PopUpFixture.h"

#include "game/server/SignedInRequest.h"

#include "game/core/KRPlayerProfileData.h"

namespace {

using servertest::RecordingDelegate;

class SignedInRequestTest : public servertest::PopUpFixture { };

struct Kind {
    const char* name;
    // The senders share this signature, which lets one loop call them through a pointer.
    bool (*send)(eng::Node*, KRServerDelegate*, std::string, ServerRequest);
    eng::HttpMethod method;
    ServerRequest tag;
    const char* payload;
    const char* url;
    const char* body;
};
// The payload of post and put becomes the body. That of get is appended to the URL and must bring
// its own question mark, while the body stays empty.
const Kind kKinds[] = {
    { "post", &SignedInRequest::post, eng::HttpMethod::Post, REQ_SHOP, R"({"itemId":"a"})", "/v1/shop",
      R"({"itemId":"a"})" },
    { "get", &SignedInRequest::get, eng::HttpMethod::Get, REQ_GET_LEADERBOARD, "?type=2", "/v1/leaderboard?type=2",
      "" },
    { "put", &SignedInRequest::put, eng::HttpMethod::Put, REQ_UPDATE_USER_STATS, R"({"coins":1})",
      "/v1/user-stats", R"({"coins":1})" },
};

// Signed out, nothing goes, nothing covers the screen and the delegate stays;
// signed in, the request goes with its method and payload, under the busy
// indicator when a screen is given, and its reply reaches the receiver.
TEST_F(SignedInRequestTest, GoesOnlyWhileSignedInAndSaysSo)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        http->clear();
        RecordingDelegate before;
        RecordingDelegate receiver;
        eng::Node* screen = eng::Node::create();
        scene->addChild(screen);
        // Registered beforehand to show that a refused send does not replace the current delegate.
        listener->setKRServerDelegate(&before);

        KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
        EXPECT_FALSE(kind.send(screen, &receiver, kind.payload, kind.tag));
        EXPECT_TRUE(http->requests().empty());
        EXPECT_FALSE(isBusy(screen));
        EXPECT_EQ(listener->getKRServerDelegate(), &before);

        KRPlayerProfileData::getInstance()->setPlayerAuthToken("signed-in-token-0123456789");
        EXPECT_TRUE(kind.send(nullptr, &receiver, kind.payload, kind.tag));
        EXPECT_FALSE(isBusy(screen));
        EXPECT_TRUE(kind.send(screen, &receiver, kind.payload, kind.tag));
        EXPECT_TRUE(isBusy(screen));
        ASSERT_EQ(http->requests().size(), 2u);
        for (const eng::HttpRequest& sent : http->requests()) {
            EXPECT_EQ(sent.getMethod(), kind.method);
            EXPECT_EQ(sent.getUrl(), servertest::kServerUrl + kind.url);
            EXPECT_EQ(sent.getBody(), kind.body);
        }
        EXPECT_TRUE(receiver.calls.empty()) << "a reply before the call returned";
        // Index 1 is the send with the screen.
        answer(1, R"({"statusCode":200})");
        ASSERT_EQ(receiver.calls.size(), 1u);
        EXPECT_EQ(receiver.calls[0].tag, kind.tag);
        screen->removeFromParent();
        // The receivers are locals of this pass, so the listener must drop its pointer before they
        // go out of scope.
        listener->setKRServerDelegate(nullptr);
    }
}

} // namespace
