#pragma once
// Waits, without polling, for a serial device to come back: inotify on the folder that
// holds each path (/dev, /dev/serial/by-id, the folder of an emulator's link), or on its
// nearest folder that exists while the folder itself is gone. A wait returns when
// something in those folders changed (a node or link created or moved in, its
// permissions set by udev, a holder closing it) or when Wake is called.
#include "serial/posix/WakePipe.h"

#include <mutex>
#include <string>
#include <vector>

namespace tarnex {

class DeviceWatch {
public:
    DeviceWatch();
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    enum class Woken { Changed, Wake, Unwatchable };
    // Blocks until a change around one of `paths` or Wake. `before` is the paths'
    // Fingerprint taken before the open that failed: a change made between then
    // and the start of the watch ends the wait at once. `closes` also counts a device
    // being closed by another program (for a port that was busy). Unwatchable: no
    // inotify here or no folder could be watched; the caller pauses instead.
    Woken WaitForChange(const std::vector<std::string>& paths, const std::string& before, bool closes = false);
    // Any thread: ends the wait in progress, or the next one if none is in progress.
    void Wake();

    // Which node each path leads to, with its owner and mode; "-" for a path that leads
    // nowhere. Equal fingerprints: nothing an open depends on has changed.
    static std::string Fingerprint(const std::vector<std::string>& paths);

private:
    int inotify_ = -1;
    WakePipe wake_;
    std::mutex waitMutex_; // one wait at a time
};

} // namespace tarnex
