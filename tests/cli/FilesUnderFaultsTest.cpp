// tarnex-cli with files that are not what they seem: a FIFO, a device or a huge file
// where a document or list is read, a FIFO where one is written, a disk that fills up
// half-way through an export. Every case ends at once with its exit code and a message
// naming the file, and nothing the operator had is lost.
#include "image/ConfigFile.h"
#include "image/Encoders.h"
#include "link/UserData.h"

#include "support/RunProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace tarnex {
namespace {

namespace fs = std::filesystem;

// The bound on the command's memory. The address sanitizer reserves terabytes of
// address space for its shadow, so under it the bound is its own resident-memory limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kMemoryBound = "ASAN_OPTIONS=\"$ASAN_OPTIONS:hard_rss_limit_mb=1000\"; export ASAN_OPTIONS; ";
#else
constexpr const char* kMemoryBound = "ulimit -v 1000000; ";
#endif

// A hang ends after a minute as exit 124 instead of holding the suite; memory is bounded
// so that a command reading without a limit fails instead of eating the machine's
// memory. `shell` runs first (a redirection, a limit).
test::ProcessRun RunGuarded(const std::string& shell, std::vector<std::string> words)
{
    std::vector<std::string> args{"-c", kMemoryBound + shell + " exec timeout 60 \"$0\" \"$@\"",
                                  TARNEX_CLI_PATH, "--lang", "en"};
    args.insert(args.end(), words.begin(), words.end());
    return test::RunProcess("/bin/sh", args);
}

constexpr int kHung = 124;

class CliFilesUnderFaults : public ::testing::Test {
protected:
    CliFilesUnderFaults()
    {
        ::setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
        ConfigurationImage image;
        ApplyDefaults(image);
        for (int row = 0; row < 48; ++row) // a key list of more than one 512-byte block
            EncodeKeyCode(image, row, "00000000000000" + std::to_string(10 + row));
        EXPECT_EQ(SaveConfigFile(image, site).status, 0);
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::ofstream(huge, std::ios::binary) << "{\"fields\": {}}" << std::string(1 << 20, ' ');
    }

    test::TempDir dir;
    const std::string site = dir.file("site.cnt").string();
    const std::string fifo = dir.file("pipe").string();
    const std::string huge = dir.file("huge.json").string();
};

TEST_F(CliFilesUnderFaults, InputsThatAreNoRegularFileOrTooLargeAreRefusedWithExit66)
{
    const struct {
        std::string shell;
        std::vector<std::string> words;
        std::string named; // in the message
        std::string cause;
    } cases[] = {
        {"", {"import", fifo, "out.cnt"}, fifo, "not a regular file"},
        {"", {"keys", "import", site, fifo}, fifo, "not a regular file"},
        {"", {"import", "/dev/zero", "out.cnt"}, "/dev/zero", "not a regular file"},
        {"", {"import", huge, "out.cnt"}, huge, "too large"},
        {"", {"keys", "import", site, huge}, huge, "too large"},
        {"exec </dev/zero;", {"import", "-", "out.cnt"}, "standard input", "too large"},
    };
    const std::string before = test::ReadWhole(site);
    for (const auto& c : cases) {
        const auto run = RunGuarded("cd " + dir.path().string() + "; " + c.shell, c.words);
        EXPECT_EQ(run.exitCode, 66) << c.words[0] << " " << c.named << (run.exitCode == kHung ? ": hung" : "") << "\n"
                                    << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir.file("out.cnt")));
    EXPECT_TRUE(test::ReadWhole(site) == before) << "keys import changed the file";
}

TEST_F(CliFilesUnderFaults, OutputsThatAreNoRegularFileAreRefusedWithExit73)
{
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"export", site, fifo}, std::vector<std::string>{"keys", "export", site, fifo}}) {
        const auto run = RunGuarded("", words);
        EXPECT_EQ(run.exitCode, 73) << words[0] << (run.exitCode == kHung ? ": hung" : "") << "\n" << run.err;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

// A file size limit stands for a full disk: the write stops part-way, even for root.
TEST_F(CliFilesUnderFaults, AnExportThatCannotBeWrittenWholeKeepsTheEarlierOne)
{
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"export", site}, std::vector<std::string>{"keys", "export", site}}) {
        const std::string out = dir.file("earlier-export").string();
        std::ofstream(out, std::ios::binary | std::ios::trunc) << "the earlier export\n";
        std::vector<std::string> all = words;
        all.push_back(out);
        // One block of 512 bytes: above the earlier export and the message, below a new
        // export.
        const auto run = RunGuarded("trap '' XFSZ; ulimit -f 1;", all);
        EXPECT_EQ(run.exitCode, 73) << words[0] << "\n" << run.err;
        EXPECT_NE(run.err.find(out), std::string::npos) << run.err;
        EXPECT_TRUE(test::ReadWhole(out) == "the earlier export\n") << "the earlier export was lost";
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 4)
            << "a temporary file was left";
    }
}

TEST_F(CliFilesUnderFaults, AnExportInsideTheDataFolderIsTheUsersAlone)
{
    fs::create_directories(UserDataFolder());
    const fs::path inside = UserDataFolder() / "site.json";
    const fs::path outside = dir.file("site.json");
    for (const fs::path& out : {inside, outside}) {
        const auto run = RunGuarded("umask 0;", {"export", site, out.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    EXPECT_EQ(fs::status(inside).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(outside).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(CliFilesUnderFaults, AJournalThatIsAFifoIsReportedNotWaitedOn)
{
    fs::create_directories(UserDataFolder());
    const fs::path journal = UserDataFolder() / "journal.tsv";
    ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
    const auto run = RunGuarded("", {"journal"});
    fs::remove(journal);
    EXPECT_EQ(run.exitCode, 66) << (run.exitCode == kHung ? "hung\n" : "") << run.err;
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
}

TEST_F(CliFilesUnderFaults, TheJournalListsNewestFirstSkipsDamagedLinesAndSaysHowMany)
{
    fs::create_directories(UserDataFolder());
    const fs::path journal = UserDataFolder() / "journal.tsv";
    std::ofstream(journal, std::ios::binary)
        << "2026-12-01 09:00:00\t/dev/ttyUSB0\t\tQK.05.06\tread\tConfiguration read\t0\t/b/1.cnt\n" // before the file column
        << "2026-12-01 10:00:00 +03:00\t/dev/ttyU" // cut short by a full disk
        << "\n2026-12-01 11:00:00 +03:00\t/dev/ttyUSB0\tIMEI 352099001761481\tQK.05.06\tprogram\tdone\t1840\t\t/w/site.cnt\n";
    const auto run = RunGuarded("", {"journal"});
    const auto lastOnly = RunGuarded("", {"journal", "--last", "1"});
    fs::remove(journal);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto newer = run.out.find("2026-12-01 11:00:00 +03:00");
    const auto older = run.out.find("2026-12-01 09:00:00");
    EXPECT_TRUE(newer != std::string::npos && older != std::string::npos && newer < older) << run.out;
    EXPECT_NE(run.out.find("/w/site.cnt"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("Damaged journal lines skipped: 1"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(lastOnly.out.begin(), lastOnly.out.end(), '\n'), 2) << lastOnly.out; // heading + 1
}

} // namespace
} // namespace tarnex
