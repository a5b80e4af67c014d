#pragma once

#include "tests/support/DummyApiKey.h"
#include "game/server/KRServerDelegate.h"
#include "game/server/KRServerListener.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace servertest {

// A dummy key of the shape the server expects.
inline const std::string kApiKey = test::kDummyApiKey;
inline const std::string kServerUrl = "http://127.0.0.1:4000";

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

// Installs in-memory storage, the recording HTTP client and the build settings
// of a test server for one test, and leaves the client without a delegate.
class ServerFixture : public ::testing::Test {
protected:
    ServerFixture()
    {
        settings->setServerUrl(kServerUrl);
        settings->setApiKey(kApiKey);
        eng::Services::setStore(store);
        eng::Services::setSecureStore(secure);
        eng::Services::setHttpClient(http);
        eng::Services::setBuildSettings(settings);
        eng::MainThreadQueue::instance().clear();
    }
    ~ServerFixture() override
    {
        listener->setKRServerDelegate(nullptr);
        eng::MainThreadQueue::instance().clear();
        eng::Services::reset();
    }

    // Answers the index-th recorded request with a body, as the server would.
    void answer(std::size_t index, const std::string& body)
    {
        ASSERT_TRUE(http->respondWithBody(index, body));
        eng::MainThreadQueue::instance().runPending();
    }
    void runFrame() { eng::MainThreadQueue::instance().runPending(); }

    std::shared_ptr<eng::MemoryKeyValueStore> store = std::make_shared<eng::MemoryKeyValueStore>();
    std::shared_ptr<eng::MemorySecureStore> secure = std::make_shared<eng::MemorySecureStore>();
    std::shared_ptr<eng::RecordingHttpClient> http = std::make_shared<eng::RecordingHttpClient>();
    std::shared_ptr<eng::BuildSettings> settings = std::make_shared<eng::BuildSettings>();
    KRServerListener* listener = KRServerListener::getInstance();
};

} // namespace servertest
