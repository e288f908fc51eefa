// Ctrl-C during a repair: the first asks the engine to stop, a second kills.
#pragma once

#include <csignal>

namespace korva::cli {

// Set by the SIGINT handler. The engine asks at every byte it scans, so the
// test is inline.
extern volatile std::sig_atomic_t g_stopRequested;

// Installs the SIGINT handler. After the first SIGINT the default action is
// back in place, so a second Ctrl-C ends the process as usual.
void InstallStopHandler();

// True once SIGINT has arrived.
inline bool StopRequested() {
  return g_stopRequested != 0;
}

}  // namespace korva::cli
