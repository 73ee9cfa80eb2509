/*
 * A Watchdog thread waits on the condition variable up to the limit. The destructor sets done_ and
 * wakes it, and only when the limit passes first does the thread print and end the program.
 */
#include "support/Waiting.h"

#include <cstdio>
#include <cstdlib>

namespace tarnex::test {

Watchdog::Watchdog(std::chrono::milliseconds limit, std::string what)
    : thread_([this, limit, what = std::move(what)] {
          std::unique_lock lock(mutex_);
          if (!wake_.wait_for(lock, limit, [this] { return done_; })) {
              std::fprintf(stderr, "dead-lock: %s did not finish within %lld ms\n", what.c_str(),
                           static_cast<long long>(limit.count()));
              // _Exit ends the process at once, without destructors or atexit handlers.
              std::_Exit(1);
          }
      })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

} // namespace tarnex::test
