#pragma once
// Every C++ allocation of the benchmark program is counted, so a benchmark can report what a
// frame allocates (allocationCount() after minus before).
#include <cstdint>

namespace lw::bench {

/// Allocations made through operator new since the program started.
uint64_t allocationCount();

}  // namespace lw::bench
