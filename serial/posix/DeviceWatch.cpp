#include "serial/posix/DeviceWatch.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {

namespace {

namespace fs = std::filesystem;

// The folder that holds `path`, or its nearest ancestor that exists when that folder
// is gone (/dev/serial/by-id goes with the last USB adapter).
std::string FolderToWatch(const std::string& path)
{
    fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    while (!folder.empty() && !fs::is_directory(folder, ec)) {
        if (folder == folder.parent_path())
            return {};
        folder = folder.parent_path();
    }
    return folder.string();
}

void Drain(int fd)
{
    std::array<char, 4096> sink{};
    while (::read(fd, sink.data(), sink.size()) > 0) {
    }
}

} // namespace

DeviceWatch::DeviceWatch() : inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DeviceWatch::~DeviceWatch()
{
    if (inotify_ >= 0)
        ::close(inotify_);
}

void DeviceWatch::Wake()
{
    wake_.Wake();
}

std::string DeviceWatch::Fingerprint(const std::vector<std::string>& paths)
{
    std::string print;
    for (const std::string& path : paths) {
        struct stat node{};
        if (::stat(path.c_str(), &node) != 0) {
            print += "-;";
            continue;
        }
        print += std::to_string(node.st_dev) + ':' + std::to_string(node.st_ino) + ':' + std::to_string(node.st_rdev) +
                 ':' + std::to_string(node.st_mode) + ':' + std::to_string(node.st_uid) + ':' +
                 std::to_string(node.st_gid) + ';';
    }
    return print;
}

DeviceWatch::Woken DeviceWatch::WaitForChange(const std::vector<std::string>& paths, const std::string& before,
                                              bool closes)
{
    std::lock_guard lock(waitMutex_);
    if (inotify_ < 0 || wake_.ReadEnd() < 0)
        return Woken::Unwatchable;

    // A node or link made, moved in or out, removed, its owner or mode changed; the
    // watched folder itself removed or moved (the wait then starts again one level up).
    std::uint32_t mask = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB | IN_DELETE_SELF |
                         IN_MOVE_SELF | IN_ONLYDIR;
    if (closes)
        mask |= IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;

    std::set<std::string> folders;
    for (const std::string& path : paths) {
        if (std::string folder = FolderToWatch(path); !folder.empty())
            folders.insert(std::move(folder));
        // A link (a /dev/serial/by-id name, an emulator's link) leads to a node in
        // another folder: its permissions change there.
        std::error_code ec;
        if (const fs::path node = fs::canonical(path, ec); !ec)
            if (std::string folder = FolderToWatch(node.string()); !folder.empty())
                folders.insert(std::move(folder));
    }
    std::vector<int> watches;
    for (const std::string& folder : folders)
        if (const int wd = ::inotify_add_watch(inotify_, folder.c_str(), mask); wd >= 0)
            watches.push_back(wd);

    Woken woken = Woken::Unwatchable;
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_.ReadEnd(), POLLIN, 0}};
    if (!watches.empty() && Fingerprint(paths) != before) {
        woken = Woken::Changed; // it changed before the watch began
    } else if (!watches.empty()) {
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        woken = (fds[1].revents & POLLIN) ? Woken::Wake : Woken::Changed;
    } else if (::poll(&fds[1], 1, 0) > 0) {
        woken = Woken::Wake; // nothing to watch, but a Wake still counts
    }
    if (woken == Woken::Wake)
        wake_.Drain();
    for (int wd : watches)
        ::inotify_rm_watch(inotify_, wd);
    Drain(inotify_); // events of this wait, and the IN_IGNORED of the removed watches
    return woken;
}

} // namespace tarnex
