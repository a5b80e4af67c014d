#pragma once

#include <cmath>
#include <limits>
#include <optional>

namespace eng {

// A number from outside (a file, a reply, a script) as an integer: truncated
// toward zero and saturated to the type's range; NaN has none. A plain cast of a
// value outside the range is undefined behaviour, so outside numbers go through here.
template <typename Integer>
std::optional<Integer> truncateSaturated(double number)
{
    if (std::isnan(number))
        return std::nullopt;
    // The highest value of a 64-bit integer rounds up as a double, so the test is >=.
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double kHighest = static_cast<double>(std::numeric_limits<Integer>::max());
    if (number <= kLowest)
        return std::numeric_limits<Integer>::min();
    if (number >= kHighest)
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(std::trunc(number));
}

inline std::optional<int> truncatedInt(double number)
{
    return truncateSaturated<int>(number);
}

} // namespace eng
