#pragma once
// The POSIX side of TComPort: a termios device opened exclusively, reads and writes
// waited on with ppoll() against one deadline, and a wake-up pipe so that Close from
// another thread abandons a read or write in progress instead of closing under it.
#include "serial/ComPort.h"
#include "serial/posix/WakePipe.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace tarnex {

class PortBackend {
public:
    PortBackend() = default;
    ~PortBackend();
    PortBackend(const PortBackend&) = delete;
    PortBackend& operator=(const PortBackend&) = delete;

    // Opens `path` exclusively and applies the line settings (baud, 8N1, raw, no flow
    // control). Raises EComPort Open or LineSettings; on failure nothing stays open.
    void Open(const std::string& path, int baudRate);
    // Abandons a pending Read/Write on another thread, then closes. Safe when closed.
    void Close();
    bool IsOpen() const;

    int Read(void* buffer, int count, const ComTimeouts& timeouts);
    // Returns once every byte has left the driver's output queue; EComPort 2 when that
    // does not happen within the write time-out.
    int Write(const void* buffer, int count, const ComTimeouts& timeouts);
    void Purge(bool input, bool output);
    // `line` is TIOCM_DTR or TIOCM_RTS.
    void SetModemLine(int line, bool on);

private:
    // Returns once the driver's output queue is empty; EComPort 2 at the deadline.
    void WaitUntilSent(int fd, std::optional<std::chrono::steady_clock::time_point> deadline);

    // Held by every operation on fd_; Close takes it after waking the holder.
    std::mutex ioMutex_;
    std::atomic<int> fd_{-1};
    std::chrono::microseconds characterTime_{2084}; // at 4800 baud
    // Close wakes it so that a waiting ppoll() returns.
    WakePipe wake_;
};

} // namespace tarnex
