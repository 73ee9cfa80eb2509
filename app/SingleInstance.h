#pragma once
// One running program per user: an exclusive flock on a lock file. The kernel drops the
// lock when the holder dies, so a crashed run never blocks the next start.
#include <string>

namespace tarnex::app {

class SingleInstance {
public:
    // $XDG_RUNTIME_DIR/tarnex.lock when that folder is set, else tarnex.lock in a
    // folder of the user's own ($XDG_CACHE_HOME/tarnex or ~/.cache/tarnex, made with
    // mode 0700 when missing): never a name another user could create first.
    static std::string LockPath();

    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Result { Acquired, HeldByAnother, Failed };
    // Failed: the lock file cannot be created, or its folder is not private to the user
    // (someone else's, writable by others, or a link). The caller runs without the
    // guard rather than refuse to start.
    Result Acquire(const std::string& path = LockPath());

private:
    int fd_ = -1;
};

} // namespace tarnex::app
