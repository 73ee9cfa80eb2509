// The file helpers under faults: inputs that are no regular file or never end, new
// files that must not appear half-written, private rights whatever the umask, and the
// temporary files a killed writer leaves.
#include "image/SafeFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnex {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;
using test::TempDir;

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t RightsOf(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// A process number that certainly runs no more.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(SafeFile, InputFilesAreReadWholeOnlyWhenRegularAndWithinTheLimit)
{
    TempDir dir;
    std::ofstream(dir.file("exact")) << std::string(100, 'x');
    std::ofstream(dir.file("over")) << std::string(101, 'x');
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const struct {
        fs::path path;
        FileTrouble trouble;
    } cases[] = {
        {dir.file("exact"), FileTrouble::None},
        {dir.file("over"), FileTrouble::TooLarge},
        {dir.file("missing"), FileTrouble::Missing},
        {dir.file("fifo"), FileTrouble::NotRegular}, // nobody writes it: must not wait
        {dir.path(), FileTrouble::NotRegular},
        {"/dev/zero", FileTrouble::NotRegular},
        {"", FileTrouble::Missing},
    };
    for (const auto& c : cases) {
        const InputFile input = ReadInputFile(c.path, 100);
        EXPECT_EQ(input.trouble, c.trouble) << c.path;
        EXPECT_EQ(input.bytes.size(), c.trouble == FileTrouble::None ? 100u : 0u) << c.path;
        EXPECT_FALSE(FileRefusal(c.trouble).Text().empty());
    }

    // A stream is read to the limit and no further.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ASSERT_EQ(::write(pipe[1], std::string(150, 'y').data(), 150), 150);
    const InputFile stream = ReadInputStream(pipe[0], 100);
    EXPECT_EQ(stream.trouble, FileTrouble::TooLarge);
    ::close(pipe[1]);
    char rest[100];
    EXPECT_EQ(::read(pipe[0], rest, sizeof rest), 150 - 101) << "read past the limit";
    ::close(pipe[0]);
}

TEST(SafeFile, PrivateFilesAreTheOwnersAloneWhateverTheUmask)
{
    TempDir dir;
    const mode_t mask = ::umask(0);
    const auto replaced = dir.file("replaced");
    std::ofstream(replaced) << "old";
    ::chmod(replaced.c_str(), 0644);
    EXPECT_EQ(WriteFileSafely(replaced, "new", SymlinkAtTarget::Follow, FileRights::OwnerOnly).kind,
              FileWrite::Replaced);
    EXPECT_EQ(CreateFileSafely(dir.file("created"), "new", FileRights::OwnerOnly).kind, NewFile::Created);
    EXPECT_EQ(WriteFileSafely(dir.file("usual"), "new").kind, FileWrite::Replaced);
    ::umask(mask);
    EXPECT_EQ(RightsOf(replaced), 0600u);
    EXPECT_EQ(RightsOf(dir.file("created")), 0600u);
    EXPECT_EQ(RightsOf(dir.file("usual")), 0666u);
    EXPECT_EQ(ReadWhole(replaced), "new");
}

TEST(SafeFile, ANewFileNeverReplacesOneAndAppearsOnlyWhole)
{
    TempDir dir;
    const auto taken = dir.file("taken");
    std::ofstream(taken) << "first";
    EXPECT_EQ(CreateFileSafely(taken, "second", FileRights::OwnerOnly).kind, NewFile::NameTaken);
    EXPECT_EQ(ReadWhole(taken), "first");

    // A writer killed half-way (the file size limit's signal) leaves nothing under the
    // name, only a temporary file that the next run clears away.
    const auto cut = dir.file("cut");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CreateFileSafely(cut, std::string(5000, 'z'), FileRights::OwnerOnly);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not cut off";
    EXPECT_FALSE(fs::exists(cut));
    EXPECT_EQ(FolderEntries(dir.path()).size(), 2u) << "the killed writer's temporary file";

    // Names of this program's making whose writer ended go; a live writer's file, and
    // names merely alike, stay.
    const std::string dead = std::to_string(EndedProcess());
    const std::string live = std::to_string(::getpid());
    for (const std::string& name : {".a.cnt.tmp-" + dead + "-0-0123456789abcdef", ".a.cnt.tmp-" + live + "-1-0123456789abcdef",
                                    ".a.cnt.tmp-" + dead + "-0-0123", "a.cnt.tmp-" + dead + "-0-0123456789abcdef"})
        std::ofstream(dir.file(name)) << "x";
    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 2);
    std::vector<std::string> kept{".a.cnt.tmp-" + dead + "-0-0123", ".a.cnt.tmp-" + live + "-1-0123456789abcdef",
                                  "a.cnt.tmp-" + dead + "-0-0123456789abcdef", "taken"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FolderEntries(dir.path()), kept);
}

} // namespace
} // namespace tarnex
