#pragma once
// Reading and writing the program's small files ("*.cnt", "RODOred.cfg",
// "RODOred.port") without waiting on what is not a file and without losing the old
// contents when a write fails.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarnex {

// At most `maxBytes` from the start of a regular file. Opened without blocking, so a
// FIFO or a device at the name is refused at once instead of holding the caller; empty
// when the file cannot be opened or read or is no regular file.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

enum class SymlinkAtTarget {
    Follow,  // the file the link names gets the contents; the link stays
    Replace, // the link itself is replaced by the file (a link planted by someone else
             // never redirects the write)
};

enum class FileWrite {
    Replaced,       // through a temporary file and a rename: the old contents were never at risk
    WrittenInPlace, // the folder takes no new file, so the existing file was rewritten
    Failed,
};

// Writes `bytes` as the whole contents of `path`. The bytes go to a temporary file of a
// unique name beside the target, created exclusively (so it never follows a link planted
// at that name), synced, then renamed over the target. When no temporary file can be
// created there (a folder the user may not add to) but the existing target is a
// writable regular file, the target is truncated, written and synced in place. An
// existing target that is not a regular file, or is write-protected, is never replaced.
// A replaced file keeps its permissions.
FileWrite WriteFileSafely(const std::filesystem::path& path, std::string_view bytes,
                          SymlinkAtTarget symlink = SymlinkAtTarget::Follow);

} // namespace tarnex
