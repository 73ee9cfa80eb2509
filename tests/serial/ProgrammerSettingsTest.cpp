/*
 * Checks how the programmer's port choice is stored: a 17-byte settings file holds a port number
 * from 1 to 8, and any other name is saved as 2 with the full name in a side file that is read
 * back only when the stored number is 2. PortAtStart follows the window's startup, falling back to
 * "COM2" whenever loading fails. Each save replaces both files whole, leaves no temporary file
 * behind, and reports failure without changing the old file. It never writes through planted links
 * and never waits on a FIFO or device found at either name.
 */
#include "serial/ProgrammerSettings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarnex;
using tarnex::test::TempDir;

namespace {

// Builds the exact 17 bytes a valid file holds: the 12-byte header, the port byte, three fixed
// bytes and a last byte. For example, port 5 gives header, 0x05, the fixed bytes and 0x20. Other
// tests pass 0x21 as the last byte to make a damaged file.
std::string SettingsBytes(int port, unsigned char lastByte = 0x20)
{
    std::string bytes = "[RODOredCfg]";
    bytes.push_back(static_cast<char>(port));
    bytes += "\x85\x42\xB8";
    bytes.push_back(static_cast<char>(lastByte));
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Writes in binary with an explicit size, so a port byte of 0 is kept. The temporary stream
    // closes at the end of the statement, so the file is complete before anything loads it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the window does at start: the file's port, or "COM2" when the load fails.
std::string PortAtStart(const TempDir& dir)
{
    // Both the starting value and the reset give "COM2". A failed load gives COM2 even if it
    // changed the name, and a load that succeeds without setting a name (port byte 0 or 9) also
    // leaves COM2.
    std::string name = "COM2";
    if (!LoadProgrammerSettings(name, dir.path()))
        name = "COM2";
    return name;
}

} // namespace

TEST(ProgrammerSettings, LoadTakesThePortOnlyFromAWholeValidFile)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        const char* port;
    };
    const std::string valid5 = SettingsBytes(5);
    // "one byte short" keeps 16 of the 17 bytes, and "other header" differs from the real header
    // only in the case of one letter.
    const Case cases[] = {
        {"port 5", valid5, true, "COM5"},
        {"port 1", SettingsBytes(1), true, "COM1"},
        {"port 8", SettingsBytes(8), true, "COM8"},
        {"port byte 9 keeps the name", SettingsBytes(9), true, "COM2"},
        {"port byte 0 keeps the name", SettingsBytes(0), true, "COM2"},
        {"last byte 0x21", SettingsBytes(5, 0x21), false, "COM2"},
        {"header only", valid5.substr(0, 12), false, "COM2"},
        {"one byte short", valid5.substr(0, 16), false, "COM2"},
        {"empty file", "", false, "COM2"},
        {"other header", "[RODOredCfG]" + valid5.substr(12), false, "COM2"},
        {"trailing bytes are not read", valid5 + "garbage", true, "COM5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir.file(kProgrammerSettingsFile), c.bytes);
        // Only the return value is checked here; the resulting name comes from PortAtStart on the
        // next line.
        std::string name = "COM2";
        EXPECT_EQ(LoadProgrammerSettings(name, dir.path()), c.loads);
        EXPECT_EQ(PortAtStart(dir), c.port);
    }
}

TEST(ProgrammerSettings, MissingFileFailsAndLeavesTheNameAlone)
{
    TempDir dir;
    std::string name = "COM7";
    EXPECT_FALSE(LoadProgrammerSettings(name, dir.path()));
    EXPECT_EQ(name, "COM7");
}

TEST(ProgrammerSettings, SaveWritesSeventeenExactBytes)
{
    struct Case {
        std::string port;
        int stored;
    };
    // Only "COM1" to "COM8", spelled exactly so, keep their own number. "COM12", "COM9", lower
    // case, an empty name and a tty name are all stored as 2.
    const Case cases[] = {{"COM1", 1}, {"COM5", 5}, {"COM8", 8}, {"COM2", 2}, {"COM12", 2},
                          {"COM9", 2}, {"com5", 2}, {"", 2},     {"ttyUSB0", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        TempDir dir;
        // A longer file already in place shows that the save replaces the file rather than writing
        // over its first bytes: the result must be exactly 17 bytes.
        WriteFile(dir.file(kProgrammerSettingsFile), std::string(40, 'x')); // replaced whole
        ASSERT_TRUE(SaveProgrammerSettings(c.port, dir.path()).ok());
        EXPECT_EQ(ReadFile(dir.file(kProgrammerSettingsFile)), SettingsBytes(c.stored));
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "temporary file left";
    }
}

TEST(ProgrammerSettings, NameTheFileCannotHoldIsKeptBesideIt)
{
    TempDir dir;
    ASSERT_TRUE(SaveProgrammerSettings("/dev/ttyUSB0", dir.path()).ok());
    EXPECT_EQ(ReadFile(dir.file(kProgrammerSettingsFile)), SettingsBytes(2));
    EXPECT_EQ(ReadFile(dir.file(kProgrammerPortFile)), "/dev/ttyUSB0\n");
    EXPECT_EQ(PortAtStart(dir), "/dev/ttyUSB0");

    // Choosing COM2 afterwards must not bring the old name back.
    ASSERT_TRUE(SaveProgrammerSettings("COM2", dir.path()).ok());
    EXPECT_FALSE(std::filesystem::exists(dir.file(kProgrammerPortFile)));
    EXPECT_EQ(PortAtStart(dir), "COM2");
}

TEST(ProgrammerSettings, SideFileCountsOnlyWhenTheFileHoldsTwo)
{
    TempDir dir;
    // The side file is ignored while the settings hold 5, and also while the settings are damaged.
    // It is used only once the file is valid and holds 2.
    WriteFile(dir.file(kProgrammerPortFile), "ttyACM0\n");
    WriteFile(dir.file(kProgrammerSettingsFile), SettingsBytes(5));
    EXPECT_EQ(PortAtStart(dir), "COM5");
    WriteFile(dir.file(kProgrammerSettingsFile), SettingsBytes(2, 0x21)); // damaged
    EXPECT_EQ(PortAtStart(dir), "COM2");
    WriteFile(dir.file(kProgrammerSettingsFile), SettingsBytes(2));
    EXPECT_EQ(PortAtStart(dir), "ttyACM0");

    // The side file is rejected when it is empty, holds only a newline, contains a control
    // character, or is 300 characters long; each case gives COM2.
    for (const std::string& junk : {std::string(), std::string("\n"), std::string("tty\x01X\n"), std::string(300, 'a')}) {
        WriteFile(dir.file(kProgrammerPortFile), junk);
        EXPECT_EQ(PortAtStart(dir), "COM2");
    }
}

TEST(ProgrammerSettings, FailedSaveReportsFailureAndKeepsTheOldFile)
{
    TempDir dir;
    EXPECT_FALSE(SaveProgrammerSettings("COM3", dir.file("no-such-folder")).ok());

    // A file size limit below 17 bytes makes the write fail even for root: the old
    // settings stay whole.
    ASSERT_TRUE(SaveProgrammerSettings("COM3", dir.path()).ok());
    // The child lowers its file size limit to 10 bytes, below the 17 needed. It ignores SIGXFSZ so
    // that the oversized write fails instead of killing the process. The save's result comes back
    // as the exit code.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(SaveProgrammerSettings("COM4", dir.path()).ok() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(dir.file(kProgrammerSettingsFile)), SettingsBytes(3));
    // The folder must hold only the settings file from the COM3 save: no temporary file, and no
    // side file, since COM3 fits in the byte.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

// In a folder others may write to, links planted at the names a save might use (the
// old fixed temporary name, names made of this process's id and a count, the files
// themselves) neither make it write another file nor keep it from saving.
TEST(ProgrammerSettings, PlantedLinksAreNeverWrittenThrough)
{
    TempDir dir;
    const auto victim = dir.file("victim");
    WriteFile(victim, "precious");
    std::vector<std::string> names;
    for (const char* file : {kProgrammerSettingsFile, kProgrammerPortFile}) {
        names.push_back(std::string(file) + ".tmp");
        // Plants links at the names built from this process's id with counts 0 to 199, since the
        // save runs in this same process.
        for (int n = 0; n < 200; ++n)
            names.push_back("." + std::string(file) + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    }
    for (const auto& name : names)
        std::filesystem::create_symlink(victim, dir.file(name));
    std::filesystem::create_symlink(victim, dir.file(kProgrammerSettingsFile));
    std::filesystem::create_symlink(victim, dir.file(kProgrammerPortFile));

    EXPECT_TRUE(SaveProgrammerSettings("ttyUSB3", dir.path()).ok());
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file(kProgrammerSettingsFile)));
    EXPECT_EQ(ReadFile(dir.file(kProgrammerSettingsFile)), SettingsBytes(2));
    EXPECT_EQ(ReadFile(dir.file(kProgrammerPortFile)), "ttyUSB3\n");
    // The planted links must still be there afterwards, so the save wrote under other names
    // instead of removing them or writing through them.
    for (const auto& name : names)
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << name;
}

// Anything but a regular file at either name reads as unreadable at once ("COM2"), and
// the exit save refuses it instead of waiting on it.
TEST(ProgrammerSettings, FifoOrDeviceAtEitherNameIsUnreadableWithoutWaiting)
{
    {
        TempDir dir;
        // Nothing writes to this FIFO, so opening it for reading could block. The load must give
        // COM2 straight away, and the save must name the cause.
        ASSERT_EQ(::mkfifo(dir.file(kProgrammerSettingsFile).c_str(), 0600), 0);
        EXPECT_EQ(PortAtStart(dir), "COM2");
        const auto saved = SaveProgrammerSettings("COM5", dir.path());
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.trouble, FileTrouble::NotRegular); // the cause, for whoever tells it
    }
    {
        TempDir dir;
        WriteFile(dir.file(kProgrammerSettingsFile), SettingsBytes(2));
        ASSERT_EQ(::mkfifo(dir.file(kProgrammerPortFile).c_str(), 0600), 0);
        EXPECT_EQ(PortAtStart(dir), "COM2");
        const auto saved = SaveProgrammerSettings("ttyUSB0", dir.path());
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.trouble, FileTrouble::NotRegular); // the side file's cause
    }
    {
        TempDir dir;
        WriteFile(dir.file(kProgrammerSettingsFile), SettingsBytes(2));
        // A link to a character device at the side file's name: reading it would never end, yet
        // the start falls back to COM2.
        std::filesystem::create_symlink("/dev/zero", dir.file(kProgrammerPortFile));
        EXPECT_EQ(PortAtStart(dir), "COM2");
    }
}
