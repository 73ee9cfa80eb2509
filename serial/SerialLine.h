#pragma once
// What the link needs from a port: purge, write, read under the port's time-outs.
// TComPort implements it; tests may put a scripted line in its place.
#include <string>

namespace tarnex {

class SerialLine {
public:
    virtual ~SerialLine() = default;

    virtual bool Connected() const = 0;
    virtual std::string Port() const = 0;

    // Returns the bytes placed in buffer (0..count); a time-out is a short count,
    // not an error. Failures raise EComPort.
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    virtual void ClearBuffer(bool input, bool output) = 0;

    // For the operator: why the line cannot be used and what to do, for the system error
    // a failure carried, or with 0 for why the last open failed. Empty when unknown.
    virtual std::string TroubleText(int /*error*/) const { return {}; }
    // The system error of the last failed open; 0 when it opened or nothing is known.
    virtual int LastOpenError() const { return 0; }

    // A line whose device can go and come back (a USB adapter pulled and plugged in
    // again). Reopen: opens a closed line, true when it is open after. CloseVanished:
    // closes it after its device went away, keeping its name. WaitForDevice: blocks,
    // without polling, until the device may open where it did not, or WakeWaits; false
    // when this line cannot wait so (its user then pauses between tries). The defaults
    // are those of a line that never comes back by itself.
    virtual bool Reopen() { return Connected(); }
    virtual void CloseVanished() {}
    virtual bool WaitForDevice() { return false; }
    virtual void WakeWaits() {}
};

} // namespace tarnex
