// Ctrl-C or SIGTERM during a repair: the first asks the engine to stop, a
// second of the same signal ends the process at once.
#pragma once

#include <csignal>

namespace korva::cli {

// Set by the handler. The engine asks at every byte it scans, so the test is
// inline.
extern volatile std::sig_atomic_t g_stopRequested;

// Installs the handler for SIGINT and SIGTERM. After one delivery the default
// action of that signal is back in place.
void InstallStopHandler();

// True once SIGINT or SIGTERM has arrived.
inline bool StopRequested() {
  return g_stopRequested != 0;
}

// The exit status of a stopped run, as a shell reports death by that signal:
// 128 + the number of the first stop signal (130 for Ctrl-C).
int StopExitStatus();

}  // namespace korva::cli
