#pragma once
// The end of every transfer: the result stays on screen until the operator closes it.
// Meanwhile the transfer keeps the line drained, so that nothing stale is waiting
// when the live monitor takes the port back.
#include "serial/SerialLine.h"

#include <atomic>

namespace tarnex {

// Sets the flag and wakes a thread waiting in DiscardUntilCloseRequested. Any thread.
void RequestClose(std::atomic<bool>& closeRequested);

// Returns once the flag is set. While the port is open it reads up to 3 characters at a
// time and drops them, so the flag is seen within one read time-out; while the port is
// closed, or once a read has failed (adapter pulled, line hung up), it sleeps on the
// flag instead of spinning.
void DiscardUntilCloseRequested(SerialLine& line, std::atomic<bool>& closeRequested);

} // namespace tarnex
