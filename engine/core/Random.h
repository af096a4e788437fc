#pragma once
// The seedable random source. Same seed, same sequence, on every platform.
#include <cstdint>

namespace lw {

class Random {
public:
    static void seed(uint64_t s);
    /// A float in [a, b], both ends included.
    static float range(float a, float b);
    /// An integer in [a, b): b is excluded. Returns a when b <= a.
    static int range(int a, int b);
    /// A float in [0, 1], both ends included.
    static float value();
    static uint32_t next();
};

}  // namespace lw
