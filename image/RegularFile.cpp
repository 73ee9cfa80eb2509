// Opening and reading files safely, and what the operator is told when that fails.
#include "image/OperatorText.h"
#include "image/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {

namespace {

// Reads until `limit` bytes are in `out` or the end; false on a read error.
bool ReadUpTo(int fd, std::size_t limit, std::string& out)
{
    // The string grows only by the next chunk to be read. For example, with a limit of 100 000 and
    // an empty string, the first request is 65 536 bytes and the next at most 34 464.
    constexpr std::size_t kChunk = 64 * 1024;
    while (out.size() < limit) {
        const std::size_t had = out.size();
        out.resize(had + std::min(kChunk, limit - had));
        const ssize_t n = ::read(fd, out.data() + had, out.size() - had);
        // The unfilled tail added above is cut off, so `out` holds only bytes actually read, even
        // on failure.
        if (n < 0) {
            out.resize(had);
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) { // a stream left non-blocking by whoever gave it to us
                // Waits with no time limit until the stream is readable, rather than retrying
                // EAGAIN in a busy loop.
                pollfd wait{fd, POLLIN, 0};
                ::poll(&wait, 1, -1);
                continue;
            }
            return false;
        }
        out.resize(had + static_cast<std::size_t>(n));
        // A read of 0 is the end of the data. The loop also ends once the limit is reached.
        if (n == 0)
            break;
    }
    return true;
}

} // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    // Without this guard, a self-move would close the descriptor it is about to keep.
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool UniqueFd::Close()
{
    if (fd_ < 0)
        return true;
    const int rc = ::close(fd_);
    // The descriptor is forgotten whatever close returned, so the destructor never closes it a
    // second time.
    fd_ = -1;
    return rc == 0 || errno == EINTR; // after EINTR Linux has released the descriptor
}

FileTrouble FileTroubleOf(int errnoValue)
{
    switch (errnoValue) {
    case 0: return FileTrouble::None;
    case ENOENT:
    case ENOTDIR: return FileTrouble::Missing;
    case EACCES:
    case EPERM: return FileTrouble::NoAccess;
    case EISDIR:
    case ENXIO: // a FIFO nobody reads, a device that is not there
    case ENODEV:
    case ETXTBSY: return FileTrouble::NotRegular;
    case EROFS: return FileTrouble::WriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileTrouble::NoSpace;
    case EOVERFLOW: return FileTrouble::TooLarge;
    default: return FileTrouble::Other;
    }
}

Refusal FileRefusal(FileTrouble trouble)
{
    static constexpr OperatorText kTexts[] = {
        {TARNEX_TEXT("SafeFile", "ошибок нет"), "no error"},
        {TARNEX_TEXT("SafeFile", "файл или папка не найдены: проверьте путь"), "no such file or folder: check the path"},
        {TARNEX_TEXT("SafeFile", "нет прав доступа: выберите файл или папку, доступные вам"),
         "permission denied: choose a file or folder you may use"},
        {TARNEX_TEXT("SafeFile", "это не обычный файл (папка, канал или устройство): укажите обычный файл"),
         "not a regular file (a folder, pipe or device): name a regular file"},
        {TARNEX_TEXT("SafeFile", "файл слишком велик (больше 1 МБ): проверьте, тот ли это файл"),
         "the file is too large (over 1 MB): check that it is the right file"},
        {TARNEX_TEXT("SafeFile", "файл или диск защищены от записи: разрешите запись или выберите другое место"),
         "the file or disk is write-protected: allow writing or choose another place"},
        {TARNEX_TEXT("SafeFile", "на диске нет места (или исчерпан предел размера): освободите место"),
         "no space left on the disk (or a size limit is reached): free some space"},
        {TARNEX_TEXT("SafeFile", "ошибка чтения или записи: проверьте диск"), "read or write error: check the disk"},
    };
    // Each FileTrouble value indexes its own text, so the table must follow the enum's order. An
    // enum value added without a text stops the build here.
    static_assert(std::size(kTexts) == static_cast<std::size_t>(FileTrouble::Other) + 1);
    return Refusal(kTexts[static_cast<std::size_t>(trouble)]);
}

UniqueFd OpenRegularFile(const std::filesystem::path& path, int flags, FileTrouble& trouble, mode_t createMode)
{
    trouble = FileTrouble::None;
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, createMode));
    if (!fd.valid()) {
        // An empty path is reported as Missing, whatever errno holds.
        trouble = path.empty() ? FileTrouble::Missing : FileTroubleOf(errno);
        return fd;
    }
    struct stat st {};
    // fstat tests the descriptor already opened, not the name, so the type checked is that of the
    // file that will be read.
    if (::fstat(fd.get(), &st) != 0) {
        trouble = FileTroubleOf(errno);
        // The returned empty UniqueFd leaves `fd` to close the opened descriptor as it goes out of
        // scope.
        return UniqueFd();
    }
    if (!S_ISREG(st.st_mode)) {
        trouble = FileTrouble::NotRegular;
        return UniqueFd();
    }
    return fd;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    FileTrouble trouble;
    UniqueFd fd = OpenRegularFile(path, O_RDONLY, trouble);
    std::string bytes;
    // A failed close also counts as a failure. The caller gets no cause, only an empty result.
    if (!fd.valid() || !ReadUpTo(fd.get(), maxBytes, bytes) || !fd.Close())
        return std::nullopt;
    return bytes;
}

InputFile ReadInputFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    InputFile input;
    UniqueFd fd = OpenRegularFile(path, O_RDONLY, input.trouble);
    if (!fd.valid())
        return input;
    struct stat st {};
    // A file already too large is refused before any byte is read. If fstat fails, the read limit
    // below still catches it.
    if (::fstat(fd.get(), &st) == 0 && static_cast<std::size_t>(st.st_size) > maxBytes) {
        input.trouble = FileTrouble::TooLarge;
        return input;
    }
    // The file may grow while it is read: never past the limit.
    if (!ReadUpTo(fd.get(), maxBytes + 1, input.bytes) || !fd.Close())
        input.trouble = FileTroubleOf(errno);
    else if (input.bytes.size() > maxBytes)
        input.trouble = FileTrouble::TooLarge;
    // On any trouble the partial bytes are dropped, so a caller never works on part of a file.
    if (!input.ok())
        input.bytes.clear();
    return input;
}

InputFile ReadInputStream(int fd, std::size_t maxBytes)
{
    InputFile input;
    // One byte past the limit is read to tell "exactly the limit" from "more". For example, with
    // maxBytes 10, an 11-byte stream yields 11 bytes, and 11 > 10 gives TooLarge. The descriptor
    // stays open for its owner.
    if (!ReadUpTo(fd, maxBytes + 1, input.bytes))
        input.trouble = FileTroubleOf(errno);
    else if (input.bytes.size() > maxBytes)
        input.trouble = FileTrouble::TooLarge;
    if (!input.ok())
        input.bytes.clear();
    return input;
}

} // namespace tarnex
