/*
 * Draws all random numbers from one process-wide generator, so a seed repeats a sequence only if
 * the later calls come in the same order. The state starts from a constant, so unseeded runs
 * repeat too.
 */
#include "engine/core/Random.h"

namespace lw {

namespace {
// xoshiro128** with a splitmix64 seeder: small, fast and identical everywhere.
struct State {
    uint32_t s[4];
    State() { seedWith(0x5eed1e55u); }
    void seedWith(uint64_t v) {
        for (auto& w : s) {
            v += 0x9e3779b97f4a7c15ull;
            uint64_t z = v;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            w = static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
        }
        // An all-zero state would stay zero forever.
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    }
};
State& state() {
    static State st;
    return st;
}
uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::seed(uint64_t s) {
    state().seedWith(s);
}

uint32_t Random::next() {
    uint32_t* s = state().s;
    uint32_t result = rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

float Random::value() {
    // Divided as double so that the largest draw gives exactly 1.
    return static_cast<float>(static_cast<double>(next()) / 4294967295.0);
}

float Random::range(float a, float b) {
    return a + (b - a) * value();
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened first, because b - a can overflow int.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the choice uniform for spans that do not divide 2^32.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    // The limit is a multiple of span: for span 10 it is 4294967290, and the six draws from there
    // up are thrown away.
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

}  // namespace lw
