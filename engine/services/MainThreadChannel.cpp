/*
 * Queues tasks that check a shared flag when they run; co-owning the flag lets that check outlive
 * the channel.
 */
#include "engine/services/MainThreadChannel.h"

#include "engine/base/MainThreadQueue.h"

namespace eng {

void MainThreadChannel::post(std::function<void()> task)
{
    MainThreadQueue::instance().post([open = m_open, task = std::move(task)] {
        if (open->load())
            task();
    });
}

} // namespace eng
