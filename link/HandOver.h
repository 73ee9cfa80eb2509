#pragma once
// The monitor's waits: the pause of the idle states and the wait for a task handed to
// the window's thread. A stop request cuts both short, so stopping the monitor from the
// window's thread never waits on that same thread.
#include "monitor/MonitorView.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tarnex {

// Shared by the monitor thread, the one that stops it and the tasks in flight (a task
// may outlive the monitor that posted it, so it holds this by shared_ptr).
class MonitorStop {
public:
    // Any thread; wakes every wait below.
    void Request();
    bool Requested() const;
    // Returns at once when a stop is requested, else after `pause`; returns Requested().
    bool Pause(std::chrono::milliseconds pause);
    // Any thread: something an idle wait depends on changed (the port dialog opened or
    // closed). Wakes the next PauseUntilKicked, or the one in progress.
    void Kick();
    // Waits for a Kick or a stop request; returns Requested().
    bool PauseUntilKicked();

private:
    friend bool HandOver(MonitorDispatcher&, const std::shared_ptr<MonitorStop>&, std::function<void()>);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool kicked_ = false;
};

// Runs `task` on the window's thread through `dispatcher` and waits until it has run.
// True when it ran to its end. False when a stop request ended the wait first: a task
// still queued then never runs, one already running finishes on its own. The task must
// therefore capture nothing that lives on the monitor's stack; results go through
// HandOverFor.
bool HandOver(MonitorDispatcher& dispatcher, const std::shared_ptr<MonitorStop>& stop,
              std::function<void()> task);

// The same for a task with a result; empty when the wait was abandoned.
template <class Result, class Task>
std::optional<Result> HandOverFor(MonitorDispatcher& dispatcher, const std::shared_ptr<MonitorStop>& stop,
                                  Task task)
{
    auto result = std::make_shared<std::optional<Result>>();
    if (!HandOver(dispatcher, stop, [result, task = std::move(task)]() mutable { *result = task(); }))
        return std::nullopt;
    return *result;
}

} // namespace tarnex
