#pragma once
// A line that passes every call to another one. Wrappers that watch a port (count its
// characters, record its requests) derive from it and override only what they watch.
#include "serial/SerialLine.h"

namespace tarnex {

class ForwardingLine : public SerialLine {
public:
    explicit ForwardingLine(SerialLine& inner) : inner_(inner) {}

    bool Connected() const override { return inner_.Connected(); }
    std::string Port() const override { return inner_.Port(); }
    int Read(void* buffer, int count) override { return inner_.Read(buffer, count); }
    int Write(const void* buffer, int count) override { return inner_.Write(buffer, count); }
    void ClearBuffer(bool input, bool output) override { inner_.ClearBuffer(input, output); }
    bool Reopen() override { return inner_.Reopen(); }
    void CloseVanished() override { inner_.CloseVanished(); }
    bool WaitForDevice() override { return inner_.WaitForDevice(); }
    void WakeWaits() override { inner_.WakeWaits(); }

private:
    SerialLine& inner_;
};

} // namespace tarnex
