/*
 * Records SIGTERM and SIGINT in one flag that the program polls through received(). The handler
 * only stores the number, because very little else is allowed inside a signal handler.
 */
#include "engine/platform/StopSignals.h"

#include <csignal>

#include <SDL.h>

namespace lw {

namespace {
// A volatile sig_atomic_t can be written by a handler while normal code reads it. A later signal
// overwrites an earlier one.
volatile std::sig_atomic_t g_received = 0;

extern "C" void onStopSignal(int sig) {
    g_received = sig;
}
}  // namespace

void StopSignals::install() {
    // Otherwise the window library turns them into a plain quit, exit code 0.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // Lets many interrupted system calls resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int StopSignals::received() {
    return g_received;
}

const char* StopSignals::name(int sig) {
    switch (sig) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

void StopSignals::reset() {
    g_received = 0;
}

}  // namespace lw
