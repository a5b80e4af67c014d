#include "engine/base/MainThreadQueue.h"

namespace eng {

MainThreadQueue& MainThreadQueue::instance()
{
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(Task task)
{
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
    m_hasTasks.store(true, std::memory_order_release);
}

std::size_t MainThreadQueue::runPending()
{
    // Most frames have nothing queued: they never take the lock that a worker
    // posting its result would then have to wait for.
    if (!m_hasTasks.load(std::memory_order_acquire))
        return 0;
    std::vector<Task> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_tasks);
        m_hasTasks.store(false, std::memory_order_relaxed);
    }
    for (Task& task : batch)
        task();
    return batch.size();
}

std::size_t MainThreadQueue::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

void MainThreadQueue::clear()
{
    std::lock_guard lock(m_mutex);
    m_tasks.clear();
    m_hasTasks.store(false, std::memory_order_relaxed);
}

} // namespace eng
