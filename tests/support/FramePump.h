#pragma once

#include "engine/services/HttpResponse.h"
#include "engine/services/HttpRequest.h"

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace test {

// Runs the engine's frames for tests that wait on another thread (HTTP
// transfers): one step at a time until a condition holds or a wall-clock limit
// passes. The step defaults to the main-thread queue's run (frame step 2); a
// test with a running Director plugs its frame in instead.
class FramePump {
public:
    using Step = std::function<void()>;
    // Only a failing test waits this long, so it is set for a sanitizer build on
    // a loaded machine, where a dive's frames can take seconds.
    static constexpr std::chrono::milliseconds kDefaultLimit { 20000 };

    // An empty step restores the default.
    static void setStep(Step step);
    static void step();
    // Returns whether `done` held before the limit.
    static bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kDefaultLimit);
    // Waits, without running any frame, until `done` holds: for conditions about
    // work that must still be queued (a completion that has arrived but not run).
    static bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kDefaultLimit);

private:
    static bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, bool stepping);
};

// Collects the responses of requests, noting whether each completion ran on the
// thread that pumps the frames.
class ResponseLog {
public:
    eng::HttpRequest::Completion completion();

    const std::vector<eng::HttpResponse>& responses() const { return m_responses; }
    std::size_t size() const { return m_responses.size(); }
    const eng::HttpResponse& operator[](std::size_t i) const { return m_responses.at(i); }
    // True only while every completion so far ran on the main thread, inside a step.
    bool allOnMainThread() const { return m_allOnMainThread; }
    // Pumps frames until `count` responses have arrived (or the limit passed).
    bool waitFor(std::size_t count, std::chrono::milliseconds limit = FramePump::kDefaultLimit);

private:
    std::vector<eng::HttpResponse> m_responses;
    std::thread::id m_mainThread { std::this_thread::get_id() };
    bool m_allOnMainThread { true };
};

} // namespace test
