#pragma once
// SIGTERM and SIGINT (`kill`, `timeout`, Ctrl-C) as a request to stop, which the frame loop
// answers between two frames: settings saved, event log closed, exit code 128 + the signal.
//
//   StopSignals::install();                         // once, before the window opens
//   if (int sig = StopSignals::received()) return end(128 + sig);
namespace lw {

class StopSignals {
public:
    /// Catches SIGTERM and SIGINT from now on (the window library is told to leave them alone).
    static void install();
    /// The signal that asked the program to stop, or 0.
    static int received();
    /// "SIGTERM", "SIGINT", or the number.
    static const char* name(int sig);
    /// Test hook: forgets a received signal.
    static void reset();
};

}  // namespace lw
