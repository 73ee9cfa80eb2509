#include "link/WindowQueue.h"

namespace tarnex {

void WindowQueue::Post(std::function<void()> task)
{
    bool wasEmpty = false;
    {
        std::lock_guard lock(mutex_);
        wasEmpty = tasks_.empty();
        tasks_.push_back(std::move(task));
    }
    if (wasEmpty)
        wake_.Wake();
}

void WindowQueue::RunPosted()
{
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                // Under the lock: a wake-up for a task posted after this stays.
                wake_.Drain();
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

} // namespace tarnex
