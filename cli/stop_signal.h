// Ctrl-C during a repair: the first asks the engine to stop, a second kills.
#pragma once

namespace korva::cli {

// Installs the SIGINT handler. After the first SIGINT the default action is
// back in place, so a second Ctrl-C ends the process as usual.
void InstallStopHandler();

// True once SIGINT has arrived.
bool StopRequested();

}  // namespace korva::cli
