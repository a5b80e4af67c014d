// The services against the bare libraries they wrap, measured in the same run:
// the settings store's set+get against a raw SQLite upsert+select, and 1,000
// request round trips through the HTTP client against a bare libcurl loop, both
// against the scripted loopback server. Each reports "ratio" (ours / bare).
// The secure store's write of a token (two fsyncs, on the calling thread, which
// the sign-in relies on) is timed per write, with its slowest.
#include "engine/base/MainThreadQueue.h"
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
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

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
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                           "WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_db,
                           "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
                           "excluded.value",
                           -1, &m_upsert, nullptr);
        sqlite3_prepare_v2(m_db, "SELECT value FROM settings WHERE key = ?1", -1, &m_select, nullptr);
    }
    ~RawSqlite()
    {
        sqlite3_finalize(m_upsert);
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }

    void set(const std::string& key, const std::string& value)
    {
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        sqlite3_step(m_upsert);
        sqlite3_reset(m_upsert);
    }
    int get(const std::string& key)
    {
        sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int value = 0;
        if (sqlite3_step(m_select) == SQLITE_ROW)
            value = sqlite3_column_int(m_select, 0);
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
        for (int i = 0; i < kBlock; ++i) {
            const std::string& key = keys[i % 5];
            store.setInt(key, i);
            benchmark::DoNotOptimize(store.getInt(key));
        }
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
        state.SetIterationTime(ourBlock);
    }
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

const int kRoundTrips = 1000;
// The round trips alternate between the two sides in blocks this long, so a
// burst of the machine's load lands on both sides alike.
const int kBlock = 50;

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

double bareCurl(CURL* easy, const std::string& url, int count)
{
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json; charset=utf-8");
    headers = curl_slist_append(headers, "platform: 2");
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, R"({"index":"5"})");
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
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
        for (int done = 0; done < kRoundTrips; done += kBlock) {
            ourRun += throughClient(client, url, kBlock);
            bare += bareCurl(easy, url, kBlock);
        }
        ours += ourRun;
        state.SetIterationTime(ourRun);
    }
    curl_easy_cleanup(easy);
    eng::MainThreadQueue::instance().clear();
    state.counters["client_ms"] = ours / static_cast<double>(state.iterations()) * 1e3;
    state.counters["curl_ms"] = bare / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = ours / bare;
}
BENCHMARK(ThousandRoundTripsAgainstBareCurl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
