/*
 * Tests reading and writing the configuration file, which is a 39-byte header followed by the
 * Main, Modem, TouchKey, Ext and FlashSave areas, each followed by one check byte. Serialising is
 * checked byte by byte against that layout. Parsing and loading must answer a changed header or a
 * short file with kConfigUnreadable and a damaged area with kConfigBadCheckByte, leaving the image
 * untouched on either. Saving is checked on disk: permissions, symbolic links, writing in place
 * when the folder takes no new file, and the reported way of writing or cause of refusal.
 */
#include "image/ConfigFile.h"

#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <pwd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnex {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;
using test::TempDir;

// Offsets of the areas and their check bytes in a file.
struct FilePlace {
    // Area this place describes, looked up in an image with area(id).
    AreaId id;
    // First file byte of the area; with the area's size it must reach checkByte exactly, so areas
    // and check bytes leave no gaps.
    std::size_t offset;
    std::size_t checkByte;
};
// Each area starts right after the previous check byte: Main spans 39 to 294, TouchKey spans 553
// to 1368, and the last check byte at 1883 makes the whole file 1884 bytes long.
constexpr FilePlace kPlaces[] = {
    {AreaId::Main, 39, 295},      {AreaId::Modem, 296, 552},      {AreaId::TouchKey, 553, 1369},
    {AreaId::Ext, 1370, 1626},    {AreaId::FlashSave, 1627, 1883},
};

// Truncates so a shorter write does not leave old bytes at the end, which the length tests rely
// on.
void WriteWhole(const fs::path& path, std::string_view data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Each area in file order gets the low byte of successive generator draws, so a seeded generator
// always gives the same image.
ConfigurationImage RandomImage(std::mt19937& rng)
{
    ConfigurationImage image;
    for (AreaId id : kFileOrder)
        for (Byte& b : image.area(id))
            b = static_cast<Byte>(rng());
    return image;
}

// Parses bytes held in memory, with no file involved, by viewing the string's characters as a byte
// span.
ConfigFileStatus Parse(ConfigurationImage& image, std::string_view data)
{
    return ParseConfigFile(image, std::span<const Byte>(reinterpret_cast<const Byte*>(data.data()), data.size()));
}

// Sorted so a comparison with an expected list does not depend on the order in which the directory
// is listed.
std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An image with something in every area, unlike any fresh or default image.
ConfigurationImage MarkedImage()
{
    std::mt19937 rng(7);
    return RandomImage(rng);
}

// The header is compared as a literal string, and each area's bytes and check byte are checked at
// their fixed offsets.
TEST(ConfigFile, SerialisedLayoutHasHeaderAreasAndCheckBytes)
{
    const ConfigurationImage image = MarkedImage();
    const std::string data = SerialiseConfigFile(image);
    ASSERT_EQ(data.size(), kConfigFileSize);
    EXPECT_EQ(data.substr(0, 39), "[GSMControllerConfiguration_v.QK.05.06]");
    for (const auto& place : kPlaces) {
        const auto area = image.area(place.id);
        EXPECT_EQ(place.offset + area.size(), place.checkByte);
        EXPECT_TRUE(std::equal(area.begin(), area.end(),
                               reinterpret_cast<const Byte*>(data.data()) + place.offset));
        EXPECT_EQ(static_cast<Byte>(data[place.checkByte]), CheckByte(area));
    }
}

// Whatever CheckByte computes, an area of all 0x00 and an area of all 0xFF both give zero. A fresh
// image covers both cases at once, and the second pass makes Main all zero too.
TEST(ConfigFile, AllZeroAndAllOnesAreasHaveCheckByteZero)
{
    ConfigurationImage image;
    std::string data = SerialiseConfigFile(image); // Main all 0xFF, others all 0x00
    for (const auto& place : kPlaces)
        EXPECT_EQ(data[place.checkByte], '\0');
    image.MainEeprom.fill(0x00);
    data = SerialiseConfigFile(image);
    for (const auto& place : kPlaces)
        EXPECT_EQ(data[place.checkByte], '\0');
}

// Round trip for a fresh, a default and a random image. Loading into a marked image shows that
// every area is overwritten, not just merged.
TEST(ConfigFile, SaveThenLoadGivesTheSameImage)
{
    TempDir dir;
    std::mt19937 rng(1);
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    for (const ConfigurationImage& original : {ConfigurationImage{}, defaults, RandomImage(rng)}) {
        const auto path = dir.file("round.cnt");
        ASSERT_EQ(SaveConfigFile(original, path.string()).status, 0);
        EXPECT_EQ(fs::file_size(path), kConfigFileSize);
        EXPECT_EQ(ReadWhole(path).substr(0, 39), kConfigFileHeader);
        ConfigurationImage loaded = MarkedImage();
        ASSERT_EQ(LoadConfigFile(loaded, path.string()), kConfigLoaded);
        EXPECT_EQ(loaded, original);
    }
    // Nothing is left beside the file.
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"round.cnt"});
}

// Flipping the low bit of any one of the 39 header bytes, or swapping in a header that differs in
// one character, is refused with the image left as it was.
TEST(ConfigFile, AnyHeaderDifferenceIsRefusedWithStatus1AndImageUnchanged)
{
    const std::string good = SerialiseConfigFile(MarkedImage());
    for (std::size_t i = 0; i < 39; ++i) {
        std::string data = good;
        data[i] = static_cast<char>(data[i] ^ 0x01);
        ConfigurationImage image;
        EXPECT_EQ(Parse(image, data), kConfigUnreadable) << "header byte " << i;
        EXPECT_EQ(image, ConfigurationImage{});
    }
    for (const char* other : {"[GSMControllerConfiguration_v.QL.05.06]",
                              "[GSMControllerConfiguration_v.QK.05.07]"}) {
        std::string data = good;
        data.replace(0, 39, other);
        ConfigurationImage image;
        EXPECT_EQ(Parse(image, data), kConfigUnreadable) << other;
    }
}

// Flipping bit 6 at the first byte, a middle byte, the last byte or the check byte of each area
// gives kConfigBadCheckByte. All areas are checked before any is copied, so no area of the default
// image changes.
TEST(ConfigFile, AlteredAreaOrCheckByteIsStatus2AndNoAreaIsReplaced)
{
    const std::string good = SerialiseConfigFile(MarkedImage());
    TempDir dir;
    for (const auto& place : kPlaces) {
        for (std::size_t at : {place.offset, place.offset + 17, place.checkByte - 1, place.checkByte}) {
            std::string data = good;
            data[at] = static_cast<char>(data[at] ^ 0x40);
            WriteWhole(dir.file("bad.cnt"), data);
            ConfigurationImage image;
            ApplyDefaults(image);
            const ConfigurationImage before = image;
            EXPECT_EQ(LoadConfigFile(image, dir.file("bad.cnt").string()), kConfigBadCheckByte)
                << "byte " << at;
            // Even the areas before the damaged one keep their earlier contents.
            EXPECT_EQ(image, before) << "byte " << at;
        }
    }
}

// Every length up to 1883, one byte short of a full file, is unreadable. Even 295, which holds a
// complete Main without its check byte, is refused. Trailing bytes past the full size are ignored.
TEST(ConfigFile, ShortFilesAreStatus1AndBytesAfterTheEndAreIgnored)
{
    const ConfigurationImage original = MarkedImage();
    const std::string good = SerialiseConfigFile(original);
    TempDir dir;
    const auto path = dir.file("f.cnt").string();

    for (std::size_t length : {std::size_t{0}, std::size_t{38}, std::size_t{39}, std::size_t{295},
                               std::size_t{1000}, std::size_t{1883}}) {
        WriteWhole(path, good.substr(0, length));
        ConfigurationImage image;
        EXPECT_EQ(LoadConfigFile(image, path), kConfigUnreadable) << length << " bytes";
        EXPECT_EQ(image, ConfigurationImage{});
    }
    ConfigurationImage image;
    WriteWhole(path, good + std::string(5000, '\x5A'));
    EXPECT_EQ(LoadConfigFile(image, path), kConfigLoaded);
    EXPECT_EQ(image, original);
}

// The load's steps in file order: the first one that fails gives the status.
TEST(ConfigFile, TheFirstFailingStepInFileOrderDecidesTheStatus)
{
    // Builds the good file cut to length with the low bit of each listed byte flipped.
    const std::string good = SerialiseConfigFile(MarkedImage());
    const auto damaged = [&](std::size_t length, std::initializer_list<std::size_t> flipped) {
        std::string data = good.substr(0, length);
        for (std::size_t at : flipped)
            data[at] = static_cast<char>(data[at] ^ 0x01);
        return data;
    };
    // The header is checked first. A bad area is then reported only when that area and its check
    // byte are fully present; a file that ends inside an area, or inside the area after a good
    // one, is unreadable. For example, a length of 296 with byte 100 flipped gives
    // kConfigBadCheckByte, while a length of 200 gives kConfigUnreadable.
    const struct {
        const char* what;
        std::string data;
        ConfigFileStatus status;
    } cases[] = {
        {"bad Main check byte, file ends after Main", damaged(1000, {295}), kConfigBadCheckByte},
        {"bad Main byte, file ends inside Modem", damaged(400, {100}), kConfigBadCheckByte},
        {"bad Main byte, file ends right after its check byte", damaged(296, {100}), kConfigBadCheckByte},
        {"good Main, file ends inside Modem", damaged(400, {}), kConfigUnreadable},
        {"bad Main byte, file ends inside Main", damaged(200, {100}), kConfigUnreadable},
        {"full length, wrong header and bad check byte", damaged(kConfigFileSize, {5, 295}), kConfigUnreadable},
        {"short, wrong header and bad check byte", damaged(1000, {5, 295}), kConfigUnreadable},
        {"bad TouchKey check byte, full length", damaged(kConfigFileSize, {1369}), kConfigBadCheckByte},
    };
    TempDir dir;
    const auto path = dir.file("f.cnt").string();
    for (const auto& c : cases) {
        WriteWhole(path, c.data);
        ConfigurationImage image;
        EXPECT_EQ(LoadConfigFile(image, path), c.status) << c.what;
        EXPECT_EQ(image, ConfigurationImage{}) << c.what;
    }
}

// Loading needs only read permission on the file.
TEST(ConfigFile, ReadOnlyFileLoads)
{
    TempDir dir;
    const auto path = dir.file("ro.cnt");
    const ConfigurationImage original = MarkedImage();
    ASSERT_EQ(SaveConfigFile(original, path.string()).status, 0);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ConfigurationImage image;
    EXPECT_EQ(LoadConfigFile(image, path.string()), kConfigLoaded);
    EXPECT_EQ(image, original);
}

// A plain blocking open of a FIFO waits for a writer, so this test finishes only if the load
// refuses the FIFO without blocking on it. A missing file or folder, a directory and an empty path
// all give kConfigUnreadable with the image untouched.
TEST(ConfigFile, MissingFolderOrFifoOrDirectoryIsStatus1WithoutWaiting)
{
    TempDir dir;
    const auto fifo = dir.file("pipe.cnt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {dir.file("missing.cnt"), dir.file("no/such/folder.cnt"), dir.path(), fifo}) {
        ConfigurationImage image;
        EXPECT_EQ(LoadConfigFile(image, path.string()), kConfigUnreadable) << path;
        EXPECT_EQ(image, ConfigurationImage{});
    }
    ConfigurationImage image;
    EXPECT_EQ(LoadConfigFile(image, ""), kConfigUnreadable);
}

// The old file's mode 0640 survives the save, and no temporary file is left in the folder.
TEST(ConfigFile, SaveReplacesAnExistingFileAndKeepsItsPermissions)
{
    TempDir dir;
    const auto path = dir.file("keep.cnt");
    WriteWhole(path, "old contents");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ConfigurationImage original = MarkedImage();
    ASSERT_EQ(SaveConfigFile(original, path.string()).status, 0);
    EXPECT_EQ(ReadWhole(path), SerialiseConfigFile(original));
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"keep.cnt"});
}

TEST(ConfigFile, NewFileGetsTheUsualPermissions)
{
    TempDir dir;
    const auto path = dir.file("new.cnt");
    // Sets umask 022 for the save and restores it afterwards, so a new file is expected to get
    // 0644.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(SaveConfigFile(ConfigurationImage{}, path.string()).status, 0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The save goes through the link: the link stays a link and the file it points to gets the new
// contents.
TEST(ConfigFile, SaveThroughASymbolicLinkUpdatesTheLinkedFile)
{
    TempDir dir;
    const auto real = dir.file("real.cnt");
    const auto link = dir.file("link.cnt");
    ASSERT_EQ(SaveConfigFile(ConfigurationImage{}, real.string()).status, 0);
    fs::create_symlink("real.cnt", link);
    const ConfigurationImage original = MarkedImage();
    ASSERT_EQ(SaveConfigFile(original, link.string()).status, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWhole(real), SerialiseConfigFile(original));
}

// A directory, a path in a missing folder and an empty path each give status 1. The directory's
// contents stay, and nothing else appears in the folder.
TEST(ConfigFile, FailedSaveReturns1AndLeavesNoTraces)
{
    TempDir dir;
    fs::create_directory(dir.file("folder.cnt"));
    fs::create_directory(dir.file("folder.cnt") / "inside");
    const ConfigurationImage image = MarkedImage();
    EXPECT_EQ(SaveConfigFile(image, dir.file("folder.cnt").string()).status, 1);
    EXPECT_TRUE(fs::is_directory(dir.file("folder.cnt") / "inside"));
    EXPECT_EQ(SaveConfigFile(image, dir.file("missing/x.cnt").string()).status, 1);
    EXPECT_EQ(SaveConfigFile(image, "").status, 1);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"folder.cnt"});
}

// Beside its status a save tells how the file was written, or why it was not, with the
// cause and remedy the operator reads.
TEST(ConfigFile, ASaveTellsHowItWroteTheFileOrWhyNot)
{
    TempDir dir;
    fs::create_directory(dir.file("folder.cnt"));
    const struct {
        std::string path;
        ConfigSaveStatus status;
        FileWrite kind;
        FileTrouble trouble;
    } cases[] = {
        {dir.file("new.cnt").string(), kConfigSaved, FileWrite::Replaced, FileTrouble::None},
        {dir.file("new.cnt").string(), kConfigSaved, FileWrite::Replaced, FileTrouble::None}, // over the first
        {dir.file("folder.cnt").string(), kConfigNotSaved, FileWrite::Failed, FileTrouble::NotRegular},
        {dir.file("missing/x.cnt").string(), kConfigNotSaved, FileWrite::Failed, FileTrouble::Missing},
        {"", kConfigNotSaved, FileWrite::Failed, FileTrouble::Missing},
    };
    for (const auto& c : cases) {
        const ConfigSave saved = SaveConfigFile(MarkedImage(), c.path);
        EXPECT_EQ(saved.status, c.status) << c.path;
        EXPECT_EQ(saved.write.kind, c.kind) << c.path;
        EXPECT_EQ(saved.write.trouble, c.trouble) << c.path;
        EXPECT_EQ(saved.write.refusal().Text(),
                  c.status == kConfigSaved ? std::string() : FileRefusal(c.trouble).Text())
            << c.path;
    }
    EXPECT_EQ(FileRefusal(FileTrouble::NotRegular).Text(),
              "это не обычный файл (папка, канал или устройство): укажите обычный файл");
}

TEST(ConfigFile, SaveThatFailsWhileWritingLeavesTheOldFileIntact)
{
    // A file size limit below 1884 bytes makes the write fail even for root.
    TempDir dir;
    const auto path = dir.file("old.cnt");
    const ConfigurationImage old = MarkedImage();
    ASSERT_EQ(SaveConfigFile(old, path.string()).status, 0);
    const std::string before = ReadWhole(path);

    // The save runs in a forked child so the file-size limit applies only there. The child reports
    // the save status as its exit code through _exit, so the parent's test framework does not run
    // again in the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, writing past the 1000-byte limit makes the write fail with an
        // error instead of killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ConfigurationImage other;
        ApplyDefaults(other);
        ::_exit(SaveConfigFile(other, path.string()).status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The failed save must leave the earlier file byte for byte and remove any temporary file.
    EXPECT_EQ(ReadWhole(path), before);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"old.cnt"});
}

// A folder the user may not add files to, holding a working file the user may write:
// the save rewrites the file in place; a write-protected file there still fails. Run
// as an ordinary user: as 'nobody' in a child when the tests run as root.
TEST(ConfigFile, FolderThatTakesNoNewFileIsWrittenInPlace)
{
    TempDir dir;
    const fs::path folder = dir.file("read-only");
    fs::create_directory(folder);
    const fs::path path = folder / "default.cnt";
    ASSERT_EQ(SaveConfigFile(ConfigurationImage{}, path.string()).status, 0);
    // As root, the test drops to 'nobody'. Others get execute permission on the temporary folder
    // so that user can reach the inner folder, and the folder and file are given to that user.
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr)
            GTEST_SKIP() << "running as root and no 'nobody' to drop to";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
        ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0);
        ASSERT_EQ(::chown(path.c_str(), uid, gid), 0);
    }
    const ConfigurationImage edited = MarkedImage();
    constexpr int kCannotDrop = 99;
    constexpr int kToldWrong = 98; // a status right but the way written or the cause wrong
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(kCannotDrop);
        ::chmod(folder.c_str(), 0555);
        const ConfigSave inPlace = SaveConfigFile(edited, path.string());
        ::chmod(path.c_str(), 0444);
        const ConfigSave protectedFile = SaveConfigFile(ConfigurationImage{}, path.string());
        ::chmod(folder.c_str(), 0755);
        if (inPlace.write.kind != FileWrite::WrittenInPlace ||
            protectedFile.write.trouble != FileTrouble::WriteProtected)
            ::_exit(kToldWrong);
        ::_exit(inPlace.status * 10 + protectedFile.status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotDrop)
        GTEST_SKIP() << "running as root and cannot drop privileges";
    EXPECT_EQ(WEXITSTATUS(status), 0 * 10 + 1) << "in place: 0, then write-protected: 1";
    EXPECT_NE(WEXITSTATUS(status), kToldWrong) << "not told as written in place, then write-protected";
    EXPECT_EQ(ReadWhole(path), SerialiseConfigFile(edited));
    // Writing in place must leave no temporary file in the folder.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"default.cnt"});
}

// A file its user may not write, in a folder the user may add to: the save is refused
// before any temporary file is made, since a rename would replace the file anyway. Run
// as an ordinary user ('nobody' in a child when the tests run as root).
TEST(ConfigFile, WriteProtectedFileIsNotReplaced)
{
    // As root, an ordinary user to run as is needed, because root could write the file despite its
    // permissions.
    const auto user = test::FindOrdinaryUser();
    if (!user)
        GTEST_SKIP() << "running as root and no 'nobody' to drop to";
    TempDir dir;
    const fs::path folder = dir.file("shared");
    fs::create_directory(folder);
    const auto path = folder / "protected.cnt";
    ASSERT_EQ(SaveConfigFile(ConfigurationImage{}, path.string()).status, 0);
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
    test::GiveTo(folder, *user);
    test::GiveTo(path, *user);
    // The user owns the folder, so a rename would succeed. The save must still refuse, because the
    // file itself allows only reading.
    fs::permissions(path, fs::perms::owner_read);
    const std::string before = ReadWhole(path);
    // RunAs yields no value when the code cannot run as the user.
    const auto saved = test::RunAs(*user, [&] { return SaveConfigFile(MarkedImage(), path.string()).status; });
    ASSERT_TRUE(saved.has_value()) << "cannot run as an ordinary user";
    EXPECT_EQ(*saved, 1);
    EXPECT_TRUE(ReadWhole(path) == before) << "the protected file was replaced";
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"protected.cnt"});
}

// Four kinds of input in turn: random noise, sometimes behind a valid header; one byte changed; a
// file cut short or lengthened; and a fresh random image. Whatever the status, a failed parse must
// leave the image equal to the marked one. A successful parse must serialise back to the first
// 1884 bytes.
TEST(ConfigFile, RandomAndMutatedFilesNeverChangeTheImageUnlessLoaded)
{
    std::mt19937 rng(0x7A12E5);
    ConfigurationImage marked = MarkedImage();
    const std::string good = SerialiseConfigFile(marked);
    int loaded = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string data;
        int expected = -1; // -1: not predicted
        switch (round % 4) {
        case 0: { // noise of any length, sometimes behind a valid header
            data.resize(rng() % 2500);
            for (char& c : data)
                c = static_cast<char>(rng());
            if (rng() % 2 && data.size() >= 39)
                data.replace(0, 39, kConfigFileHeader);
            break;
        }
        case 1: { // one byte changed: in the header status 1, anywhere else status 2
            data = good;
            const std::size_t at = rng() % data.size();
            data[at] = static_cast<char>(data[at] ^ (1 + rng() % 255));
            // Areas and check bytes cover every byte from 39 to the end, so a changed byte outside
            // the header always lands in an area or a check byte.
            expected = at < 39 ? kConfigUnreadable : kConfigBadCheckByte;
            break;
        }
        case 2: { // cut short or lengthened
            // Half the rounds cut the file to a random length below full size, and half pad it
            // with up to 99 copies of one random byte, which a load ignores.
            const std::size_t length = rng() % 2 ? rng() % kConfigFileSize : kConfigFileSize + rng() % 100;
            data = good.substr(0, std::min(length, good.size()));
            data.resize(length, static_cast<char>(rng()));
            expected = length < kConfigFileSize ? kConfigUnreadable : kConfigLoaded;
            break;
        }
        default: { // a random image with correct check bytes: loads
            const ConfigurationImage random = RandomImage(rng);
            data = SerialiseConfigFile(random);
            expected = kConfigLoaded;
            break;
        }
        }
        ConfigurationImage image = marked;
        const ConfigFileStatus status = Parse(image, data);
        ASSERT_TRUE(status == kConfigLoaded || status == kConfigUnreadable || status == kConfigBadCheckByte);
        if (expected >= 0) {
            ASSERT_EQ(status, expected) << "round " << round;
        }
        if (status == kConfigLoaded) {
            ++loaded;
            ASSERT_EQ(SerialiseConfigFile(image), data.substr(0, kConfigFileSize)) << "round " << round;
        } else {
            ASSERT_EQ(image, marked) << "round " << round;
        }
    }
    // The 1000 random-image rounds all load, and the lengthened files add more, so more than 1000
    // loads are expected.
    EXPECT_GT(loaded, 1000);
}

TEST(ConfigFile, LoadingMutatedFilesFromDiskMatchesParsing)
{
    TempDir dir;
    const auto path = dir.file("m.cnt").string();
    std::mt19937 rng(99);
    const std::string good = SerialiseConfigFile(MarkedImage());
    for (int round = 0; round < 200; ++round) {
        std::string data = good;
        // The length is 1882 to 1886, so files both short and long of full size occur. Each round
        // flips the low bit of one byte or leaves it unchanged, when the draw is zero.
        data.resize(kConfigFileSize - 2 + rng() % 5);
        data[rng() % data.size()] ^= static_cast<char>(rng() % 2);
        WriteWhole(path, data);
        ConfigurationImage fromDisk;
        ConfigurationImage fromMemory;
        // Loading from disk must give the same status and image as parsing the same bytes in
        // memory.
        ASSERT_EQ(LoadConfigFile(fromDisk, path), Parse(fromMemory, data)) << "round " << round;
        ASSERT_EQ(fromDisk, fromMemory);
    }
}

} // namespace
} // namespace tarnex
