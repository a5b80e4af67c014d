// libFuzzer target: arbitrary bytes as the reply to a request, through the real
// client dispatch (KRServerListener over the recording HTTP client), to a
// delegate that runs every reader of fuzz::replyHandlers(). Every request must be
// answered exactly once, whatever came back.
//
// Input: byte 0 picks the request tag, byte 1 how the transfer ended (bit 0: it
// failed before a body arrived), the rest is the body.
#include "fuzz/ReplyHandlers.h"

#include "game/server/KRServerDelegate.h"
#include "game/server/KRServerListener.h"
#include "game/server/ServerRoute.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/Services.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kTagCount = REQ_MAP_WITHDRAW_REQUEST + 1;
constexpr std::size_t kHeaderBytes = 2;
const eng::HttpMethod kMethods[] = { eng::HttpMethod::Get, eng::HttpMethod::Post, eng::HttpMethod::Put };

class CountingDelegate : public KRServerDelegate {
public:
    void serverResponseComplete(int) override { }
    void serverListenerResponseFaliure(int tag, std::string) override { answer(tag); }
    void serverResponseCompletedWithData(int tag, picojson::object reply) override
    {
        answer(tag);
        for (const fuzz::ReplyHandler& handler : fuzz::replyHandlers())
            if (handler.tags.empty() || std::count(handler.tags.begin(), handler.tags.end(), tag))
                handler.read(tag, reply);
    }

    int answers { 0 };
    int lastTag { -1 };

private:
    void answer(int tag)
    {
        ++answers;
        lastTag = tag;
    }
};

std::shared_ptr<eng::RecordingHttpClient> s_http;

void send(ServerRequest tag)
{
    KRServerListener* listener = KRServerListener::getInstance();
    eng::HttpMethod method = eng::HttpMethod::Post;
    for (eng::HttpMethod candidate : kMethods)
        if (ServerRoute::find(tag, candidate))
            method = candidate;
    switch (method) {
    case eng::HttpMethod::Get: listener->getRequestToServerWithData("", tag); break;
    case eng::HttpMethod::Put: listener->putRequestToServerWithData("{}", tag); break;
    default: listener->postRequestToServerWithData("{}", tag); break;
    }
}

[[noreturn]] void fail(const char* what, int tag, int answers)
{
    std::fprintf(stderr, "reply fuzzer: %s (tag %d, %d answers)\n", what, tag, answers);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The client logs every reply; at fuzzing speed that is all the fuzzer would do.
    eng::setLogSink([](const eng::LogLine&) { });
    auto settings = std::make_shared<eng::BuildSettings>();
    settings->setServerUrl("http://127.0.0.1:9");
    settings->setApiKey("fuzz");
    s_http = std::make_shared<eng::RecordingHttpClient>();
    eng::Services::setStore(std::make_shared<eng::MemoryKeyValueStore>());
    eng::Services::setSecureStore(std::make_shared<eng::MemorySecureStore>());
    eng::Services::setHttpClient(s_http);
    eng::Services::setBuildSettings(settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeaderBytes)
        return 0;
    const auto tag = static_cast<ServerRequest>(data[0] % kTagCount);
    const bool transferFailed = data[1] & 1;

    CountingDelegate delegate;
    KRServerListener* listener = KRServerListener::getInstance();
    listener->setKRServerDelegate(&delegate);
    s_http->clear();
    send(tag);
    if (!s_http->requests().empty()) {
        eng::HttpResponse response;
        response.statusCode = transferFailed ? 0 : 200;
        if (!transferFailed)
            response.body.assign(reinterpret_cast<const char*>(data) + kHeaderBytes, size - kHeaderBytes);
        response.succeeded = !response.body.empty();
        s_http->respond(0, std::move(response));
    }
    eng::MainThreadQueue::instance().runPending();
    listener->setKRServerDelegate(nullptr);

    if (delegate.answers != 1)
        fail("a request was not answered exactly once", tag, delegate.answers);
    if (delegate.lastTag != tag)
        fail("the answer carried another tag", tag, delegate.answers);
    return 0;
}
