/*
 * Installs an after-open hook that raises DTR and then RTS.
 */
#include "serial/ControllerPort.h"

namespace tarnex {

void RaiseSupplyLinesOnOpen(TComPort& port)
{
    port.OnAfterOpen = [](TComPort& opened) {
        opened.SetDTR(true);
        opened.SetRTS(true);
    };
}

} // namespace tarnex
