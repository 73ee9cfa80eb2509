#include "image/SafeFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {

namespace {

// Closes a descriptor once, reporting whether the close succeeded.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool Close()
    {
        if (fd_ < 0)
            return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 || errno == EINTR; // after EINTR Linux has released the descriptor
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Unpredictable, so that names planted in a shared folder can neither redirect the
// write (the exclusive create refuses them) nor use up every name tried.
std::string TempNameFor(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const std::uint64_t salt = (std::uint64_t{random()} << 32) ^ random();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(salt));
    return "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + "-" + hex;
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

// The temporary file could not be made: rewrite the target itself.
FileWrite WriteInPlace(const std::filesystem::path& target, std::string_view bytes)
{
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid())
        return FileWrite::Failed;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileWrite::Failed;
    bool ok = ::ftruncate(fd.get(), 0) == 0;
    ok = ok && WriteAll(fd.get(), bytes);
    ok = ok && ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    return ok ? FileWrite::WrittenInPlace : FileWrite::Failed;
}

} // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid())
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    std::string bytes(maxBytes, '\0');
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (!fd.Close())
        return std::nullopt;
    bytes.resize(got);
    return bytes;
}

FileWrite WriteFileSafely(const std::filesystem::path& path, std::string_view bytes, SymlinkAtTarget symlink)
{
    if (path.empty())
        return FileWrite::Failed;
    const std::filesystem::path target = ResolveTarget(path, symlink);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    struct stat old {};
    const bool existed = ::lstat(target.c_str(), &old) == 0;
    const bool isLink = existed && S_ISLNK(old.st_mode);
    // Only a regular file (or, when links are replaced, a link) is replaced, and a
    // write-protected file is left alone, as writing it in place would be refused.
    if (existed && !isLink && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return FileWrite::Failed;

    // A unique name beside the target, so the rename stays within one file system.
    std::filesystem::path temp;
    int rawFd = -1;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        temp = folder / TempNameFor(target);
        rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (rawFd < 0 && errno != EEXIST)
            break;
    }
    if (rawFd < 0)
        return existed && !isLink ? WriteInPlace(target, bytes) : FileWrite::Failed;
    Fd fd(rawFd);

    bool ok = true;
    if (existed && !isLink) {
        // Keep the replaced file's owner and permissions where we may set them.
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
            // Not the owner: the file becomes ours, as a new file would.
        }
        ok = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd.get(), bytes);
    ok = ok && ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return FileWrite::Failed;
    }

    // Make the rename itself durable. File systems that cannot sync a folder say EINVAL.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid() && ::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS)
        return FileWrite::Failed;
    return FileWrite::Replaced;
}

} // namespace tarnex
