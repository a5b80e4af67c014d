#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace eng {

// Posts work to the main thread on behalf of an owner that may be gone before the
// frame runs it: once the channel is closed (at the latest when it is destroyed),
// nothing posted through it runs any more.
class MainThreadChannel {
public:
    MainThreadChannel() = default;
    MainThreadChannel(const MainThreadChannel&) = delete;
    MainThreadChannel& operator=(const MainThreadChannel&) = delete;
    ~MainThreadChannel() { close(); }

    // May be called from any thread.
    void post(std::function<void()> task);
    void close() { m_open->store(false); }

private:
    std::shared_ptr<std::atomic<bool>> m_open { std::make_shared<std::atomic<bool>>(true) };
};

} // namespace eng
