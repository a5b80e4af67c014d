// The services against the bare libraries they wrap, measured in the same run:
// the settings store's set+get against a raw SQLite upsert+select, and 1,000
// request round trips through the HTTP client against a bare libcurl loop, both
// against the scripted loopback server. Each reports "ratio" (ours / bare).
// The secure store's write of a token (two fsyncs) is timed per write, with its
// slowest; the sign-in reply's frame is timed with that write made in the frame
// and with it on the store's own thread.
#include "game/server/KRLoginPopUp.h"
#include "game/server/KRServerListener.h"
#include "game/server/WBXLoginPopUpDelegate.h"

#include "game/core/KRPlayerProfileData.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/Services.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/DummyApiKey.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/FileSecureStore.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/SqliteKeyValueStore.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Reads the steady clock, which never runs backwards, so a change to the system time cannot
// distort or negate a measured span.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The same table, journal and statements as the store, with nothing around them.
class RawSqlite {
public:
    explicit RawSqlite(const std::string& path)
    {
        sqlite3_open(path.c_str(), &m_db);
        // In WAL mode with synchronous NORMAL, a commit appends to the log without waiting for a
        // disk sync, so the upserts measure SQLite's own work more than the disk's.
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                           "WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        // Both statements are compiled once, and only after the table exists, since SQLite
        // resolves table and column names while preparing. set and get then just bind, step and
        // reset.
        sqlite3_prepare_v2(m_db,
                           "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
                           "excluded.value",
                           -1, &m_upsert, nullptr);
        sqlite3_prepare_v2(m_db, "SELECT value FROM settings WHERE key = ?1", -1, &m_select, nullptr);
    }
    // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while any
    // prepared statement is still open.
    ~RawSqlite()
    {
        sqlite3_finalize(m_upsert);
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }

    // SQLITE_STATIC makes SQLite keep the caller's pointers instead of copying the text, so both
    // strings must live until the step is done. The bindings survive the reset, but every call
    // replaces them before stepping again.
    void set(const std::string& key, const std::string& value)
    {
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        sqlite3_step(m_upsert);
        sqlite3_reset(m_upsert);
    }
    // Returns 0 when the key has no row. The column holds text, which sqlite3_column_int converts,
    // so a stored "42" comes back as 42.
    int get(const std::string& key)
    {
        sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int value = 0;
        if (sqlite3_step(m_select) == SQLITE_ROW)
            value = sqlite3_column_int(m_select, 0);
        // The value is read before this reset, which ends the row's validity and the read
        // transaction, and lets the next call bind again.
        sqlite3_reset(m_select);
        return value;
    }

private:
    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_upsert { nullptr };
    sqlite3_stmt* m_select { nullptr };
};

void StoreSetGetAgainstRawSqlite(benchmark::State& state)
{
    test::TemporaryFolder folder;
    eng::SqliteKeyValueStore store(folder.file("store.db"));
    RawSqlite raw(folder.file("raw.db"));
    const int kBlock = 200;
    const std::string keys[] = { "GoldCount", "SilverCount", "CoalCount", "health", "water" };
    double ours = 0.0;
    double bare = 0.0;
    long operations = 0;
    for (auto _ : state) {
        // Alternating blocks, so drift in the machine's load hits both sides alike.
        auto start = Clock::now();
        // Each key is written 40 times per block; i = 7, for instance, goes to "CoalCount" (7 % 5
        // = 2).
        for (int i = 0; i < kBlock; ++i) {
            const std::string& key = keys[i % 5];
            store.setInt(key, i);
            benchmark::DoNotOptimize(store.getInt(key));
        }
        // Kept before start is reused for the raw side's block.
        const double ourBlock = secondsSince(start);
        start = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            const std::string& key = keys[i % 5];
            raw.set(key, std::to_string(i));
            benchmark::DoNotOptimize(raw.get(key));
        }
        bare += secondsSince(start);
        ours += ourBlock;
        operations += kBlock;
        // Only the store's block counts as iteration time; the raw side shows up in the counters
        // alone.
        state.SetIterationTime(ourBlock);
    }
    // Seconds per set+get pair, scaled to microseconds: 0.002 s over 200 pairs gives 10.
    state.counters["store_us"] = ours / operations * 1e6;
    state.counters["raw_us"] = bare / operations * 1e6;
    state.counters["ratio"] = ours / bare;
}
BENCHMARK(StoreSetGetAgainstRawSqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void SecureStoreTokenWrite(benchmark::State& state)
{
    const test::TemporaryFolder folder;
    eng::FileSecureStore store(folder.file("secure"));
    const std::string token(64, 't');
    double slowest = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(store.set("token", token));
        const double took = secondsSince(start);
        state.SetIterationTime(took);
        slowest = std::max(slowest, took);
        total += took;
    }
    state.counters["write_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["slowest_ms"] = slowest * 1e3;
}
BENCHMARK(SecureStoreTokenWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The protected storage as it was before its writes moved to a thread: every
// write, the sign-in's included, is made in the frame that asks for it (the
// default setThen of a store whose writes are immediate).
class WriteInTheFrame : public eng::SecureStore {
public:
    explicit WriteInTheFrame(eng::FileSecureStore& disk) : m_disk(disk) { }
    std::optional<std::string> get(const std::string& name) override { return m_disk.get(name); }
    bool set(const std::string& name, const std::string& value) override { return m_disk.set(name, value); }
    void remove(const std::string& name) override { m_disk.remove(name); }

private:
    eng::FileSecureStore& m_disk;
};

class SignInOpener : public WBXLoginPopUpDelegate {
public:
    void buttonCalled(int) override { }
    void loginSignupSuccessfull() override { signedIn = true; }
    void withdrawalOTP(std::string) override { }

    bool signedIn { false };
};

double frameSeconds(eng::Director& director)
{
    constexpr float kFrame = 1.0f / 60;
    const auto start = Clock::now();
    director.step(kFrame);
    return secondsSince(start);
}

// The login popup of the town gets the reply that signs the player in, with the
// protected storage on a real disk; the frames are stepped without drawing, so
// what differs is what the reply's handling does. "inline" writes the token in
// the reply's frame; "worker" hands it to the store's thread, which the next
// frames wait for without stalling (the benchmark waits for it between frames),
// and the sign-in ends in the frame that hears the outcome. The two ways
// alternate in every iteration. Reported: each way's reply frame (mean and
// slowest), the worker's outcome frame, and the slowest frame of each way.
void SignInReplyFrame(benchmark::State& state)
{
    const test::AssetFolder assets;
    const test::TemporaryFolder folder;
    eng::FileSecureStore disk(folder.file("protected"));
    auto settings = std::make_shared<eng::BuildSettings>();
    settings->setServerUrl("http://127.0.0.1:4000");
    settings->setApiKey(test::kDummyApiKey);
    auto http = std::make_shared<eng::RecordingHttpClient>();
    eng::Services::setBuildSettings(settings);
    eng::Services::setHttpClient(http);
    eng::Services::setStore(std::make_shared<eng::MemoryKeyValueStore>());
    eng::Director& director = eng::Director::getInstance();
    director.reset();
    director.setOpenGLView(eng::GLView::createWithFrameSize("bench", { 1136, 640 }));
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    director.step(1.0f / 60);

    const std::string reply = R"({"statusCode":200,"msg":"Logged in successfully.","user":{"token":")"
        + std::string(180, 't') + R"(","userName":"Digger","referralCode":"R9X"}})";
    // One sign-in: the reply frame's time, and the frame that ends it (0 when the reply's frame did).
    const auto signIn = [&](eng::SecureStore& secrets) {
        eng::Services::setSecureStore(std::shared_ptr<eng::SecureStore>(&secrets, [](eng::SecureStore*) { }));
        SignInOpener opener;
        KRLoginPopUp* popup = KRLoginPopUp::createPopup(AUTH_LOGIN);
        popup->setPopUpDelegate(&opener);
        scene->addChild(popup, 500);
        // The player types for a while: the popup's entrance is long over when the reply comes.
        for (int frame = 0; frame < 60; ++frame)
            director.step(1.0f / 60);
        KRServerListener* listener = KRServerListener::getInstance();
        listener->setKRServerDelegate(popup);
        listener->postRequestToServerWithData("{}", REQ_LOGIN);
        http->respondWithBody(http->requests().size() - 1, reply);
        std::pair<double, double> frames { frameSeconds(director), 0.0 };
        if (!opener.signedIn) {
            disk.finishWrites();
            frames.second = frameSeconds(director);
        }
        if (!opener.signedIn)
            state.SkipWithError("the sign-in did not end");
        KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
        disk.finishWrites();
        eng::MainThreadQueue::instance().runPending();
        return frames;
    };

    WriteInTheFrame inFrame(disk);
    std::vector<double> inlineReply, workerReply, workerOutcome;
    for (auto _ : state) {
        const auto before = signIn(inFrame);
        const auto after = signIn(disk);
        inlineReply.push_back(before.first);
        workerReply.push_back(after.first);
        workerOutcome.push_back(after.second);
        state.SetIterationTime(after.first);
        if (state.error_occurred())
            break;
    }
    const auto mean = [](const std::vector<double>& values) {
        double sum = 0;
        for (double value : values)
            sum += value;
        return values.empty() ? 0.0 : sum / static_cast<double>(values.size()) * 1e3;
    };
    const auto slowest = [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()) * 1e3;
    };
    state.counters["inline_reply_ms"] = mean(inlineReply);
    state.counters["inline_slowest_ms"] = slowest(inlineReply);
    state.counters["worker_reply_ms"] = mean(workerReply);
    state.counters["worker_outcome_ms"] = mean(workerOutcome);
    state.counters["worker_slowest_ms"] = std::max(slowest(workerReply), slowest(workerOutcome));
    director.reset();
    eng::MainThreadQueue::instance().clear();
    eng::Services::reset();
}
BENCHMARK(SignInReplyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

const int kRoundTrips = 1000;
// The round trips alternate between the two sides in blocks this long, so a
// burst of the machine's load lands on both sides alike.
const int kBlock = 50;

// Sends one request at a time: the count is noted before sending, then the main-thread queue is
// pumped until the completion raises it. Building the request is inside the timed span, as part of
// the client's cost.
double throughClient(eng::CurlHttpClient& client, const std::string& url, int count)
{
    int done = 0;
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        eng::HttpRequest request;
        request.setMethod(eng::HttpMethod::Post);
        request.setUrl(url);
        request.setHeaders({ "Content-Type: application/json; charset=utf-8", "platform: 2" });
        request.setBody(R"({"index":"5"})");
        request.setCompletion([&done](const eng::HttpResponse& response) { done += response.succeeded; });
        const int before = done;
        client.send(std::move(request));
        // The frame loop's task step, run as often as it can be.
        while (done == before)
            if (eng::MainThreadQueue::instance().runPending() == 0)
                std::this_thread::yield();
    }
    return secondsSince(start);
}

// Sends the same POST on a handle the caller keeps between calls, so libcurl can reuse its
// connection. Options are set before the clock starts.
double bareCurl(CURL* easy, const std::string& url, int count)
{
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json; charset=utf-8");
    headers = curl_slist_append(headers, "platform: 2");
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying; a string literal outlives every transfer.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, R"({"index":"5"})");
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    // The unary plus turns the lambda into a plain function pointer, which the variadic
    // curl_easy_setopt needs. Returning less than size * count would make libcurl abort the
    // transfer.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
        static_cast<std::string*>(out)->append(data, size * count);
        return size * count;
    });
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        body.clear();
        curl_easy_perform(easy);
    }
    const double seconds = secondsSince(start);
    // Freed only after the last transfer, as the handle merely points at the list; the next call
    // sets a new one before performing.
    curl_slist_free_all(headers);
    return seconds;
}

void ThousandRoundTripsAgainstBareCurl(benchmark::State& state)
{
    test::ScriptedServer server;
    server.setFallback(test::ScriptedReply::json(R"({"statusCode":200,"msg":"ok"})"));
    const std::string url = server.url("/v1/tile-mine");
    eng::CurlHttpClient client;
    CURL* easy = curl_easy_init();
    double ours = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        double ourRun = 0.0;
        // 1,000 trips in blocks of 50 make 20 alternating pairs per iteration.
        for (int done = 0; done < kRoundTrips; done += kBlock) {
            ourRun += throughClient(client, url, kBlock);
            bare += bareCurl(easy, url, kBlock);
        }
        ours += ourRun;
        state.SetIterationTime(ourRun);
    }
    curl_easy_cleanup(easy);
    eng::MainThreadQueue::instance().clear();
    // An iteration is 1,000 round trips, so this figure in milliseconds also reads as microseconds
    // per trip.
    state.counters["client_ms"] = ours / static_cast<double>(state.iterations()) * 1e3;
    state.counters["curl_ms"] = bare / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = ours / bare;
}
BENCHMARK(ThousandRoundTripsAgainstBareCurl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
