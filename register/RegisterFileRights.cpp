#include "register/RegisterFileRights.h"

#include "image/OperatorText.h"
#include "link/UserData.h"
#include "register/RegisterTexts.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tarnex::reg {

namespace fs = std::filesystem;

namespace {

// An existing file of this user's that others may read (left so by an earlier version)
// becomes 0600; anything else (no file, a link, another user's) is left to SQLite.
void Tighten(const fs::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0)
        ::chmod(file.c_str(), 0600);
}

} // namespace

std::string PrepareRegisterFile(const fs::path& file)
{
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (RightsFor(file) != FileRights::OwnerOnly) {
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec)
                return Say(kCannotMakeFolder, {folder.string(), ec.message()});
        }
        return {};
    }
    if (const Refusal refused = MakePrivateFolders(UserDataFolder(), folder))
        return refused.Text();
    // Made here rather than by SQLite, so that it never exists with wider rights. One
    // that cannot be made is left for SQLite's own message.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600); // the umask may have taken more than the group and others
        ::close(fd);
        return {};
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        Tighten(file.string() + suffix);
    return {};
}

} // namespace tarnex::reg
