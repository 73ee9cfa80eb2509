// Backups under faults: a copy cut off half-way (a kill, a full disk), the clock set
// back, and other users.
#include "link/BackupStore.h"
#include "link/UserData.h"

#include "image/ConfigFile.h"

#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnex {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kImei[] = "IMEI 352099001761481";
constexpr char kFolder[] = "352099001761481";

mode_t RightsOf(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    return names;
}

ConfigurationImage Marked(Byte mark)
{
    ConfigurationImage image;
    image.MainEeprom[3] = mark;
    return image;
}

class BackupFaults : public ::testing::Test {
protected:
    test::TempDir dir;
    BackupStore store{dir.path() / "backups"};
    const std::chrono::system_clock::time_point t0 = std::chrono::system_clock::now();
};

// A file size limit below one configuration file cuts the copy off, even for root: with
// its signal ignored the write fails and Keep says so; with the signal the process is
// killed mid-write. Either way nothing is listed, and the next run clears the remains.
TEST_F(BackupFaults, ACopyThatCannotBeWrittenWholeLeavesNothingListed)
{
    for (const bool killed : {false, true}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!killed)
                std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const KeptBackup kept = store.Keep(Marked(1), kImei, t0);
            ::_exit(kept.ok() ? 0 : kept.error ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (killed)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was not cut off";
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the failure was not reported";
        EXPECT_TRUE(store.List().empty()) << (killed ? "killed" : "refused");
        for (const auto& name : FolderEntries(dir.path() / "backups" / kFolder))
            EXPECT_EQ(name.front(), '.') << name << " is under a copy's name";
    }
    // An empty copy an older version left when it was killed is no backup either.
    std::ofstream(dir.path() / "backups" / kFolder / "2025-01-01_10-00-00.cnt");
    EXPECT_TRUE(store.List().empty());

    const KeptBackup kept = store.Keep(Marked(1), kImei, t0);
    ASSERT_TRUE(kept.ok()) << kept.error;
    EXPECT_TRUE(kept.created);
    EXPECT_EQ(store.List().size(), 1u);
    EXPECT_EQ(FolderEntries(dir.path() / "backups" / kFolder).size(), 2u) << "the killed writer's temporary file stays";
}

TEST_F(BackupFaults, ACopyKeptAfterTheClockWentBackIsTheNewest)
{
    ASSERT_TRUE(store.Keep(Marked(1), kImei, t0 + 1h).created);
    const KeptBackup later = store.Keep(Marked(2), kImei, t0); // the clock was set back an hour
    ASSERT_TRUE(later.created);
    EXPECT_FALSE(store.Keep(Marked(2), kImei, t0 - 1s).created) << "equal to the newest copy";

    // Copies named by local time, as earlier versions kept them, still list, after the new ones.
    const auto folder = dir.path() / "backups" / kFolder;
    ASSERT_EQ(SaveConfigFile(Marked(3), (folder / "2025-01-01_10-00-00.cnt").string()).status, 0);
    ASSERT_EQ(SaveConfigFile(Marked(4), (folder / "2025-01-01_10-00-00_2.cnt").string()).status, 0);
    const auto listed = store.List();
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].path, later.path);
    EXPECT_EQ(listed[0].time, TextTimeStamp(t0).substr(0, 19));
    EXPECT_EQ(listed[1].time, TextTimeStamp(t0 + 1h).substr(0, 19));
    EXPECT_EQ(listed[2].stamp, "2025-01-01_10-00-00_2");
    EXPECT_EQ(listed[3].time, "2025-01-01 10:00:00");
}

TEST_F(BackupFaults, FoldersAndCopiesAreTheUsersAloneWhateverTheUmask)
{
    const BackupStore userStore; // in the user data folder
    const mode_t mask = ::umask(0);
    const KeptBackup kept = userStore.Keep(Marked(1), kImei, t0);
    ::umask(mask);
    ASSERT_TRUE(kept.ok()) << kept.error;
    const fs::path folder = kept.path.parent_path();
    for (const fs::path& path : {UserDataFolder(), userStore.root(), folder})
        EXPECT_EQ(RightsOf(path), 0700u) << path;
    EXPECT_EQ(RightsOf(kept.path), 0600u);

    // Folders an earlier version left open to everyone are tightened.
    ::chmod(userStore.root().c_str(), 0777);
    ::chmod(folder.c_str(), 0755);
    ASSERT_TRUE(userStore.Keep(Marked(2), kImei, t0).ok());
    EXPECT_EQ(RightsOf(userStore.root()), 0700u);
    EXPECT_EQ(RightsOf(folder), 0700u);

    // A controller's folder someone else made is refused, not written into.
    const auto other = test::FindOrdinaryUser();
    if (!other || other->uid == ::geteuid())
        GTEST_SKIP() << "needs a second user ('nobody' as root)";
    const fs::path planted = userStore.root() / "352099001761482";
    fs::create_directory(planted);
    test::GiveTo(planted, *other);
    const KeptBackup refused = userStore.Keep(Marked(3), "IMEI 352099001761482", t0);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error.Text().find(planted.string()), std::string::npos) << refused.error;
    EXPECT_TRUE(FolderEntries(planted).empty());
}

} // namespace
} // namespace tarnex
