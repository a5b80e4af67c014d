#pragma once

#include <cstddef>

namespace test {

// Counts the calls of the global operator new while counting is on, on any
// thread. A test that uses it replaces operator new and delete for its whole
// program; under AddressSanitizer the allocator is the sanitizer's own and
// nothing is counted (`available()` is false).
class AllocationCount {
public:
    AllocationCount() = delete;

    static bool available();
    // The count back to zero.
    static void reset();
    static void start();
    // Counts the calling thread's allocations only: what a frame of the main
    // thread allocates, whatever the network threads do meanwhile.
    static void startOnThisThread();
    // Counting off (either way); the allocations counted since the last reset().
    static std::size_t stop();
};

} // namespace test
