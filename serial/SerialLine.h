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
};

} // namespace tarnex
