// The journal under faults: a disk that fills up mid-line, a journal that does not end
// in a line break, damaged lines among good ones, a journal too large to load, a FIFO
// at its name, and other users.
#include "link/Journal.h"
#include "link/UserData.h"

#include "support/NotRefused.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnex {
namespace {

namespace fs = std::filesystem;
using test::NotRefused;
using test::TempDir;

// Builds an entry whose bytesWritten is n and whose backup and file paths also carry n, so entries
// stay distinct and Numbers can show which ones survived and in what order. Every other field is
// fixed: a time with an offset, Cyrillic result text and a space in the file path, all of which
// must survive a round trip.
JournalEntry Entry(int n)
{
    JournalEntry e;
    e.time = "2026-12-12 10:00:00 +03:00";
    e.port = "/dev/ttyUSB0";
    e.imei = "IMEI 352099001761481";
    e.version = "QK.05.06";
    e.action = JournalAction::Program;
    e.result = "Программирование завершено успешно: 1884 байт";
    e.bytesWritten = n;
    e.backup = "/home/u/.local/share/tarnex/backups/352099001761481/" + std::to_string(n) + ".cnt";
    e.file = "/home/u/site " + std::to_string(n) + ".cnt";
    return e;
}

// Reduces entries to their n values, so a test can compare which entries were read and in what
// order in a single check.
std::vector<int> Numbers(const std::vector<JournalEntry>& entries)
{
    std::vector<int> n;
    for (const auto& e : entries)
        n.push_back(e.bytesWritten);
    return n;
}

// Returns the permission bits, including setuid, setgid and sticky, through the 07777 mask. A
// failed stat gives 07777, which no test expects, so a missing path fails the check instead of
// passing it.
mode_t RightsOf(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

TEST(JournalFaults, AnAppendStartsOnANewLineAndAShortOneIsUndone)
{
    TempDir dir;
    const auto file = dir.file("journal.tsv");
    // A journal whose last line lacks its line break (a copy, an editor, a crash).
    std::string unterminated = FormatJournalLine(Entry(1));
    // FormatJournalLine ends its line with a break. Dropping it leaves entry 1 open, so
    // AppendJournal must add a break first, or entries 1 and 2 would run together into one damaged
    // line.
    unterminated.pop_back();
    std::ofstream(file, std::ios::binary) << unterminated;
    ASSERT_TRUE(NotRefused(AppendJournal(Entry(2), file)));

    // The disk fills up in the middle of the next line (a file size limit stands for it).
    const auto before = fs::file_size(file);
    // Forks so that the file size limit and the ignored SIGXFSZ apply only to the child and never
    // to the test process itself.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, the child is not killed at the limit; the write past it fails
        // instead, and AppendJournal sees a short write.
        std::signal(SIGXFSZ, SIG_IGN);
        // Twenty bytes past the current size let the append begin but cut it off inside the line,
        // which is far longer than twenty bytes.
        const rlimit limit{before + 20, before + 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(AppendJournal(Entry(3), file) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "a short append must be reported";
    // The file is back to its old size, so the bytes of the cut line were removed rather than left
    // behind as a damaged tail.
    EXPECT_EQ(fs::file_size(file), before) << "the short append was not undone";

    ASSERT_TRUE(NotRefused(AppendJournal(Entry(4), file)));
    // Starts at 99 so that a reader which never sets the count is caught.
    std::size_t skipped = 99;
    EXPECT_EQ(Numbers(ReadJournal(file, &skipped)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(skipped, 0u);
}

TEST(JournalFaults, TheReaderSkipsDamagedLinesKeepsTheRestAndCountsThem)
{
    TempDir dir;
    const auto file = dir.file("journal.tsv");
    // The first 30 characters of entry 2, which later gets its own break: one damaged line.
    const std::string half = FormatJournalLine(Entry(2)).substr(0, 30);
    std::string oldLine = FormatJournalLine(Entry(6)); // before the file column existed
    // Cutting at the last tab drops the file column together with the trailing break, so the write
    // must add the break back. The line, one field short, is still read, with an empty file.
    oldLine.erase(oldLine.rfind('\t'));
    std::string noTime = FormatJournalLine(Entry(7));
    // Erasing up to the first tab leaves a line that starts with a tab, meaning an empty time; the
    // line keeps its own break.
    noTime.erase(0, noTime.find('\t'));
    // In order, the text holds entry 1, the half line, entry 3, stray text, a blank line, a line
    // whose byte count is "many", the old line, the timeless line and entry 8. The blank line is
    // not among the four skipped.
    std::ofstream(file, std::ios::binary) << FormatJournalLine(Entry(1)) << half << "\n"
                                          << FormatJournalLine(Entry(3)) << "not a journal line\n\n"
                                          << "2026-12-12 10:00:00\tp\ti\tv\tread\tr\tmany\tb\tf\n"
                                          << oldLine << "\n"
                                          << noTime << FormatJournalLine(Entry(8));
    std::size_t skipped = 0;
    const auto entries = ReadJournal(file, &skipped);
    EXPECT_EQ(Numbers(entries), (std::vector<int>{1, 3, 6, 8}));
    EXPECT_EQ(skipped, 4u) << "the half line, the stray text, the bad count, the line without its time";
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], Entry(1));
    // entries[2] is entry 6, the old short line, which keeps its backup path but reads back with
    // an empty file.
    EXPECT_EQ(entries[2].file, "");
    EXPECT_EQ(entries[2].backup, Entry(6).backup);
}

// A journal larger than the memory the reader may use (a hole in a sparse file stands for
// years of lines; a child process gets 1 GB of address space): the newest lines come at
// once, without reading what lies before them.
TEST(JournalFaults, TheNewestLinesComeFirstWithoutReadingTheWholeJournal)
{
    TempDir dir;
    const auto file = dir.file("journal.tsv");
    {
        std::ofstream out(file, std::ios::binary);
        out << FormatJournalLine(Entry(1));
    }
    // Growing the file to 4 GiB leaves a hole of zero bytes after entry 1. The hole takes little
    // disk space, but the reader sees the full size.
    fs::resize_file(file, std::uintmax_t{4} << 30);
    // This break ends the run of zeros as one huge line of its own, so entries 2 to 500 follow on
    // fresh lines.
    std::ofstream(file, std::ios::binary | std::ios::app) << "\n";
    for (int n = 2; n <= 500; ++n)
        ASSERT_TRUE(NotRefused(AppendJournal(Entry(n), file)));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) // a sanitizer's shadow memory needs far more address space
        // 1 GiB of address space is a quarter of the file, so a reader that loaded the whole
        // journal would fail to allocate or be killed.
        const rlimit limit{std::uintmax_t{1} << 30, std::uintmax_t{1} << 30};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        JournalReader reader(file);
        JournalEntry entry;
        // Walks from 500 down to 2 only, so the reader never reaches the zero line or entry 1.
        // Exit 1 marks a missing or out-of-order entry; exit 2 marks an error or a skipped line.
        for (int n = 500; n >= 2; --n)
            if (!reader.Previous(entry) || entry.bytesWritten != n)
                ::_exit(1);
        ::_exit(!reader.Error() && reader.Skipped() == 0 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A death by signal, such as running out of memory, is told apart from the child's own exit
    // codes.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "killed (out of memory?)");
}

TEST(JournalFaults, LinesAcrossTheReadersChunksComeWholeNewestFirst)
{
    TempDir dir;
    const auto file = dir.file("journal.tsv");
    for (int n = 1; n <= 30; ++n)
        ASSERT_TRUE(NotRefused(AppendJournal(Entry(n), file)));
    // The tail without a break is the newest text in the file. It must count as the one skipped
    // line without hiding entry 30.
    std::ofstream(file, std::ios::binary | std::ios::app) << "a damaged tail without its line break";
    // A one-byte chunk splits every line, chunks of 7 and 100 cut lines at varying points, and 64
    // KiB holds the whole file, so all four sizes must give the same 30 entries.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{1} << 16}) {
        JournalReader reader(file, chunk);
        std::vector<JournalEntry> entries;
        for (JournalEntry e; reader.Previous(e);)
            entries.push_back(e);
        ASSERT_EQ(entries.size(), 30u) << chunk;
        EXPECT_EQ(entries.front(), Entry(30)) << chunk;
        EXPECT_EQ(entries.back(), Entry(1)) << chunk;
        EXPECT_EQ(reader.Skipped(), 1u) << chunk;
    }
}

TEST(JournalFaults, AFifoAtTheJournalsNameIsRefusedWithoutWaiting)
{
    TempDir dir;
    const auto file = dir.file("journal.tsv");
    // A FIFO opened plainly for writing blocks until some reader opens it, so an append or reader
    // that opened it that way would hang this test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const Refusal refused = AppendJournal(Entry(1), file);
    EXPECT_TRUE(refused) << "the line must not be written";
    EXPECT_NE(refused.Text().find(file.string()), std::string::npos) << refused;
    JournalReader reader(file);
    EXPECT_NE(reader.Error().Text().find(file.string()), std::string::npos) << reader.Error();
    JournalEntry entry;
    EXPECT_FALSE(reader.Previous(entry));
}

TEST(JournalFaults, AnEntryWithoutATimeGetsNowWithItsOffset)
{
    JournalEntry entry = Entry(5);
    // An empty time makes AppendJournal fill in the current local time. The pattern asks for the
    // same date, time and signed hour:minute offset shape that Entry uses.
    entry.time.clear();
    ASSERT_TRUE(NotRefused(AppendJournal(entry)));
    // ReadJournal returns the oldest entry first, as the first test shows, so back() is the entry
    // just appended.
    const auto entries = ReadJournal(DefaultJournalPath());
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(std::regex_match(entries.back().time,
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d\d:\d\d)")))
        << entries.back().time;
    EXPECT_EQ(entries.back().bytesWritten, 5);
}

TEST(JournalFaults, TheJournalAndItsFolderAreTheUsersAloneWhateverTheUmask)
{
    TempDir dir;
    const auto folder = dir.file("data");
    const auto file = folder / "journal.tsv";
    // Under umask 0, default rights would come out wide open. Getting 0700 and 0600 shows that
    // AppendJournal sets the rights itself when it creates the missing data folder and the file.
    const mode_t mask = ::umask(0);
    ASSERT_TRUE(NotRefused(AppendJournal(Entry(1), file)));
    ::umask(mask);
    EXPECT_EQ(RightsOf(folder), 0700u);
    EXPECT_EQ(RightsOf(file), 0600u);

    // What an earlier version left readable is tightened.
    ::chmod(folder.c_str(), 0755);
    ::chmod(file.c_str(), 0644);
    // The next append must narrow both back, even though the folder and the file already exist.
    ASSERT_TRUE(NotRefused(AppendJournal(Entry(2), file)));
    EXPECT_EQ(RightsOf(folder), 0700u);
    EXPECT_EQ(RightsOf(file), 0600u);
}

} // namespace
} // namespace tarnex
