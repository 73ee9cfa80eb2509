#pragma once
// Ctrl-C (SIGINT) and SIGTERM during a transfer. The first asks every transfer under way
// to stop after the frame it is in, so the controller is never left inside a frame and
// the result can still say what it holds and go into the journal; the second ends the
// program at once. The exit code then tells which signal came (130, 143).
#include <atomic>

namespace tarnex::cli {

// Installs the handlers (once; later calls do nothing). Call after the message language
// is chosen: the notice printed at the first signal is made here.
void CatchInterruptions();

// The stop request the transfers watch: set by the first signal.
const std::atomic<bool>* InterruptionRequest();

// 128 + the signal once one came, else `code`.
int ExitCodeAfterInterruption(int code);

} // namespace tarnex::cli
