// Reading the journal backwards, newest line first, a chunk at a time.
#include "link/Journal.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {

JournalReader::JournalReader(const std::filesystem::path& file, std::size_t chunkBytes)
    : chunkBytes_(std::max<std::size_t>(chunkBytes, 1))
{
    FileTrouble trouble;
    fd_ = OpenRegularFile(file, O_RDONLY, trouble);
    struct stat st {};
    if (fd_.valid() && ::fstat(fd_.get(), &st) != 0)
        trouble = FileTroubleOf(errno);
    if (trouble != FileTrouble::None) {
        fd_ = UniqueFd();
        if (trouble != FileTrouble::Missing) // no journal yet: nothing to show
            error_ = About(file.string(), FileRefusal(trouble));
        return;
    }
    unread_ = st.st_size;
}

bool JournalReader::ReadChunkBefore()
{
    const auto size = static_cast<std::size_t>(std::min<off_t>(unread_, static_cast<off_t>(chunkBytes_)));
    const off_t start = unread_ - static_cast<off_t>(size);
    std::string chunk(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd_.get(), chunk.data() + got, size - got, start + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) { // an error, or the file was cut short meanwhile
            error_ = FileRefusal(n < 0 ? FileTroubleOf(errno) : FileTrouble::Other);
            fd_ = UniqueFd();
            buffer_.clear();
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    unread_ -= static_cast<off_t>(size);
    buffer_.insert(0, chunk);
    return true;
}

bool JournalReader::PreviousLine(std::string& line, bool& tooLong)
{
    if (!fd_.valid())
        return false;
    for (;;) {
        if (const auto newline = buffer_.rfind('\n'); newline != std::string::npos) {
            line = buffer_.substr(newline + 1);
            buffer_.resize(newline);
            break;
        }
        if (unread_ == 0) {
            // The first line of the file; after it, nothing.
            if (buffer_.empty() && !dropping_) {
                fd_ = UniqueFd();
                return false;
            }
            line = std::move(buffer_);
            buffer_.clear();
            fd_ = UniqueFd();
            break;
        }
        // A line longer than any journal line is not kept while its start is sought.
        if (buffer_.size() > kMaxJournalLine) {
            dropping_ = true;
            buffer_.clear();
        }
        if (!ReadChunkBefore())
            return false;
    }
    tooLong = dropping_ || line.size() > kMaxJournalLine;
    dropping_ = false;
    return true;
}

bool JournalReader::Previous(JournalEntry& entry)
{
    std::string line;
    bool tooLong = false;
    while (PreviousLine(line, tooLong)) {
        if (!tooLong && line.empty())
            continue; // the end of the file after the last line break, a blank line
        if (!tooLong)
            if (auto parsed = ParseJournalLine(line)) {
                entry = std::move(*parsed);
                return true;
            }
        ++skipped_;
    }
    return false;
}

std::vector<JournalEntry> ReadJournal(const std::filesystem::path& file, std::size_t* skipped)
{
    JournalReader reader(file);
    std::vector<JournalEntry> entries;
    for (JournalEntry entry; reader.Previous(entry);)
        entries.push_back(std::move(entry));
    std::reverse(entries.begin(), entries.end());
    if (skipped)
        *skipped = reader.Skipped();
    return entries;
}

} // namespace tarnex
