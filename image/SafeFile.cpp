// Writing files through a temporary file beside them, and clearing away the temporary
// files of writers that were killed.
#include "image/SafeFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {

namespace {

constexpr char kTempMark[] = ".tmp-";
constexpr std::size_t kSaltDigits = 16;

template <typename Kind>
WriteResult<Kind> Failure(FileTrouble why)
{
    return {Kind::Failed, why};
}

// The cause errno names, for the step that just failed.
template <typename Kind>
WriteResult<Kind> FailureOfErrno()
{
    return Failure<Kind>(FileTroubleOf(errno));
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// "." + the target's name + ".tmp-" + process + "-" + counter + "-" + 16 hex digits.
// Unpredictable, so that names planted in a shared folder can neither redirect the
// write (the exclusive create refuses them) nor use up every name tried; the process
// number tells a later run whether the writer still lives.
std::string TempNameFor(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const std::uint64_t salt = (std::uint64_t{random()} << 32) ^ random();
    char hex[kSaltDigits + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(salt));
    return "." + target.filename().string() + kTempMark + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + "-" + hex;
}

bool AllOf(std::string_view text, bool (*pred)(char))
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!pred(c))
            return false;
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

// The writer's process of a temporary name TempNameFor made; 0 for any other name.
pid_t WriterOf(const std::string& name)
{
    const auto mark = name.rfind(kTempMark);
    if (name.size() < 2 || name.front() != '.' || mark == std::string::npos || mark < 2)
        return 0;
    const std::string_view rest = std::string_view(name).substr(mark + sizeof kTempMark - 1);
    const auto dash1 = rest.find('-');
    const auto dash2 = rest.find('-', dash1 == std::string_view::npos ? dash1 : dash1 + 1);
    if (dash2 == std::string_view::npos)
        return 0;
    const std::string_view pid = rest.substr(0, dash1);
    const std::string_view counter = rest.substr(dash1 + 1, dash2 - dash1 - 1);
    const std::string_view salt = rest.substr(dash2 + 1);
    if (!AllOf(pid, IsDigit) || pid.size() > 9 || !AllOf(counter, IsDigit) || salt.size() != kSaltDigits ||
        !AllOf(salt, IsHex))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

bool Running(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

std::filesystem::path ResolveTarget(const std::filesystem::path& path, SymlinkAtTarget symlink)
{
    std::error_code ec;
    if (symlink == SymlinkAtTarget::Follow && std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
        const auto resolved = std::filesystem::canonical(path, ec);
        if (!ec)
            return resolved;
    }
    return path;
}

std::filesystem::path FolderOf(const std::filesystem::path& target)
{
    const auto folder = target.parent_path();
    return folder.empty() ? "." : folder;
}

// Makes the new name itself durable. File systems that cannot sync a folder say EINVAL.
bool SyncFolder(const std::filesystem::path& folder)
{
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return !dir.valid() || ::fsync(dir.get()) == 0 || errno == EINVAL || errno == EROFS;
}

// A new temporary file beside `target`, with the rights asked for whatever the umask
// where they are the owner's alone.
UniqueFd CreateTemporary(const std::filesystem::path& target, FileRights rights, std::filesystem::path& temp)
{
    const mode_t mode = rights == FileRights::OwnerOnly ? 0600 : 0666;
    UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        temp = FolderOf(target) / TempNameFor(target);
        fd = UniqueFd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        if (!fd.valid() && errno != EEXIST)
            break;
    }
    if (fd.valid() && rights == FileRights::OwnerOnly && ::fchmod(fd.get(), 0600) != 0) {
        const int why = errno;
        ::unlink(temp.c_str());
        errno = why;
        return UniqueFd();
    }
    return fd;
}

// Writes, syncs and closes; on failure the temporary file is removed and errno kept.
bool FillTemporary(UniqueFd& fd, const std::filesystem::path& temp, std::string_view bytes)
{
    bool ok = WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    const int why = errno;
    ok = fd.Close() && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        errno = why;
    }
    return ok;
}

// The temporary file could not be made: rewrite the target itself.
WriteResult<FileWrite> WriteInPlace(const std::filesystem::path& target, std::string_view bytes, FileRights rights)
{
    FileTrouble trouble;
    UniqueFd fd = OpenRegularFile(target, O_WRONLY | O_NOFOLLOW, trouble);
    if (!fd.valid())
        return Failure<FileWrite>(trouble);
    bool ok = rights == FileRights::Usual || ::fchmod(fd.get(), 0600) == 0;
    ok = ok && ::ftruncate(fd.get(), 0) == 0;
    ok = ok && WriteAll(fd.get(), bytes);
    ok = ok && ::fsync(fd.get()) == 0;
    if (!ok)
        return FailureOfErrno<FileWrite>();
    if (!fd.Close())
        return FailureOfErrno<FileWrite>();
    return {FileWrite::WrittenInPlace};
}

} // namespace

WriteResult<FileWrite> WriteFileSafely(const std::filesystem::path& path, std::string_view bytes,
                                       SymlinkAtTarget symlink, FileRights rights)
{
    using Result = WriteResult<FileWrite>;
    if (path.empty())
        return Failure<FileWrite>(FileTrouble::Missing);
    const std::filesystem::path target = ResolveTarget(path, symlink);

    struct stat old {};
    const bool existed = ::lstat(target.c_str(), &old) == 0;
    const bool isLink = existed && S_ISLNK(old.st_mode);
    // Only a regular file (or, when links are replaced, a link) is replaced, and a
    // write-protected file is left alone, as writing it in place would be refused.
    if (existed && !isLink && !S_ISREG(old.st_mode))
        return Failure<FileWrite>(FileTrouble::NotRegular);
    if (existed && !isLink && ::access(target.c_str(), W_OK) != 0)
        return Failure<FileWrite>(errno == EROFS || errno == EACCES ? FileTrouble::WriteProtected
                                                                    : FileTroubleOf(errno));

    // A unique name beside the target, so the rename stays within one file system.
    std::filesystem::path temp;
    UniqueFd fd = CreateTemporary(target, rights, temp);
    if (!fd.valid()) {
        if (existed && !isLink)
            return WriteInPlace(target, bytes, rights);
        return FailureOfErrno<FileWrite>();
    }
    // Keep the replaced file's owner and permissions where we may set them.
    if (existed && !isLink && rights == FileRights::Usual) {
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
            // Not the owner: the file becomes ours, as a new file would.
        }
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0) {
            const FileTrouble why = FileTroubleOf(errno);
            ::unlink(temp.c_str());
            return Failure<FileWrite>(why);
        }
    }
    if (!FillTemporary(fd, temp, bytes))
        return FailureOfErrno<FileWrite>();
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const FileTrouble why = FileTroubleOf(errno);
        ::unlink(temp.c_str());
        return Failure<FileWrite>(why);
    }
    return SyncFolder(FolderOf(target)) ? Result{FileWrite::Replaced} : FailureOfErrno<FileWrite>();
}

WriteResult<NewFile> CreateFileSafely(const std::filesystem::path& path, std::string_view bytes, FileRights rights)
{
    std::filesystem::path temp;
    UniqueFd fd = CreateTemporary(path, rights, temp);
    if (!fd.valid() || !FillTemporary(fd, temp, bytes))
        return FailureOfErrno<NewFile>();
    // A link never replaces a name that exists; file systems without links (FAT) get a
    // rename that refuses to replace one instead.
    int rc = ::link(temp.c_str(), path.c_str());
    if (rc != 0 && errno != EEXIST)
        rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    const int why = errno;
    ::unlink(temp.c_str());
    if (rc != 0) {
        if (why == EEXIST)
            return {NewFile::NameTaken};
        return Failure<NewFile>(FileTroubleOf(why));
    }
    if (!SyncFolder(FolderOf(path)))
        return FailureOfErrno<NewFile>();
    return {NewFile::Created};
}

int RemoveStaleTemporaries(const std::filesystem::path& folder)
{
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const pid_t writer = WriterOf(name);
        if (writer <= 0 || Running(writer))
            continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace tarnex
