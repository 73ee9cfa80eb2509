#pragma once
// The waits of work on the controller's line: a recurring job's pauses and a job's wait
// for a task handed to the window's thread. A LineYield cuts them short, so the window's
// thread never waits on a job that waits on the window's thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tarnex {

// Runs tasks on the window's thread, one at a time, in the order they were posted. Post
// is called on the line's thread; it may also run the task at once, before returning
// (a test without a window thread does that).
class WindowDispatcher {
public:
    virtual ~WindowDispatcher() = default;
    virtual void Post(std::function<void()> task) = 0;
};

// The request to give the line up: another job waits for it, or its owner stops.
// Shared by the line's thread, the threads that request it and the tasks in flight (a
// task may outlive the job that posted it, so it holds this by shared_ptr).
class LineYield {
public:
    // Any thread; wakes every wait below. A task handed over and not yet begun never
    // runs.
    void Request();
    // The line's owner, before it lets the recurring job have the line again.
    void Clear();
    bool Requested() const;
    // Returns at once when a yield is requested, else after `pause`; returns Requested().
    bool Pause(std::chrono::milliseconds pause);
    // Any thread: something an idle wait depends on changed (the port dialog opened or
    // closed). Wakes the next PauseUntilKicked, or the one in progress.
    void Kick();
    // Waits for a Kick or a yield request; returns Requested().
    bool PauseUntilKicked();

private:
    enum class TaskState { Queued, Running, Done, Abandoned };
    friend bool HandOver(WindowDispatcher&, const std::shared_ptr<LineYield>&, std::function<void()>);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool kicked_ = false;
    std::shared_ptr<TaskState> pending_; // the task handed over and waited for now
};

// Runs `task` on the window's thread through `dispatcher` and waits until it has run.
// True when it ran to its end. False when a yield request ended the wait first: a task
// still queued then never runs, one already running finishes on its own. The task must
// therefore capture nothing that lives on the caller's stack; results go through
// HandOverFor.
bool HandOver(WindowDispatcher& dispatcher, const std::shared_ptr<LineYield>& yield, std::function<void()> task);

// The same for a task with a result; empty when the wait was abandoned.
template <class Result, class Task>
std::optional<Result> HandOverFor(WindowDispatcher& dispatcher, const std::shared_ptr<LineYield>& yield, Task task)
{
    auto result = std::make_shared<std::optional<Result>>();
    if (!HandOver(dispatcher, yield, [result, task = std::move(task)]() mutable { *result = task(); }))
        return std::nullopt;
    return *result;
}

} // namespace tarnex
