// Reading a large journal (112 MB, years of transfers): the newest page, as the window
// and `tarnex-cli journal` show it first, against reading every line; reading every line
// against a plain read of the file's bytes; and the memory the reader adds.
#include "bench/BenchSupport.h"
#include "link/Journal.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <fcntl.h>

namespace {

using namespace tarnex;
using bench::Clock;
using bench::SecondsBetween;

// ru_maxrss is the process's high-water mark, in kilobytes on Linux. Subtracting two calls
// therefore gives how much the peak grew between them, not how much memory is in use. Work that
// stays below an earlier peak shows as zero.
long PeakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Appends formatted entries until the file reaches at least `bytes` and returns how many lines it
// wrote. Whole lines are always written, so the file ends at the first line boundary at or past
// the target. Every third line (lines % 3 == 0) is a SafeProgram entry; the port, IMEI and backup
// fields cycle through 4, 10 and 10 values.
std::size_t WriteJournal(const std::filesystem::path& file, std::size_t bytes)
{
    std::ofstream out(file, std::ios::binary);
    std::string chunk;
    std::size_t written = 0;
    std::size_t lines = 0;
    while (written < bytes) {
        JournalEntry e;
        e.time = "2026-12-12 10:00:00 +03:00";
        e.port = "/dev/ttyUSB" + std::to_string(lines % 4);
        e.imei = "IMEI 35209900176148" + std::to_string(lines % 10);
        e.version = "QK.05.06";
        e.action = lines % 3 == 0 ? JournalAction::SafeProgram : JournalAction::Program;
        e.result = "Программирование завершено успешно: 1840 байт";
        e.bytesWritten = 1840;
        e.backup = "/home/installer/.local/share/tarnex/backups/" + std::to_string(lines % 10) + "/000001.cnt";
        e.file = "/home/installer/sites/site " + std::to_string(lines) + ".cnt";
        chunk += FormatJournalLine(e);
        ++lines;
        // Flushing about every 1 MiB keeps the buffer small. The second test writes the last
        // partial chunk, which is what lets `written` reach `bytes` and end the loop.
        if (chunk.size() > (1 << 20) || written + chunk.size() >= bytes) {
            out << chunk;
            written += chunk.size();
            chunk.clear();
        }
    }
    return lines;
}

// Reads the file in 64 KiB blocks and only counts the bytes. It returns 0.0 when no byte was read,
// for example when the open fails and read returns -1 at once.
double PlainReadSeconds(const std::filesystem::path& file)
{
    const auto start = Clock::now();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::string buffer(64 * 1024, '\0');
    std::size_t sink = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
        sink += static_cast<std::size_t>(n);
    ::close(fd);
    return sink > 0 ? SecondsBetween(start, Clock::now()) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = bench::SmokeRun(argc, argv);
    // 2 << 20 is 2 MiB for a smoke run; 112 << 20 is 112 MiB otherwise.
    const std::size_t size = smoke ? std::size_t{2} << 20 : std::size_t{112} << 20;
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, not a string
    // literal.
    char folder[] = "/tmp/tarnex-bench-journal-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return 1;
    const std::filesystem::path file = std::filesystem::path(folder) / "journal.tsv";
    const std::size_t lines = WriteJournal(file, size);
    PlainReadSeconds(file); // the file in the page cache, as a journal read twice is

    // The baseline is taken after the file is written, so the writer's own buffers are already
    // part of it.
    const long before = PeakKilobytes();
    auto start = Clock::now();
    JournalReader page(file);
    int shown = 0;
    // Previous steps from the newest line back and returns false once nothing is left. The newest
    // page stops at 500 lines or at the start of the file.
    for (JournalEntry e; shown < 500 && page.Previous(e);)
        ++shown;
    const double pageSeconds = SecondsBetween(start, Clock::now());

    start = Clock::now();
    JournalReader all(file);
    std::size_t read = 0;
    for (JournalEntry e; all.Previous(e);)
        ++read;
    const double allSeconds = SecondsBetween(start, Clock::now());
    // This figure covers both readers, because the peak only ever rises.
    const long peak = PeakKilobytes() - before;
    const double plain = PlainReadSeconds(file);

    // For comparison: every entry held in memory at once, as the journal was read before.
    start = Clock::now();
    const std::size_t held = ReadJournal(file).size();
    const double heldSeconds = SecondsBetween(start, Clock::now());
    // This is measured from the same baseline, so it also includes any higher peak the line
    // readers reached earlier.
    const long heldPeak = PeakKilobytes() - before;
    std::filesystem::remove_all(folder);

    std::printf("journal: %.0f MB, %zu lines (%zu read back, %zu skipped)\n", static_cast<double>(size) / (1 << 20),
                lines, read, all.Skipped());
    std::printf("  newest %d lines: %.1f ms = %.3f %% of reading every line\n", shown, 1e3 * pageSeconds,
                100.0 * pageSeconds / allSeconds);
    std::printf("  every line: %.2f s = %.1f x a plain read of the file's bytes (%.3f s)\n", allSeconds,
                allSeconds / plain, plain);
    std::printf("  memory added by the reader: %.1f MB (the journal is %.0f MB)\n", static_cast<double>(peak) / 1024,
                static_cast<double>(size) / (1 << 20));
    std::printf("  (all %zu entries held in memory at once instead: %.2f s, %.0f MB)\n", held, heldSeconds,
                static_cast<double>(heldPeak) / 1024);
    // Exits with 0 only when every written line was read back and none was skipped.
    return read == lines && all.Skipped() == 0 ? 0 : 1;
}
