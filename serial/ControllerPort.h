#pragma once
// The controller's interface takes its supply from the modem lines: a port used for
// the controller raises DTR, then RTS, every time it opens (the window's port again
// after the port dialog reopens it).
#include "serial/ComPort.h"

namespace tarnex {

void RaiseSupplyLinesOnOpen(TComPort& port);

} // namespace tarnex
