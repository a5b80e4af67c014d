#pragma once

// Sums and differences of stored counts. A stored count can be anything an old
// store or an old reply left, INT_MIN included, so the arithmetic is done in 64
// bits and the result saturated to the int range instead of overflowing.
class SaturatingCount {
public:
    SaturatingCount() = delete;

    static int sum(int a, int b);
    static int difference(int a, int b);
};
