#include "engine/core/FrameTiming.h"

namespace lw {

namespace {
// Loading is timed on the main thread only; workers have no scopes.
int g_depth = 0;
double g_total = 0;
}  // namespace

LoadTime::Scope::Scope()
    : _outer(g_depth++ == 0), _start(_outer ? Clock::now() : Clock::time_point{}) {}

LoadTime::Scope::~Scope() {
    --g_depth;
    if (_outer) g_total += std::chrono::duration<double>(Clock::now() - _start).count();
}

double LoadTime::total() {
    return g_total;
}

}  // namespace lw
