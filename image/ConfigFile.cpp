#include "image/ConfigFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {

namespace {

constexpr std::size_t kHeaderSize = sizeof kConfigFileHeader - 1; // 39, no terminator
static_assert(kHeaderSize == 39);
static_assert(kHeaderSize + kMainSize + kModemSize + kTouchKeySize + kExtSize + kFlashSaveSize + 5 ==
              kConfigFileSize);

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

// Reads up to `size` bytes; false on a read error. `got` tells how many came.
bool ReadUpTo(int fd, Byte* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string TempNameFor(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    return "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

// The file the save must replace: a symbolic link is followed, so the link stays and
// the file it names gets the new contents.
std::filesystem::path ResolveTarget(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path target(path);
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) {
        const auto resolved = std::filesystem::canonical(target, ec);
        if (!ec)
            return resolved;
    }
    return target;
}

} // namespace

std::string SerialiseConfigFile(const ConfigurationImage& image)
{
    std::string out;
    out.reserve(kConfigFileSize);
    out.append(kConfigFileHeader, kHeaderSize);
    for (AreaId id : kFileOrder) {
        const auto bytes = image.area(id);
        out.append(bytes.begin(), bytes.end());
        out.push_back(static_cast<char>(CheckByte(bytes)));
    }
    return out;
}

ConfigFileStatus ParseConfigFile(ConfigurationImage& image, std::span<const Byte> bytes)
{
    if (bytes.size() < kConfigFileSize)
        return kConfigUnreadable;
    if (!std::equal(bytes.begin(), bytes.begin() + kHeaderSize,
                    reinterpret_cast<const Byte*>(kConfigFileHeader)))
        return kConfigUnreadable;

    // Every area must pass before the caller's image changes at all.
    ConfigurationImage scratch;
    std::size_t at = kHeaderSize;
    for (AreaId id : kFileOrder) {
        const auto stored = bytes.subspan(at, AreaSize(id));
        if (CheckByte(stored) != bytes[at + stored.size()])
            return kConfigBadCheckByte;
        std::copy(stored.begin(), stored.end(), scratch.area(id).begin());
        at += stored.size() + 1;
    }
    image = scratch;
    return kConfigLoaded;
}

ConfigFileStatus LoadConfigFile(ConfigurationImage& image, const std::string& path)
{
    // Reading only, so a read-only file opens. O_NONBLOCK keeps a FIFO or a device
    // from holding the open; anything but a regular file is refused.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid())
        return kConfigUnreadable;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return kConfigUnreadable;

    // Bytes after the first 1884 are never read.
    std::array<Byte, kConfigFileSize> buffer{};
    std::size_t got = 0;
    const bool readOk = ReadUpTo(fd.get(), buffer.data(), buffer.size(), got);
    if (!fd.Close() || !readOk)
        return kConfigUnreadable;
    return ParseConfigFile(image, std::span<const Byte>(buffer.data(), got));
}

int SaveConfigFile(const ConfigurationImage& image, const std::string& path)
{
    if (path.empty())
        return 1;
    const std::filesystem::path target = ResolveTarget(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    // Only a regular file is replaced, and a write-protected one is left alone, as
    // writing it in place would have been refused.
    if (existed && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return 1;

    // A unique name beside the target, so the rename stays within one file system.
    std::filesystem::path temp;
    int rawFd = -1;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        temp = folder / TempNameFor(target);
        rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (rawFd < 0 && errno != EEXIST)
            return 1;
    }
    if (rawFd < 0)
        return 1;
    Fd fd(rawFd);

    bool ok = true;
    if (existed) {
        // Keep the replaced file's owner and permissions where we may set them.
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
            // Not the owner: the file becomes ours, as a new file would.
        }
        ok = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd.get(), SerialiseConfigFile(image));
    ok = ok && ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return 1;
    }

    // Make the rename itself durable. File systems that cannot sync a folder say EINVAL.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid() && ::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS)
        return 1;
    return 0;
}

} // namespace tarnex
