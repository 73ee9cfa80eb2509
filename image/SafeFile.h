#pragma once
// Reading and writing every file the program touches ("*.cnt", "RODOred.cfg",
// documents and key lists, reports, the backups and the journal) without waiting on
// what is not a file and without losing the old contents when a write fails.
#include "image/Refusal.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tarnex {

// The largest document or key list the program reads: a whole configuration exported
// as JSON is about 60 KB, so anything this large is not one (and /dev/zero never ends).
inline constexpr std::size_t kMaxDocumentSize = std::size_t{1} << 20;

// Why a file could not be read or written.
enum class FileTrouble {
    None,
    Missing,        // no such file, or a folder on the way is missing
    NoAccess,       // permission denied
    NotRegular,     // a folder, FIFO, device or socket stands at the name
    TooLarge,       // larger than the reader takes
    WriteProtected, // an existing file the user may not write, or a read-only disk
    NoSpace,        // the disk, the user's quota or the file size limit is full
    Other,          // any other error of the operating system
};

FileTrouble FileTroubleOf(int errnoValue);
// The cause and what to do about it ("no error" for None, which a failure says only when
// the system gave no cause).
Refusal FileRefusal(FileTrouble trouble);

// An open file descriptor, closed once.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Close(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // True when the descriptor was closed without an error (or was not open).
    bool Close();

private:
    int fd_ = -1;
};

// The one way the program opens a file it reads or appends to: without blocking (a FIFO
// with nobody at its other end, a device that waits for a carrier) and without taking a
// terminal as its controlling one; whatever is not a regular file is closed again and
// refused as NotRegular. `flags` are open(2)'s (O_RDONLY, or O_WRONLY | O_APPEND |
// O_CREAT with `createMode` for a new file).
UniqueFd OpenRegularFile(const std::filesystem::path& path, int flags, FileTrouble& trouble,
                         mode_t createMode = 0666);

// At most `maxBytes` from the start of a regular file (what follows is not read). Empty
// when the file cannot be opened or read or is no regular file.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// The whole of a file the operator named as input, or why not: no regular file, or more
// than `maxBytes` (TooLarge, and no more than that is read).
struct InputFile {
    std::string bytes;
    FileTrouble trouble = FileTrouble::None;
    bool ok() const { return trouble == FileTrouble::None; }
};
InputFile ReadInputFile(const std::filesystem::path& path, std::size_t maxBytes);
// The same from a stream already open (the standard input of "-"), read to its end or
// to `maxBytes` + 1, whatever it is.
InputFile ReadInputStream(int fd, std::size_t maxBytes);

enum class SymlinkAtTarget {
    Follow,  // the file the link names gets the contents; the link stays
    Replace, // the link itself is replaced by the file (a link planted by someone else
             // never redirects the write)
};

enum class FileRights {
    Usual,     // a new file as the umask allows; a replaced file keeps its rights
    OwnerOnly, // 0600 whatever the umask or the replaced file's rights (backups, journal)
};

enum class FileWrite {
    Replaced,       // through a temporary file and a rename: the old contents were never at risk
    WrittenInPlace, // the folder takes no new file, so the existing file was rewritten
    Failed,
};

enum class NewFile { Created, NameTaken, Failed };

// How a write ended (a FileWrite or a NewFile), and when it failed, the first cause found.
template <typename Kind>
struct WriteResult {
    Kind kind = Kind::Failed;
    FileTrouble trouble = FileTrouble::None;

    bool ok() const { return kind != Kind::Failed; }
    // Why it failed; nothing when it did not.
    Refusal refusal() const { return ok() ? Refusal() : FileRefusal(trouble); }
};

// Writes `bytes` as the whole contents of `path`. The bytes go to a temporary file of a
// unique name beside the target, created exclusively (so it never follows a link planted
// at that name), synced, then renamed over the target. When no temporary file can be
// created there (a folder the user may not add to) but the existing target is a
// writable regular file, the target is truncated, written and synced in place. An
// existing target that is not a regular file, or is write-protected, is refused before
// anything is made.
WriteResult<FileWrite> WriteFileSafely(const std::filesystem::path& path, std::string_view bytes,
                                       SymlinkAtTarget symlink = SymlinkAtTarget::Follow,
                                       FileRights rights = FileRights::Usual);

// Writes `bytes` as a new file `path` that never existed: nothing appears under that name
// until the contents are complete and synced (a temporary file beside it is linked to
// the name), and a name already taken is never replaced (NameTaken). A write cut short
// by a kill leaves only a temporary file, which RemoveStaleTemporaries removes later.
WriteResult<NewFile> CreateFileSafely(const std::filesystem::path& path, std::string_view bytes, FileRights rights);

// Removes from `folder` the temporary files of the writers above that a process left
// when it was killed (their process no longer runs). Returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

} // namespace tarnex
