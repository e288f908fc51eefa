#include "cli/stop_signal.h"

#include <csignal>

namespace korva::cli {

volatile std::sig_atomic_t g_stopRequested = 0;

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
  if (g_stopSignal == 0) g_stopSignal = signal;
  g_stopRequested = 1;
}

}  // namespace

void InstallStopHandler() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default after one delivery: a second Ctrl-C kills.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopExitStatus() {
  return 128 + (g_stopSignal != 0 ? static_cast<int>(g_stopSignal) : SIGINT);
}

}  // namespace korva::cli
