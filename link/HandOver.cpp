#include "link/HandOver.h"

namespace tarnex {

void LineYield::Request()
{
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
        // Abandoned here rather than when the waiting job wakes: the window's thread may
        // pick the task up meanwhile.
        if (pending_ && *pending_ == TaskState::Queued)
            *pending_ = TaskState::Abandoned;
    }
    wake_.notify_all();
}

void LineYield::Clear()
{
    std::lock_guard lock(mutex_);
    requested_ = false;
}

bool LineYield::Requested() const
{
    std::lock_guard lock(mutex_);
    return requested_;
}

bool LineYield::Pause(std::chrono::milliseconds pause)
{
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, pause, [this] { return requested_; });
    return requested_;
}

void LineYield::Kick()
{
    {
        std::lock_guard lock(mutex_);
        kicked_ = true;
    }
    wake_.notify_all();
}

bool LineYield::PauseUntilKicked()
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return requested_ || kicked_; });
    kicked_ = false;
    return requested_;
}

bool HandOver(WindowDispatcher& dispatcher, const std::shared_ptr<LineYield>& yield, std::function<void()> task)
{
    using TaskState = LineYield::TaskState;
    // The task's state lives with the task, guarded by the yield's mutex, so that the
    // window's thread can tell a task whose poster has given up on it.
    auto state = std::make_shared<TaskState>(TaskState::Queued);
    {
        std::lock_guard lock(yield->mutex_);
        if (yield->requested_)
            return false;
        yield->pending_ = state;
    }
    dispatcher.Post([state, yield, task = std::move(task)] {
        {
            std::lock_guard lock(yield->mutex_);
            if (*state == TaskState::Abandoned)
                return;
            *state = TaskState::Running;
        }
        try {
            task();
        } catch (...) {
            // A failed window effect must not leave the job waiting for ever.
        }
        {
            std::lock_guard lock(yield->mutex_);
            *state = TaskState::Done;
        }
        yield->wake_.notify_all();
    });

    std::unique_lock lock(yield->mutex_);
    yield->wake_.wait(lock, [&] { return *state == TaskState::Done || yield->requested_; });
    yield->pending_.reset();
    if (*state == TaskState::Done)
        return true;
    if (*state == TaskState::Queued)
        *state = TaskState::Abandoned;
    return false;
}

} // namespace tarnex
