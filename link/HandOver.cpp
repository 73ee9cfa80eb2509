#include "monitor/HandOver.h"

namespace tarnex {

namespace {

enum class TaskState { Queued, Running, Done, Abandoned };

} // namespace

void MonitorStop::Request()
{
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_all();
}

bool MonitorStop::Requested() const
{
    std::lock_guard lock(mutex_);
    return requested_;
}

bool MonitorStop::Pause(std::chrono::milliseconds pause)
{
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, pause, [this] { return requested_; });
    return requested_;
}

void MonitorStop::Kick()
{
    {
        std::lock_guard lock(mutex_);
        kicked_ = true;
    }
    wake_.notify_all();
}

bool MonitorStop::PauseUntilKicked()
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return requested_ || kicked_; });
    kicked_ = false;
    return requested_;
}

bool HandOver(MonitorDispatcher& dispatcher, const std::shared_ptr<MonitorStop>& stop, std::function<void()> task)
{
    // The task's state lives with the task, guarded by the stop's mutex, so that the
    // window's thread can tell a task whose poster has given up on it.
    auto state = std::make_shared<TaskState>(TaskState::Queued);
    dispatcher.Post([state, stop, task = std::move(task)] {
        {
            std::lock_guard lock(stop->mutex_);
            if (*state == TaskState::Abandoned)
                return;
            *state = TaskState::Running;
        }
        try {
            task();
        } catch (...) {
            // A failed window effect must not leave the monitor waiting for ever.
        }
        {
            std::lock_guard lock(stop->mutex_);
            *state = TaskState::Done;
        }
        stop->wake_.notify_all();
    });

    std::unique_lock lock(stop->mutex_);
    stop->wake_.wait(lock, [&] { return *state == TaskState::Done || stop->requested_; });
    if (*state == TaskState::Done)
        return true;
    if (*state == TaskState::Queued)
        *state = TaskState::Abandoned;
    return false;
}

} // namespace tarnex
