/*
 * Reads the time in milliseconds from a replaceable source, or from the system clock, counted from
 * its epoch, while that source is empty.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace eng {

namespace {

WallClock::Source& source()
{
    static WallClock::Source current;
    return current;
}

} // namespace

int64_t WallClock::nowMilliseconds()
{
    if (source())
        return source()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::setSource(Source newSource)
{
    source() = std::move(newSource);
}

} // namespace eng
