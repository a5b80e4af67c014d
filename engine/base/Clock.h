#pragma once

#include <cstdint>
#include <functional>

namespace eng {

// The wall clock the game reads (current time, time stamps sent to the server).
// Tests replace it; game time never comes from here but from the frame steps.
class WallClock {
public:
    using Source = std::function<int64_t()>;

    static int64_t nowMilliseconds();
    static int64_t nowSeconds() { return nowMilliseconds() / 1000; }
    // An empty source restores the system clock.
    static void setSource(Source source);
};

} // namespace eng
