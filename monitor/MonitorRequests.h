#pragma once
// Requests and states that the window's controls set and the live monitor takes.
// Written on the window's thread, read (and the two requests cleared) on the monitor's
// thread, so every member is atomic, and the clock values travel with their request
// under a lock.
#include "image/ClockFields.h"

#include <atomic>
#include <mutex>

namespace tarnex {

class MonitorRequests {
public:
    std::atomic<bool> PortDialogOpen{false};
    std::atomic<bool> PinSetRequested{false};
    std::atomic<bool> ClockEditActive{false};
    // The absolute index of the tree node selected now (-1 before the first selection);
    // the window renews it on every node change, the monitor reads it as each cycle begins.
    std::atomic<int> SelectedNode{-1};

    // The clock buttons: the time to set; a later request replaces a pending one.
    void RequestClockSet(const clocks::ClockValues& values)
    {
        std::lock_guard lock(clockMutex_);
        clockSet_ = values;
        clockSetRequested_.store(true);
    }
    bool ClockSetRequested() const { return clockSetRequested_.load(); }
    // Monitor side: takes the request if one is pending, with the time to send.
    bool TakeClockSet(clocks::ClockValues& values)
    {
        std::lock_guard lock(clockMutex_);
        if (!clockSetRequested_.exchange(false))
            return false;
        values = clockSet_;
        return true;
    }
    bool TakePinSet() { return PinSetRequested.exchange(false, std::memory_order_acq_rel); }

private:
    std::atomic<bool> clockSetRequested_{false};
    std::mutex clockMutex_;
    clocks::ClockValues clockSet_;
};

} // namespace tarnex
