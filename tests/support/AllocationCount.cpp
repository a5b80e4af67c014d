#include "tests/support/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting { false };
// Counting on the thread that asked for it only.
thread_local bool t_counting { false };
std::atomic<std::size_t> g_allocations { 0 };

} // namespace

#if !defined(__SANITIZE_ADDRESS__)

// The library's other forms of new and its delete come down to this one and to free.

void* operator new(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed) || t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

#endif

namespace test {

bool AllocationCount::available()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

void AllocationCount::reset()
{
    g_allocations.store(0);
}

void AllocationCount::start()
{
    g_counting.store(true);
}

void AllocationCount::startOnThisThread()
{
    t_counting = true;
}

std::size_t AllocationCount::stop()
{
    g_counting.store(false);
    t_counting = false;
    return g_allocations.load();
}

} // namespace test
