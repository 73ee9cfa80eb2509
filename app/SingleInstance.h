#pragma once
// One running program per user: an exclusive flock on a lock file. The kernel drops the
// lock when the holder dies, so a crashed run never blocks the next start.
#include <string>

namespace tarnex::app {

class SingleInstance {
public:
    // $XDG_RUNTIME_DIR/tarnex.lock when that folder is set, else /tmp/tarnex-<uid>.lock.
    static std::string LockPath();

    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Result { Acquired, HeldByAnother, Failed };
    // Failed: the lock file cannot be created (the caller runs without the guard
    // rather than refuse to start).
    Result acquire(const std::string& path = LockPath());

private:
    int fd_ = -1;
};

} // namespace tarnex::app
