// The backup folder and the journal: names, not keeping a copy twice, several writers
// at once, and lines that survive odd texts.
#include "link/BackupStore.h"
#include "link/Journal.h"
#include "link/UserData.h"

#include "image/ConfigFile.h"

#include "support/NotRefused.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace tarnex {
namespace {

using namespace std::chrono_literals;

// Digits alone name the folder when 15 or 14 remain; otherwise other characters become
// underscores, so ": " turns into "__" while hyphens stay. Blank or wholly Cyrillic replies give
// "unknown", path steps are dropped, and names of the program's own folders, in any case, get
// "imei-" in front.
TEST(ControllerFolderName, IsTheImeiDigitsOrASafeName)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"IMEI 352099001761481", "352099001761481"},
        {"352099001761481     ", "352099001761481"},
        {"", "unknown"},
        {"    ", "unknown"},
        {"../../etc", "etc"},
        {"ERROR 12", "ERROR_12"},
        {"Модем", "unknown"},
        {"IMEI: 35-209900-176148-1", "352099001761481"}, // 15 digits
        {"IMEI: 35-209900-176148", "35209900176148"},    // 14: an IMEI that lost its check digit
        {"IMEI: 35-209900-17614", "IMEI__35-209900-17614"},
        // Replies that would name the program's own folders get folders apart.
        {"image", "imei-image"},
        {"unknown", "imei-unknown"},
        {"Unknown", "imei-Unknown"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(ControllerFolderName(text), name) << text;
}

TEST(UserDataFolder, FollowsXdgDataHomeAndFallsBackToHome)
{
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may overwrite the storage that getenv's pointer refers
    // to.
    const std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(UserDataFolder(), "/data/x/tarnex");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require, and
    // HOME/.local/share is used.
    EXPECT_EQ(UserDataFolder(), std::filesystem::path(std::getenv("HOME")) / ".local/share/tarnex");
    // The variable is put back as it was, so later tests see the same environment.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// Each test gets a fresh temporary folder, a store rooted at "backups" inside it, a default image
// and one fixed time.
class BackupStoreTest : public ::testing::Test {
protected:
    test::TempDir dir;
    BackupStore store{dir.path() / "backups"};
    ConfigurationImage image;
    const std::chrono::system_clock::time_point t0 = std::chrono::system_clock::now();
};

TEST_F(BackupStoreTest, KeepsACopyPerChangeAndNoneForTheSameConfiguration)
{
    const KeptBackup first = store.Keep(image, "IMEI 352099001761481", t0);
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_TRUE(first.created);
    // A copy's name is a six-digit sequence number and a UTC stamp, inside a folder named from the
    // IMEI.
    EXPECT_EQ(first.path, dir.path() / "backups" / "352099001761481" / ("000001_" + UtcFileTimeStamp(t0) + ".cnt"));
    ConfigurationImage loaded;
    ASSERT_EQ(LoadConfigFile(loaded, first.path.string()), kConfigLoaded);
    EXPECT_EQ(loaded, image);

    // Only the run-time word moved: the same configuration.
    ConfigurationImage running = image;
    // Only the run-time word changes, and its check byte is refreshed, so Keep treats this as the
    // same configuration and returns the first path with created false.
    running.FlashSaveArea[0] = 7;
    UpdateFlashCheckByte(running.FlashSaveArea);
    const KeptBackup same = store.Keep(running, "IMEI 352099001761481", t0 + 5s);
    EXPECT_FALSE(same.created);
    EXPECT_EQ(same.path, first.path);

    ConfigurationImage changed = image;
    changed.MainEeprom[3] = 1;
    // A real change is kept as copy 000002.
    EXPECT_TRUE(store.Keep(changed, "IMEI 352099001761481", t0 + 10s).created);
    // Back to the first content: a change against the newest copy, so kept again.
    EXPECT_TRUE(store.Keep(image, "IMEI 352099001761481", t0 + 15s).created);
    // An empty reply goes to the "unknown" folder, so reusing t0 collides with nothing.
    EXPECT_TRUE(store.Keep(image, "", t0).created);

    const auto all = store.List();
    // There are three copies under the IMEI and one under "unknown", which is listed last.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].controller, "352099001761481");
    EXPECT_EQ(all[0].stamp, "000003_" + UtcFileTimeStamp(t0 + 15s)); // newest first
    // `time` is the readable stamp cut to the second.
    EXPECT_EQ(all[0].time, TextTimeStamp(t0 + 15s).substr(0, 19));
    EXPECT_EQ(all[2].stamp, "000001_" + UtcFileTimeStamp(t0));
    EXPECT_EQ(all[3].controller, "unknown");
    EXPECT_EQ(store.List("unknown").size(), 1u);
    EXPECT_TRUE(store.List("nobody").empty());
}

// Four copies of different content in the same second and folder must get four paths; the sequence
// numbers keep names apart when their stamps are equal.
TEST_F(BackupStoreTest, CopiesOfOneSecondFromSeveralThreadsAllLand)
{
    std::vector<std::thread> threads;
    // The vector is sized before any thread starts, so each thread writes only its own slot and
    // nothing reallocates.
    std::vector<KeptBackup> kept(4);
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            ConfigurationImage own = image;
            own.MainEeprom[0] = static_cast<Byte>(i);
            kept[static_cast<std::size_t>(i)] = store.Keep(own, "IMEI 352099001761481", t0);
        });
    for (auto& t : threads)
        t.join();
    std::set<std::filesystem::path> paths;
    for (const auto& k : kept) {
        EXPECT_TRUE(k.ok()) << k.error;
        paths.insert(k.path);
    }
    EXPECT_EQ(paths.size(), 4u);
    const auto listed = store.List();
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed.back().stamp, "000001_" + UtcFileTimeStamp(t0));
    EXPECT_EQ(listed.front().stamp, "000004_" + UtcFileTimeStamp(t0));
}

TEST_F(BackupStoreTest, UnwritableFolderIsReported)
{
    // A plain file at the store's root makes folder creation fail, and the error must name the
    // place.
    std::ofstream(dir.file("backups")) << "a file where the folder should be";
    const KeptBackup kept = store.Keep(image, "IMEI 1", t0);
    EXPECT_FALSE(kept.ok());
    EXPECT_NE(kept.error.Text().find("backups"), std::string::npos) << kept.error;
}

TEST(Journal, LinesRoundTripAndOddTextsStayOnOneLine)
{
    test::TempDir dir;
    const auto file = dir.file("data") / "journal.tsv";
    const JournalEntry entry{"2026-12-12 20:00:00", "/dev/ttyUSB0", "IMEI 352099001761481", "QK.05.06",
                             JournalAction::SafeProgram, "Программирование завершено успешно: 26 байт",
                             26, "/home/u/.local/share/tarnex/backups/352099001761481/x.cnt",
                             "/home/u/site.cnt"};
    JournalEntry odd = entry;
    // The tab and the newline would split the line; the reader gets them back as spaces.
    odd.result = "two\tfields\nand lines";
    ASSERT_TRUE(test::NotRefused(AppendJournal(entry, file)));
    ASSERT_TRUE(test::NotRefused(AppendJournal(odd, file)));
    {
        // The file also gets a foreign line, which the reader skips, and a line without the file
        // column, which it accepts with an empty file.
        std::ofstream(file, std::ios::app) << "not a journal line\n"
                                            // written before the file was recorded
                                            << "2026-12-01 08:00:00\tCOM2\tIMEI 352099001761482\tQK.05.06\tread\tКонфигурация считана\t0\t\n";
    }
    const auto lines = ReadJournal(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], entry);
    EXPECT_EQ(lines[1].result, "two fields and lines");
    EXPECT_EQ(lines[2].action, JournalAction::Read);
    EXPECT_EQ(lines[2].file, "");
    // The filter matches by controller folder name, so both entries with the same IMEI are found.
    EXPECT_EQ(FilterJournal(lines, "352099001761481").size(), 2u);
    EXPECT_TRUE(FilterJournal(lines, "unknown").empty());
    // A missing journal reads as empty, not as an error.
    EXPECT_TRUE(ReadJournal(dir.file("missing.tsv")).empty());
}

// Each result's length is tied to its bytesWritten, so a line mixed with another's text fails the
// length check.
TEST(Journal, WritersAtOnceNeverMixTheirLines)
{
    test::TempDir dir;
    const auto file = dir.file("journal.tsv");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                JournalEntry e;
                e.port = "/dev/pts/" + std::to_string(t);
                e.result = std::string(200 + i, 'x');
                e.bytesWritten = i;
                ASSERT_TRUE(test::NotRefused(AppendJournal(e, file)));
            }
        });
    for (auto& t : threads)
        t.join();
    const auto lines = ReadJournal(file);
    ASSERT_EQ(lines.size(), 400u);
    for (const auto& e : lines)
        EXPECT_EQ(e.result.size(), static_cast<std::size_t>(200 + e.bytesWritten));
}

TEST(Journal, UnwritablePlaceIsReported)
{
    test::TempDir dir;
    std::ofstream(dir.file("blocker")) << "x";
    // The parent is a regular file, so the journal cannot be created, and the Refusal converts to
    // true with a non-empty text.
    const Refusal refused = AppendJournal(JournalEntry{}, dir.file("blocker") / "journal.tsv");
    EXPECT_TRUE(refused) << "the line must not be written";
    EXPECT_FALSE(refused.Text().empty());
}

} // namespace
} // namespace tarnex
