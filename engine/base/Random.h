#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The engine's shared random engine; tests seed it for repeatable runs.
class Random {
public:
    static std::mt19937& engine();
    static void seed(uint32_t value);
    // Uniform integer in [low, high] and real in [low, high).
    static int uniformInt(int low, int high);
    static double uniformReal(double low, double high);
};

} // namespace eng
