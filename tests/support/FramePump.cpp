/*
 * Drives waiting tests from one polling loop, pollUntil(), which runs a step per round for
 * pumpUntil() and none for waitUntil(). The step and its flag are shared by all callers, and
 * ResponseLog reads the flag to judge where its completions ran.
 */
#include "tests/support/FramePump.h"

#include "engine/base/MainThreadQueue.h"

namespace test {

namespace {

// Set while a step runs, so a completion can tell that it came from one.
thread_local bool insideStep = false;

FramePump::Step& currentStep()
{
    static FramePump::Step step;
    return step;
}

// Gives the worker threads a moment between frames instead of spinning.
const std::chrono::microseconds kPause { 200 };

} // namespace

void FramePump::setStep(Step step)
{
    currentStep() = std::move(step);
}

void FramePump::step()
{
    // The flag is per thread, so a completion running on a worker during this step still reads
    // false there.
    insideStep = true;
    if (currentStep())
        currentStep()();
    else
        eng::MainThreadQueue::instance().runPending();
    insideStep = false;
}

bool FramePump::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return pollUntil(done, limit, true);
}

bool FramePump::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return pollUntil(done, limit, false);
}

bool FramePump::pollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, bool stepping)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so a zero limit still succeeds when it already
    // holds.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (stepping)
            step();
        if (!done())
            std::this_thread::sleep_for(kPause);
    }
    return true;
}

eng::HttpRequest::Completion ResponseLog::completion()
{
    // Captures this, so the log must outlive the requests. One stray completion leaves the result
    // false for good.
    return [this](const eng::HttpResponse& response) {
        m_allOnMainThread = m_allOnMainThread && insideStep && std::this_thread::get_id() == m_mainThread;
        m_responses.push_back(response);
    };
}

bool ResponseLog::waitFor(std::size_t count, std::chrono::milliseconds limit)
{
    return FramePump::pumpUntil([this, count] { return m_responses.size() >= count; }, limit);
}

} // namespace test
