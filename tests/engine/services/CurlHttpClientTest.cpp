/*
 * Runs the curl-based HTTP client against a scripted local server and checks what goes over the
 * wire, what comes back and on which thread. A test scripts replies, sends requests and waits on a
 * response log while the main thread queue is pumped, because completions are delivered through
 * that queue. The queue is one instance for the whole process, so the fixture empties it around
 * each test. The later tests destroy the client with transfers still open and check that its
 * thread ends and that no late completion runs.
 */
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/HttpResponse.h"
#include "tests/support/DummyApiKey.h"
#include "tests/support/FramePump.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using eng::CurlHttpClient;
using eng::HttpMethod;
using eng::HttpRequest;
using test::ScriptedReply;

const std::string kApiKey = test::kDummyApiKey;

// The client's worker threads alive now, found by the name the client gives them.
int httpThreadCount()
{
    // Linux lists each thread of the process as a folder under /proc/self/task, with the thread's
    // name in its comm file. If the list cannot be opened the count is 0.
    int count = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            // Skips the "." and ".." entries, which are not threads.
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            // A thread may end between the listing and this read; getline then fails and the entry
            // adds 0. The kernel keeps at most 15 characters of a name, so a longer kThreadName
            // would never match.
            count += std::getline(comm, name) && name == CurlHttpClient::kThreadName;
        }
        ::closedir(tasks);
    }
    return count;
}

// A joined thread can still be listed for a moment after the join returns (the
// kernel wakes the joiner before it drops the thread's entry), so a count is
// waited for rather than read once.
bool httpThreadsReach(int count)
{
    // Gives false if the count is not reached before the wait runs out, so callers must check the
    // result.
    return test::FramePump::waitUntil([count] { return httpThreadCount() == count; });
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // A completion left over from an earlier test would otherwise run during this one.
    void SetUp() override { eng::MainThreadQueue::instance().clear(); }
    // Runs before the fixture's members are destroyed, so no queued completion is left that could
    // write into a response log that is gone.
    void TearDown() override { eng::MainThreadQueue::instance().clear(); }

    // Builds a request whose completion records into responses. Tests that need another address,
    // other headers or another completion overwrite those fields before sending.
    HttpRequest request(HttpMethod method, const std::string& target, const std::string& tag = "5")
    {
        HttpRequest r;
        r.setMethod(method);
        r.setUrl(server.url(target));
        r.setTag(tag);
        r.setCompletion(responses.completion());
        return r;
    }

    // The 300 ms total limit is well below the 2000 ms delay of the time-out row, so that case
    // fails quickly.
    CurlHttpClient::Settings quick()
    {
        CurlHttpClient::Settings settings;
        settings.connectTimeout = 1000ms;
        settings.totalTimeout = 300ms;
        return settings;
    }

    // Clients are locals of the test bodies, so they are destroyed before the server they talk to
    // and the log their completions write to.
    test::ScriptedServer server;
    test::ResponseLog responses;
};

TEST_F(CurlHttpClientTest, RequestsArriveExactlyAndCompleteOnTheMainThread)
{
    struct Case {
        HttpMethod method;
        std::string target;
        std::vector<std::string> headers;
        std::string body;
        // What the server sees.
        std::string path;
        std::string query;
        // True for POST and PUT even when the body is empty, and false for GET and DELETE without
        // a body.
        bool hasContentLength;
    };
    const std::vector<std::string> json = { "Content-Type: application/json; charset=utf-8", "apiKey: " + kApiKey,
                                            "appVersion: 2.2.4", "platform: 2" };
    const std::vector<std::string> plain = { "apiKey: " + kApiKey, "authorization: token-0123456789" };
    const Case cases[] = {
        { HttpMethod::Post, "/v1/tile-mine", json, R"({"index":"5","userPosition":"4","withDynamite":"false"})",
          "/v1/tile-mine", "", true },
        { HttpMethod::Post, "/v1/proper-exit", json, "", "/v1/proper-exit", "", true },
        { HttpMethod::Get, "/v1/leaderboard?type=month&page=1", plain, "", "/v1/leaderboard", "type=month&page=1",
          false },
        { HttpMethod::Put, "/v1/user-stats", json, std::string("{\"a\":\"\xc3\xa9\"}"), "/v1/user-stats", "", true },
        { HttpMethod::Put, "/v1/tile-props", json, "", "/v1/tile-props", "", true },
        { HttpMethod::Delete, "/v1/thing", plain, "", "/v1/thing", "", false },
    };
    eng::LogCapture log;
    server.setFallback(ScriptedReply::json(R"({"statusCode":200})"));
    CurlHttpClient client;
    for (const Case& c : cases) {
        server.clearRequests();
        HttpRequest r = request(c.method, c.target, "tag " + c.path);
        r.setHeaders(c.headers);
        r.setBody(c.body);
        // The log grows across the rows, so its size before sending is the index at which this
        // row's response will appear.
        const std::size_t before = responses.size();
        client.send(std::move(r));
        ASSERT_TRUE(responses.waitFor(before + 1)) << c.target;

        ASSERT_EQ(server.requestCount(), 1u);
        const test::RecordedRequest got = server.lastRequest();
        EXPECT_EQ(got.method, eng::httpMethodName(c.method));
        EXPECT_EQ(got.path, c.path);
        EXPECT_EQ(got.query, c.query);
        EXPECT_EQ(got.body, c.body);
        for (const std::string& line : c.headers) {
            const auto colon = line.find(':');
            // Skips the colon and the one space after it: "platform: 2" is looked up as "platform"
            // and must carry "2".
            EXPECT_EQ(got.header(line.substr(0, colon)), line.substr(colon + 2)) << line;
        }
        // The rows without a JSON header must not gain a Content-Type, which libcurl adds by
        // itself to some requests with a body.
        EXPECT_EQ(got.hasHeader("Content-Type"), c.headers == json) << c.target;
        EXPECT_EQ(got.hasHeader("Content-Length"), c.hasContentLength) << c.target;
        // libcurl can send an Expect header and wait for a go-ahead before a body, which costs a
        // round trip.
        EXPECT_FALSE(got.hasHeader("Expect"));

        const eng::HttpResponse& response = responses[before];
        EXPECT_TRUE(response.succeeded) << response.errorText;
        EXPECT_EQ(response.statusCode, 200);
        EXPECT_EQ(response.body, R"({"statusCode":200})");
        EXPECT_EQ(response.tag, "tag " + c.path);
    }
    // The log must stay silent about the key, the paths and the body, even though all of them were
    // sent above.
    EXPECT_TRUE(responses.allOnMainThread());
    EXPECT_FALSE(log.contains(kApiKey));
    EXPECT_FALSE(log.contains("/v1/"));
    EXPECT_FALSE(log.contains("withDynamite"));
}

TEST_F(CurlHttpClientTest, BodyNeverChangesTheMethod)
{
    // libcurl turns any request with a body into a POST unless told otherwise.
    server.setFallback(ScriptedReply::json("{}"));
    CurlHttpClient client;
    for (HttpMethod method : { HttpMethod::Get, HttpMethod::Delete }) {
        HttpRequest r = request(method, "/v1/thing");
        r.setBody(R"({"id":"3"})");
        const std::size_t before = responses.size();
        client.send(std::move(r));
        ASSERT_TRUE(responses.waitFor(before + 1));
        EXPECT_EQ(server.lastRequest().method, eng::httpMethodName(method));
    }
}

TEST_F(CurlHttpClientTest, EveryKindOfFailureGivesAFailedResponse)
{
    // Kept alive for the whole test so that its port goes on refusing connections.
    const test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::string url;
        std::vector<std::string> headers;
        long status;
        std::string body;
    };
    const std::string base = server.url("/v1/game-data");
    // The status is what was received before the failure, and 0 if nothing was. A dropped or empty
    // reply therefore fails with status 200, while the 500 and 502 rows fail with their bodies
    // kept for the caller.
    const Case cases[] = {
        { "time-out", ScriptedReply::json("{}").after(2000ms), base, {}, 0, "" },
        { "refused", {}, "http://127.0.0.1:" + std::to_string(refusing.port()) + "/v1/game-data", {}, 0, "" },
        { "dropped", ScriptedReply::dropped(), base, {}, 200, "" },
        { "empty body", ScriptedReply::empty(), base, {}, 200, "" },
        { "server error", ScriptedReply::json(R"({"statusCode":500})", 500), base, {}, 500, R"({"statusCode":500})" },
        { "not json", ScriptedReply::text("<html>oops</html>", 502), base, {}, 502, "<html>oops</html>" },
        { "header injection", {}, base, { "authorization: x\r\nX-Evil: 1" }, 0, "" },
        { "other scheme", {}, "ftp://127.0.0.1/file", {}, 0, "" },
        { "bad address", {}, "not an address", {}, 0, "" },
    };
    CurlHttpClient client(quick());
    for (const Case& c : cases) {
        server.clearRequests();
        // The header injection row shares the base address but must never reach the server, so a
        // reply scripted for it would be left unused.
        if (c.url == base && c.headers.empty())
            server.script("GET", "/v1/game-data", c.reply);
        HttpRequest r = request(HttpMethod::Get, "");
        r.setUrl(c.url);
        r.setHeaders(c.headers);
        const std::size_t before = responses.size();
        client.send(std::move(r));
        ASSERT_TRUE(responses.waitFor(before + 1)) << c.name;
        const eng::HttpResponse& response = responses[before];
        EXPECT_FALSE(response.succeeded) << c.name;
        EXPECT_FALSE(response.errorText.empty()) << c.name;
        EXPECT_EQ(response.statusCode, c.status) << c.name;
        EXPECT_EQ(response.body, c.body) << c.name;
        EXPECT_EQ(response.tag, "5") << c.name;
        // Holds trivially for the other rows. The std::string makes this a comparison of text; two
        // const char pointers would be compared by address.
        EXPECT_TRUE(c.name != std::string("header injection") || server.requestCount() == 0u);
    }
}

TEST_F(CurlHttpClientTest, OutstandingRequestsCompleteInTheOrderTheyFinish)
{
    server.script("GET", "/slow", ScriptedReply::json(R"({"n":"slow"})").after(400ms));
    server.script("GET", "/fast", ScriptedReply::json(R"({"n":"fast"})"));
    // Uses the default limits, since the 300 ms total of quick() would cut off the reply that
    // takes 400 ms.
    CurlHttpClient client;
    client.send(request(HttpMethod::Get, "/slow", "slow"));
    // The slow request must have reached the server before the fast one is sent; otherwise the
    // order of completion would not show that the fast one overtook it.
    ASSERT_TRUE(test::FramePump::pumpUntil([&] { return server.requestCount() == 1; }));
    client.send(request(HttpMethod::Get, "/fast", "fast"));
    ASSERT_TRUE(responses.waitFor(2));
    EXPECT_EQ(responses[0].tag, "fast");
    EXPECT_EQ(responses[1].tag, "slow");
    EXPECT_EQ(responses[1].body, R"({"n":"slow"})");
}

// Notes the thread of every copy, move and destruction of what a completion
// captures: a counted reference there must only ever be touched on the main thread.
class CaptureProbe {
public:
    // Shared by all copies of a probe and by the test, so it outlives the client and can be read
    // afterwards. The mutex is there because a note could come from any thread.
    struct Record {
        std::mutex mutex;
        std::vector<std::thread::id> threads;
        void note()
        {
            std::lock_guard lock(mutex);
            threads.push_back(std::this_thread::get_id());
        }
    };
    explicit CaptureProbe(std::shared_ptr<Record> record) : m_record(std::move(record)) { }
    CaptureProbe(const CaptureProbe& other) : m_record(other.m_record) { m_record->note(); }
    // Copies the pointer instead of moving it, because the moved-from probe is still destroyed
    // later and its destructor needs a record to write to.
    CaptureProbe(CaptureProbe&& other) noexcept : m_record(other.m_record) { m_record->note(); }
    CaptureProbe& operator=(const CaptureProbe&) = delete;
    ~CaptureProbe() { m_record->note(); }

private:
    std::shared_ptr<Record> m_record;
};

TEST_F(CurlHttpClientTest, ACompletionIsCopiedAndDestroyedOnlyOnTheMainThread)
{
    server.setStandingReply("GET", "/fast", ScriptedReply::json("{}"));
    server.setStandingReply("GET", "/slow", ScriptedReply::json("{}").after(3000ms));
    auto record = std::make_shared<CaptureProbe::Record>();
    const auto probed = [&](const std::string& target, std::vector<std::string> headers = {}) {
        HttpRequest r = request(HttpMethod::Get, target);
        r.setHeaders(std::move(headers));
        // The probe lives inside the completion, so whatever copies, moves or drops the completion
        // leaves a note.
        r.setCompletion([probe = CaptureProbe(record), log = responses.completion()](const eng::HttpResponse& response) {
            log(response);
        });
        return r;
    };
    {
        CurlHttpClient client;
        client.send(probed("/fast"));
        client.send(probed("/fast", { "a: b\r\nc: d" })); // refused before any transfer
        ASSERT_TRUE(responses.waitFor(2));
        client.send(probed("/slow")); // still in flight when the client goes
        // Two requests arrive, the first /fast and /slow, since the one with the line break is
        // never sent. Waiting for both makes sure the client is destroyed with /slow open, so its
        // unused completion has to be dropped on this thread.
        ASSERT_TRUE(test::FramePump::waitUntil([&] { return server.requestCount() == 2; }));
    }
    const std::thread::id main = std::this_thread::get_id();
    std::lock_guard lock(record->mutex);
    // Without any notes the loop below would pass without checking anything.
    EXPECT_FALSE(record->threads.empty());
    for (std::thread::id thread : record->threads)
        EXPECT_EQ(thread, main);
}

TEST_F(CurlHttpClientTest, ShutdownWithTransfersInFlightIsClean)
{
    server.setStandingReply("GET", "/slow", ScriptedReply::json("{}").after(3000ms));
    server.setStandingReply("GET", "/fast", ScriptedReply::json("{}"));
    {
        CurlHttpClient warmUp;
        warmUp.send(request(HttpMethod::Get, "/fast"));
        // This is the one response that may be in the log when the test ends.
        ASSERT_TRUE(responses.waitFor(1));
    }
    ASSERT_TRUE(httpThreadsReach(0));
    {
        CurlHttpClient client;
        // The worker is running before any request is sent, and there is just one.
        ASSERT_TRUE(httpThreadsReach(1));
        client.send(request(HttpMethod::Get, "/slow"));
        client.send(request(HttpMethod::Get, "/fast"));
        // The fast one's completion is queued but has not run when the client goes.
        ASSERT_TRUE(test::FramePump::waitUntil([] { return eng::MainThreadQueue::instance().pendingCount() > 0; }));
        // Throws the fast completion away without running it, so the count awaited next can only
        // come from the following request.
        eng::MainThreadQueue::instance().clear();
        client.send(request(HttpMethod::Get, "/fast"));
        // Four requests are the warm-up, /slow and two /fast. waitUntil leaves the queue unrun, so
        // the client is destroyed with one completion queued and /slow still in flight.
        ASSERT_TRUE(test::FramePump::waitUntil([&] {
            return server.requestCount() == 4 && eng::MainThreadQueue::instance().pendingCount() > 0;
        }));
    }
    EXPECT_TRUE(httpThreadsReach(0)) << httpThreadCount();
    // The wait has to time out: neither the completion left in the queue nor the one for /slow may
    // run once the client is gone.
    EXPECT_FALSE(responses.waitFor(2, 100ms));
    EXPECT_EQ(responses.size(), 1u);
}

} // namespace
