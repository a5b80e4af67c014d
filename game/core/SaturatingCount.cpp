/*
 * Widens the first operand, which makes the second follow, and clamps the result only when
 * narrowing it back.
 */
#include "game/core/SaturatingCount.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int saturated(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int SaturatingCount::sum(int a, int b)
{
    return saturated(int64_t { a } + b);
}

int SaturatingCount::difference(int a, int b)
{
    // 0 minus INT_MIN gives 2147483648, which comes back as 2147483647.
    return saturated(int64_t { a } - b);
}
