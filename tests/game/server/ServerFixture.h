#pragma once

#include "tests/support/DummyApiKey.h"
#include "tests/support/game/GameEnvironment.h"
#include "game/server/KRServerDelegate.h"
#include "game/server/KRServerListener.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/services/RecordingHttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace servertest {

// A dummy key of the shape the server expects.
inline const std::string kApiKey = test::kDummyApiKey;
inline const std::string kServerUrl = test::kGameServerUrl;

// One delegate call as a delegate saw it.
struct DelegateCall {
    enum Kind { DATA, FAILURE } kind;
    int tag;
    std::string message;
    picojson::object reply;
};

class RecordingDelegate : public KRServerDelegate {
public:
    void serverResponseComplete(int) override { }
    void serverListenerResponseFaliure(int tag, std::string message) override
    {
        calls.push_back({ DelegateCall::FAILURE, tag, std::move(message), {} });
    }
    void serverResponseCompletedWithData(int tag, picojson::object reply) override
    {
        calls.push_back({ DelegateCall::DATA, tag, {}, std::move(reply) });
    }

    std::vector<DelegateCall> calls;
};

// The game environment with no window: server tests drive the main-thread queue
// themselves.
class ServerFixture : public test::GameEnvironment {
protected:
    // Answers the index-th recorded request with a body, as the server would.
    void answer(std::size_t index, const std::string& body)
    {
        ASSERT_TRUE(http->respondWithBody(index, body));
        eng::MainThreadQueue::instance().runPending();
    }
    void runFrame() { eng::MainThreadQueue::instance().runPending(); }

    KRServerListener* listener = KRServerListener::getInstance();
};

} // namespace servertest
