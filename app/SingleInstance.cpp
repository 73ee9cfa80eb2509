/*
 * Makes sure only one copy of the program runs per user. LockPath chooses where the lock file
 * lives. Acquire checks that the file's folder is private, opens the file without following links,
 * and takes a non-blocking exclusive flock. On success the descriptor stays in fd_, and the lock
 * lasts until the destructor closes it.
 */
#include "app/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex::app {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = Environment("HOME");
    if (home.empty()) {
        // The password database is consulted only when HOME is unset or empty.
        if (const passwd* entry = ::getpwuid(::getuid()))
            home = entry->pw_dir;
    }
    return home;
}

// A folder only this user can change: a real folder (not a link), owned by the user,
// that nobody else may write to.
bool PrivateFolder(const std::string& path)
{
    struct stat st {};
    // lstat rather than stat, so a link pointing at a folder fails the S_ISDIR test.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/x" gives "/", "a/b" gives "a", and a bare "a" gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::string SingleInstance::LockPath()
{
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    // A relative XDG_RUNTIME_DIR is ignored, as the XDG base directory rules require absolute
    // paths.
    if (!runtime.empty() && runtime.front() == '/')
        return runtime + "/tarnex.lock";
    std::string cache = Environment("XDG_CACHE_HOME");
    if (cache.empty() || cache.front() != '/')
        cache = HomeFolder() + "/.cache";
    const std::string folder = cache + "/tarnex";
    // Created for the user alone; an existing folder is checked when the lock is taken.
    ::mkdir(cache.c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    return folder + "/tarnex.lock";
}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0)
        ::close(fd_);
}

SingleInstance::Result SingleInstance::Acquire(const std::string& path)
{
    if (!PrivateFolder(FolderOf(path)))
        return Result::Failed;
    // O_NOFOLLOW refuses a link as the last path component. O_CLOEXEC keeps programs started by
    // this one from inheriting the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::Failed;
    int rc;
    // Retried while a signal interrupts the call, so only a real failure or a held lock ends the
    // loop.
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // errno is read before close, which may change it. Only EWOULDBLOCK counts as another
        // holder; any other error is Failed.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Result::HeldByAnother : Result::Failed;
    }
    // The descriptor is kept open on purpose: closing it releases the lock.
    fd_ = fd;
    return Result::Acquired;
}

} // namespace tarnex::app
