#include "cli/stop_signal.h"

#include <csignal>

namespace korva::cli {

volatile std::sig_atomic_t g_stopRequested = 0;

namespace {

extern "C" void OnInterrupt(int) {
  g_stopRequested = 1;
}

}  // namespace

void InstallStopHandler() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default after one delivery: the second Ctrl-C kills.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace korva::cli
