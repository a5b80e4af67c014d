#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Work handed to the main thread from any thread (HTTP completions, plugin
// callbacks). The frame runs it in step 2, in the order it was posted.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    static MainThreadQueue& instance();

    void post(Task task);
    // Runs what was queued before the call; tasks posted while running wait for
    // the next frame, so a task that re-posts itself cannot stall a frame.
    std::size_t runPending();
    std::size_t pendingCount() const;
    void clear();

private:
    MainThreadQueue() = default;
    mutable std::mutex m_mutex;
    std::vector<Task> m_tasks;
    std::atomic<bool> m_hasTasks { false };
};

} // namespace eng
