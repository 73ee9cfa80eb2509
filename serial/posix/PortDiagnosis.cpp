// DiagnosePort on Linux: the device's group from its node, the holding program from the
// open files every process lists under /proc.
#include "serial/PortTrouble.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarnex {

namespace fs = std::filesystem;

namespace {

// Looks the gid up with the reentrant getgrgid_r into a 16 KiB buffer; a failed lookup or a gid
// with no entry gives an empty string, not the number.
std::string GroupName(gid_t gid)
{
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->gr_name;
}

// The user is listed in the group's database entry, yet this process does not carry the
// group: it was added after the login.
bool ListedButNotInSession(gid_t gid)
{
    // The process already runs with the device's group as its effective group, so the group cannot
    // have been added since the login.
    if (::getegid() == gid)
        return false;
    // getgroups(0, nullptr) returns the count of supplementary groups; a -1 error is clamped to 0,
    // so the vector stays empty and the check falls through to the group database.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    if (!groups.empty() && ::getgroups(static_cast<int>(groups.size()), groups.data()) >= 0 &&
        std::find(groups.begin(), groups.end(), gid) != groups.end())
        return false;
    // Only a process that lacks the group reaches the database: the user is found by real uid, and
    // then looked for in the group's member list.
    std::vector<char> buffer(16384);
    passwd user{};
    passwd* me = nullptr;
    if (::getpwuid_r(::getuid(), &user, buffer.data(), buffer.size(), &me) != 0 || !me)
        return false;
    const std::string name = me->pw_name;
    // getgrgid_r stores every member name of the entry in this buffer; an entry that does not fit
    // makes the call fail, which counts as not listed.
    std::vector<char> groupBuffer(65536);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, groupBuffer.data(), groupBuffer.size(), &found) != 0 || !found)
        return false;
    // gr_mem ends with a null pointer; a user whose primary group is gid but who is absent from
    // gr_mem gives false.
    for (char** member = found->gr_mem; member && *member; ++member)
        if (name == *member)
            return true;
    return false;
}

// When the uid has no entry the decimal number is returned instead, so uid 1000 gives "1000".
std::string UserName(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::to_string(uid);
    return found->pw_name;
}

// The permissions as ls shows them: "crw-rw----".
std::string ModeText(mode_t mode)
{
    // The type letter comes first, then 0400 >> bit walks from owner read down to other execute; a
    // character device with mode 0660 gives "crw-rw----".
    std::string text = S_ISCHR(mode) ? "c" : S_ISDIR(mode) ? "d" : S_ISBLK(mode) ? "b" : S_ISFIFO(mode) ? "p" : "-";
    const char letters[] = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        text += (mode & (0400u >> bit)) ? letters[bit] : '-';
    return text;
}

// Whom the permission bits let read and write the device.
PortTrouble::Access AccessOf(mode_t mode)
{
    // Each class needs both read and write: 0664 gives Group because group has rw, and 0644 falls
    // through to OwnerOnly.
    if ((mode & (S_IROTH | S_IWOTH)) == (S_IROTH | S_IWOTH))
        return PortTrouble::Access::Everyone;
    if ((mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
        return PortTrouble::Access::Group;
    return PortTrouble::Access::OwnerOnly;
}

// "minicom, pid 1234" for the first other process with the device open.
std::string Holder(const std::string& device, const std::string& procRoot)
{
    char resolved[PATH_MAX];
    // realpath resolves links, so a by-id link compares equal to the node that the fd links name;
    // a device that cannot be resolved gives no holder.
    if (!::realpath(device.c_str(), resolved))
        return {};
    const std::string target = resolved;
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    // Errors end the scan rather than throw: an unreadable process root gives an empty holder.
    for (fs::directory_iterator proc(procRoot, ec), end; !ec && proc != end; proc.increment(ec)) {
        const std::string pid = proc->path().filename().string();
        // Only entries made wholly of digits are processes; this process is skipped so that its
        // own descriptors do not name it.
        if (pid.empty() || pid == self ||
            !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // An fd directory that cannot be listed ends only the inner loop, so that process is
        // skipped and the scan goes on.
        std::error_code fdError;
        for (fs::directory_iterator fd(proc->path() / "fd", fdError), fdEnd; !fdError && fd != fdEnd;
             fd.increment(fdError)) {
            std::error_code linkError;
            // On a link error read_symlink returns an empty path, which never equals the resolved
            // target.
            if (fs::read_symlink(fd->path(), linkError).string() != target)
                continue;
            std::string command;
            // getline drops the trailing newline; if comm cannot be read the command stays empty
            // and the result is ", pid 1234".
            std::getline(std::ifstream(proc->path() / "comm"), command);
            return command + ", pid " + pid;
        }
    }
    return {};
}

} // namespace

// Only NoAccess and Busy gather extra facts; any other cause comes back with just the cause, the
// error and the device.
PortTrouble DiagnosePort(const std::string& device, int error, const std::string& procRoot)
{
    PortTrouble trouble;
    trouble.cause = CauseOf(error);
    trouble.error = error;
    trouble.device = device;
    if (trouble.cause == PortTrouble::Cause::NoAccess) {
        struct stat st{};
        // If stat fails, every access field keeps its default.
        if (::stat(device.c_str(), &st) == 0) {
            trouble.access = AccessOf(st.st_mode);
            trouble.group = GroupName(st.st_gid);
            trouble.memberAfterLogin = ListedButNotInSession(st.st_gid);
            trouble.owner = UserName(st.st_uid);
            trouble.mode = ModeText(st.st_mode);
            std::error_code ec;
            // canonical follows links to the real node, so a by-id link to ttyUSB0 gives
            // "ttyUSB0"; a path that cannot be resolved gives its own file name.
            const fs::path node = fs::canonical(device, ec);
            trouble.kernelName = (ec ? fs::path(device) : node).filename().string();
        }
    } else if (trouble.cause == PortTrouble::Cause::Busy) {
        trouble.holder = Holder(device, procRoot);
    }
    return trouble;
}

} // namespace tarnex
