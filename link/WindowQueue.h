#pragma once
// The window's side of the hand-overs from the line's thread: tasks wait in a queue under
// a lock, and a wake-up byte in a pipe tells the window's event loop (a socket notifier
// on WakeDescriptor) to run them. No Qt object crosses between the threads: Qt is not
// built with the thread sanitizer, which would not see Qt's own hand-over of posted
// events, but sees this lock and this pipe.
#include "link/HandOver.h"
#include "serial/posix/WakePipe.h"

#include <deque>
#include <functional>
#include <mutex>

namespace tarnex {

class WindowQueue : public WindowDispatcher {
public:
    // Any thread. The window's thread is woken when the queue was empty.
    void Post(std::function<void()> task) override;
    // The window's thread, when WakeDescriptor() is readable: runs the tasks posted so far,
    // one at a time in order (a task that opens a nested event loop lets the later ones
    // run from there). Tasks still queued when the queue goes never run.
    void RunPosted();
    int WakeDescriptor() const { return wake_.ReadEnd(); }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    WakePipe wake_;
};

} // namespace tarnex
