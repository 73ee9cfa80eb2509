#pragma once
// Requests and states that the window's controls set and the live monitor takes.
// Written on the window's thread, read (and the two requests cleared) on the monitor's
// thread, so every member is atomic; ClockSetText is published before ClockSetRequested
// is raised (release) and read after the monitor has seen the flag (acquire).
#include <atomic>
#include <mutex>
#include <string>

namespace tarnex {

class MonitorRequests {
public:
    std::atomic<bool> PortDialogOpen{false};
    std::atomic<bool> PinSetRequested{false};
    std::atomic<bool> ClockEditActive{false};
    // The absolute index of the tree node selected now (-1 before the first selection);
    // the window renews it on every node change, the monitor reads it as each cycle begins.
    std::atomic<int> SelectedNode{-1};

    // The port belongs to the monitor for the length of a cycle (it lets go while it
    // waits for the window). The window holds this while it renames or reopens the port,
    // so that a cycle in flight is never cut off in mid-exchange.
    std::unique_lock<std::mutex> LockPort() { return std::unique_lock(portMutex_); }

    // The clock buttons: store the text, then raise the request.
    void RequestClockSet(const std::string& text)
    {
        SetClockText(text);
        clockSetRequested_.store(true, std::memory_order_release);
    }
    // Stores the text without raising the request (a refused clock check keeps it).
    void SetClockText(const std::string& text)
    {
        std::lock_guard lock(textMutex_);
        clockSetText_ = text;
    }
    bool ClockSetRequested() const { return clockSetRequested_.load(std::memory_order_acquire); }
    // Monitor side: takes the request if one is pending, with the text to send.
    bool TakeClockSet(std::string& text)
    {
        if (!clockSetRequested_.exchange(false, std::memory_order_acq_rel))
            return false;
        std::lock_guard lock(textMutex_);
        text = clockSetText_;
        return true;
    }
    bool TakePinSet() { return PinSetRequested.exchange(false, std::memory_order_acq_rel); }

private:
    std::atomic<bool> clockSetRequested_{false};
    std::mutex textMutex_;
    std::mutex portMutex_;
    std::string clockSetText_;
};

} // namespace tarnex
