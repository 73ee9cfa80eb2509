#include "link/Journal.h"

#include "image/OperatorText.h"

#include "link/BackupStore.h"
#include "link/UserData.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace tarnex {

namespace {

constexpr std::size_t kFieldCount = 9;
constexpr std::size_t kFieldCountWithoutFile = 8; // lines of earlier versions

std::string Clean(const std::string& field)
{
    std::string out = field;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

std::string JournalActionTitle(const std::string& action)
{
    static constexpr struct {
        const char* action;
        OperatorText title;
    } kTitles[] = {
        {JournalAction::Program, {TARNEX_TEXT("Journal", "Программирование"), "Programming"}},
        {JournalAction::SafeProgram, {TARNEX_TEXT("Journal", "Программирование изменений"), "Programming the changes"}},
        {JournalAction::Read, {TARNEX_TEXT("Journal", "Чтение"), "Reading"}},
        {JournalAction::Compare, {TARNEX_TEXT("Journal", "Сравнение"), "Comparison"}},
        {JournalAction::Imei, {TARNEX_TEXT("Journal", "Чтение IMEI"), "Reading the IMEI"}},
    };
    for (const auto& row : kTitles)
        if (action == row.action)
            return Say(row.title);
    return action;
}

std::filesystem::path DefaultJournalPath()
{
    return UserDataFolder() / "journal.tsv";
}

std::string FormatJournalLine(const JournalEntry& e)
{
    std::string line;
    for (const std::string* field : {&e.time, &e.port, &e.imei, &e.version, &e.action, &e.result})
        line += Clean(*field) + '\t';
    line += std::to_string(e.bytesWritten) + '\t' + Clean(e.backup) + '\t' + Clean(e.file) + '\n';
    return line;
}

std::optional<JournalEntry> ParseJournalLine(const std::string& line)
{
    std::string text = line;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    const auto f = SplitTabs(text);
    if (f.size() != kFieldCount && f.size() != kFieldCountWithoutFile)
        return std::nullopt;
    JournalEntry e{f[0], f[1], f[2], f[3], f[4], f[5], 0, f[7], f.size() == kFieldCount ? f[8] : std::string()};
    try {
        e.bytesWritten = std::stoi(f[6]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return e;
}

bool AppendJournal(const JournalEntry& entry, const std::filesystem::path& file, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = file.string() + ": " + std::strerror(errno);
        return false;
    }
    // One write: with O_APPEND the kernel places the whole line at the end, so lines of
    // transfers running at once never interleave.
    const std::string line = FormatJournalLine(entry);
    ssize_t n;
    do {
        n = ::write(fd, line.data(), line.size());
    } while (n < 0 && errno == EINTR);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (n != static_cast<ssize_t>(line.size())) {
        error = file.string() + ": " + (n < 0 ? std::strerror(writeErrno) : "short write (disk full?)");
        return false;
    }
    if (!closed) {
        error = file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool AppendJournal(JournalEntry entry, std::string& error)
{
    if (entry.time.empty())
        entry.time = TextTimeStamp(std::chrono::system_clock::now());
    return AppendJournal(entry, DefaultJournalPath(), error);
}

std::vector<JournalEntry> ReadJournal(const std::filesystem::path& file)
{
    std::vector<JournalEntry> entries;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (auto entry = ParseJournalLine(line))
            entries.push_back(std::move(*entry));
    return entries;
}

std::vector<JournalEntry> FilterJournal(const std::vector<JournalEntry>& entries, const std::string& controller)
{
    if (controller.empty())
        return entries;
    std::vector<JournalEntry> out;
    for (const auto& e : entries)
        if (ControllerFolderName(e.imei) == controller)
            out.push_back(e);
    return out;
}

} // namespace tarnex
