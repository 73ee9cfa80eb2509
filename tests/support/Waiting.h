#pragma once
// Waiting in tests without hanging the run: polling a condition up to a limit, and a
// watchdog that ends the whole test program when a step dead-locks.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tarnex::test {

// Polls `predicate` every `step` until it holds (true) or `limit` has passed (false).
template <class Predicate>
bool WaitUntil(Predicate predicate, std::chrono::milliseconds limit = std::chrono::milliseconds(5000),
               std::chrono::milliseconds step = std::chrono::milliseconds(2))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

// Ends the test program, `what` on stderr, unless it is destroyed within `limit`: a
// dead-lock must fail the run, not hang it.
class Watchdog {
public:
    explicit Watchdog(std::chrono::milliseconds limit, std::string what = "a step");
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// Runs `action` under a watchdog of `limit`.
template <class Action>
void MustFinishWithin(std::chrono::milliseconds limit, Action action)
{
    Watchdog watchdog(limit, "the action");
    action();
}

} // namespace tarnex::test
