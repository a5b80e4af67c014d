/*
 * Draws uniform numbers from one generator shared by the whole process, so seeding it restarts the
 * sequence for every caller.
 */
#include "engine/base/Random.h"

namespace eng {

std::mt19937& Random::engine()
{
    static std::mt19937 generator { std::random_device {}() };
    return generator;
}

void Random::seed(uint32_t value)
{
    engine().seed(value);
}

int Random::uniformInt(int low, int high)
{
    if (high < low)
        return low;
    return std::uniform_int_distribution<int>(low, high)(engine());
}

double Random::uniformReal(double low, double high)
{
    // Written as a negation so that a NaN bound also returns low instead of reaching the
    // distribution.
    if (!(high > low))
        return low;
    return std::uniform_real_distribution<double>(low, high)(engine());
}

} // namespace eng
