#pragma once

#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/MainThreadChannel.h"

#include <chrono>
#include <cstdint>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace eng {

// The HTTP client on libcurl: every transfer runs in one curl multi handle, so
// connections and looked-up names are kept for the next request. send() hands
// its request to libcurl on the calling thread, which writes it out at once on a
// kept connection; a worker thread waits on the sockets (epoll) and the timers
// and carries each transfer on from there. The request is therefore on its way
// while the worker wakes, instead of after. Each completion is queued to the
// main thread as its transfer ends. TLS peer and host verification stay on, only
// http and https are spoken, redirects are not followed, and nothing of a request
// (address, headers, body) is logged: they carry the API key, the token and
// passwords.
//
// Completions never leave the main thread: send() keeps each one in a table of
// the main thread's own, the worker hands back only the response, and the
// completion is called and destroyed in the frame's task step. What a completion
// captures (a counted reference, a screen) is therefore never touched from two
// threads.
//
// Destroying the client aborts what is in flight: no completion runs after it,
// and its thread is joined. Destroy it on the main thread.
class CurlHttpClient : public HttpClient {
public:
    struct Settings {
        std::chrono::milliseconds connectTimeout { std::chrono::seconds(10) };
        std::chrono::milliseconds totalTimeout { std::chrono::seconds(30) };
        // A longer reply is cut off and fails rather than filling memory.
        std::size_t maxResponseBytes { 16u << 20 };
    };

    CurlHttpClient();
    explicit CurlHttpClient(Settings settings);
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;
    ~CurlHttpClient() override;

    void send(HttpRequest request) override;
    std::size_t pendingCount() const override { return m_completions.size(); }

    const Settings& getSettings() const { return m_settings; }

    // The worker thread's name, as a debugger, perf or top show it.
    static constexpr const char* kThreadName = "korvel-http";

private:
    struct Transfer;
    struct Finished {
        std::uint64_t id;
        HttpResponse response;
    };
    using Clock = std::chrono::steady_clock;

    void run();
    // The rest hold m_mutex: libcurl's multi handle is used by one thread at a time.
    void start(std::unique_ptr<Transfer> transfer);
    // Runs libcurl's timer if it is due.
    void runDueTimer();
    void act(int socket, int events);
    // A handle from the idle ones (reset to its defaults), or a new one.
    void* takeHandle();
    void returnHandle(void* easy);
    void finishDone();
    void complete(Transfer& transfer, HttpResponse response);
    // Outside the lock: the main thread, woken by a completion, may send its
    // next request at once and must not find the lock still held.
    void hand(std::vector<Finished>& finished);
    // Called by libcurl: which sockets to wait on, and when it next needs time.
    void watch(int socket, int what);
    void setTimer(long milliseconds);
    // Wakes the worker if libcurl now needs it sooner than the worker's wait ends.
    void wakeIfSooner();
    // On the main thread: the request's completion, called once and dropped.
    void deliver(std::uint64_t request, const HttpResponse& response);

    const Settings m_settings;
    std::mutex m_mutex;
    void* m_multi { nullptr };
    int m_epoll { -1 };
    int m_wake { -1 };
    bool m_stopping { false };
    std::optional<Clock::time_point> m_timer;
    Clock::time_point m_workerWakes { Clock::time_point::max() };
    std::map<void*, std::unique_ptr<Transfer>> m_active;
    std::vector<Finished> m_finished;
    // Finished handles kept for the next requests: making and freeing a handle
    // per request costs more than the rest of the client's work.
    std::vector<void*> m_idleHandles;
    // Owned by the main thread only.
    std::map<std::uint64_t, HttpRequest::Completion> m_completions;
    std::uint64_t m_nextRequest { 1 };
    MainThreadChannel m_channel;
    std::thread m_worker;
};

} // namespace eng
