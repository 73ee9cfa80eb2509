// What the operator is told when a port cannot be used: the cause found on the system
// (missing device, another group's device, a device another program holds) and the remedy.
#include "image/OperatorText.h"
#include "serial/ComPort.h"
#include "serial/PortTrouble.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

using namespace tarnex;
using tarnex::test::PtyPair;

namespace {

// An empty part always counts as contained, because find("") returns 0.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Reads until read returns 0 (every write end closed) or -1. An error ends the text quietly, so a
// crashed child still leaves whatever it wrote.
std::string ReadAll(int fd)
{
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

// The trouble of /dev/ttyUSB0 as the diagnosis would fill it in.
PortTrouble Trouble(PortTrouble::Cause cause, int error, const std::string& group = {}, bool memberAfterLogin = false,
                    const std::string& holder = {})
{
    // The device path is fixed so that expectations can name /dev/ttyUSB0; group and holder
    // default to empty.
    PortTrouble trouble;
    trouble.cause = cause;
    trouble.error = error;
    trouble.device = "/dev/ttyUSB0";
    trouble.group = group;
    trouble.memberAfterLogin = memberAfterLogin;
    trouble.holder = holder;
    return trouble;
}

} // namespace

TEST(PortTrouble, EachCauseSaysWhatToDo)
{
    using Cause = PortTrouble::Cause;
    struct Case {
        PortTrouble trouble;
        std::vector<std::string> parts;
    };
    // Each case lists fragments the text must contain, not the whole text, so the wording around
    // them can change. The two Busy cases differ only in whether a holder is known.
    const Case cases[] = {
        {Trouble(Cause::NoDevice, ENOENT), {"Устройства /dev/ttyUSB0 нет", "Подключите адаптер"}},
        {Trouble(Cause::NoAccess, EACCES, "uucp"), {"группы uucp", "sudo usermod -aG uucp $USER", "войдите снова"}},
        {Trouble(Cause::NoAccess, EACCES, "dialout", true), {"вы уже в группе dialout", "войдите снова"}},
        {Trouble(Cause::Busy, EBUSY), {"занят другой программой. Закройте её"}},
        {Trouble(Cause::Busy, EBUSY, "", false, "minicom, pid 42"), {"занят другой программой: minicom, pid 42"}},
        {Trouble(Cause::Vanished, EIO), {"пропало", "Подключите его"}},
    };
    for (const Case& c : cases) {
        const std::string text = PortTroubleText(c.trouble);
        for (const std::string& part : c.parts)
            EXPECT_TRUE(Contains(text, part)) << text << "\n  lacks: " << part;
    }
    // A PortTrouble left at its defaults must produce no text at all.
    EXPECT_EQ(PortTroubleText(PortTrouble{}), "");
}

// Joining the device's group helps only when the group may read and write it; a device
// only its owner may open (crw------- root root) needs its permissions changed first.
TEST(PortTrouble, AccessAdviceFollowsTheDevicesPermissions)
{
    tarnex::test::TempDir dir;
    const std::string device = dir.file("ttyUSB0").string();
    std::ofstream(device) << "";
    // The expected group is the process's effective group, which the file created above is
    // expected to carry.
    const group* own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    const std::string joinOwnGroup = "sudo usermod -aG " + std::string(own->gr_name) + " $USER";
    struct Case {
        mode_t mode;
        std::vector<std::string> parts;
        // Fragments that must not appear. For 0660 this rules out advice for the owner, because
        // joining the group is enough.
        std::vector<std::string> never;
    };
    // Only 0660 gives the group both read and write. 0640 (read only) and 0620 (write only) still
    // count as "no one but the owner" and get the udev rule advice, while 0666 lets everyone in,
    // so it points to ls -ld.
    const Case cases[] = {
        {0660, {"только члены группы " + std::string(own->gr_name), joinOwnGroup}, {"владельц"}},
        {0600,
         {"-rw-------", "никому, кроме владельца", "правилом udev", "KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\"",
          "sudo usermod -aG dialout $USER"},
         {"члены группы"}},
        {0640, {"-rw-r-----", "никому, кроме владельца"}, {"члены группы"}},
        {0620, {"-rw--w----", "никому, кроме владельца"}, {"члены группы"}},
        {0666, {"-rw-rw-rw-", "разрешают чтение и запись всем", "ls -ld"}, {"члены группы", "udev"}},
    };
    for (const Case& c : cases) {
        // Every case replaces the whole mode of the same file, so the result does not depend on
        // the order of the cases.
        ASSERT_EQ(::chmod(device.c_str(), c.mode), 0);
        // EACCES is passed in directly; no open is tried, so the advice comes from the file's mode
        // alone.
        const std::string text = PortTroubleText(DiagnosePort(device, EACCES));
        for (const std::string& part : c.parts)
            EXPECT_TRUE(Contains(text, part)) << std::oct << c.mode << ": " << text << "\n  lacks: " << part;
        for (const std::string& part : c.never)
            EXPECT_FALSE(Contains(text, part)) << std::oct << c.mode << ": " << text << "\n  has: " << part;
    }
}

// What the system says (strerror's "Is a directory") is put in the interface's language,
// never passed on in English.
TEST(PortTrouble, SystemErrorsAreSaidInTheInterfacesLanguage)
{
    tarnex::test::TempDir dir;
    const std::string folder = dir.path().string();
    TComPort port;
    port.SetPort(folder);
    // Opening a folder fails with EISDIR, and the port keeps that error for TroubleText.
    EXPECT_THROW(port.Open(), EComPort);
    EXPECT_EQ(port.LastOpenError(), EISDIR);
    const std::string opened = port.TroubleText(0);
    EXPECT_TRUE(Contains(opened, folder + " — папка, а не последовательный порт")) << opened;
    EXPECT_EQ(PortStateText("/tmp", CauseOf(EISDIR)), " /tmp не COM порт.");

    // EOVERFLOW has no wording of its own, so the expected text is the generic "system error" form
    // with the number.
    const struct {
        int error;
        std::string russian;
        std::string english;
    } cases[] = {
        {EISDIR, "папка, а не последовательный порт", "is a folder, not a serial port"},
        {EMFILE, "открыто слишком много файлов", "too many files are open"},
        {EROFS, "файловая система только для чтения", "the file system is read-only"},
        {EOVERFLOW, "системная ошибка " + std::to_string(EOVERFLOW), "system error " + std::to_string(EOVERFLOW)},
    };
    for (const auto& c : cases) {
        const PortTrouble trouble = DiagnosePort("/dev/ttyUSB0", c.error);
        const std::string russian = PortTroubleText(trouble);
        // The language is switched back before any expectation runs, so a failing check cannot
        // leave English in place for later tests.
        UseTextColumn(TextLanguage::English);
        const std::string english = PortTroubleText(trouble);
        UseTextColumn(TextLanguage::Russian);
        EXPECT_TRUE(Contains(russian, c.russian)) << russian;
        EXPECT_TRUE(Contains(english, c.english)) << english;
        // strerror gives the system's own wording; it must not appear in the Russian text.
        EXPECT_FALSE(Contains(russian, std::strerror(c.error))) << russian;
    }
}

TEST(PortTrouble, AMissingDeviceIsNamedAfterTheFailedOpen)
{
    TComPort port;
    port.SetPort("/dev/no-such-tty");
    // Before any open there is no trouble to report, so the text is empty.
    EXPECT_EQ(port.TroubleText(0), "");
    EXPECT_THROW(port.Open(), EComPort);
    EXPECT_EQ(port.LastOpenError(), ENOENT);
    EXPECT_TRUE(Contains(port.TroubleText(0), "Устройства /dev/no-such-tty нет")) << port.TroubleText(0);
}

TEST(PortTrouble, APortHeldByAnotherProgramNamesThatProgram)
{
    PtyPair pty;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    // In the child: it opens the pty and takes an exclusive flock without blocking, then reports
    // "y" or "n". pause keeps it alive and holding the lock, and _exit skips destructors that
    // belong to the parent.
    if (holder == 0) {
        ::close(ready[0]);
        const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        [[maybe_unused]] const auto ignored = ::write(ready[1], locked ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 0;
    // Blocks until the child has tried the lock, so the port's open always comes after the lock
    // exists.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);

    TComPort port;
    port.SetPort(pty.slavePath());
    EXPECT_THROW(port.Open(), EComPort);
    const int error = port.LastOpenError();
    // The text is built while the holder still lives, because it names the holder's pid. The child
    // is killed and reaped before the assertions, so a failed ASSERT cannot leave it paused.
    const std::string text = port.TroubleText(0);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);

    ASSERT_EQ(answer, 'y');
    EXPECT_EQ(error, EBUSY);
    EXPECT_TRUE(Contains(text, "занят другой программой: ")) << text;
    EXPECT_TRUE(Contains(text, "pid " + std::to_string(holder))) << text;
}

// The device belongs to the dialout group and the user is not in it: as root the test
// gives the pty to that group and tries it as "nobody" in a child process.
TEST(PortTrouble, AUserOutsideTheDevicesGroupIsToldToJoinIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the device to another group and drop privileges";
    const group* dialout = ::getgrnam("dialout");
    const passwd* nobody = ::getpwnam("nobody");
    if (!dialout || !nobody)
        GTEST_SKIP() << "no dialout group or nobody user here";
    // The ids are copied out because getgrnam and getpwnam return static storage that later calls
    // may overwrite.
    const gid_t dialoutGid = dialout->gr_gid;
    const uid_t nobodyUid = nobody->pw_uid;
    const gid_t nobodyGid = nobody->pw_gid;

    PtyPair pty;
    ASSERT_EQ(::chown(pty.slavePath().c_str(), 0, dialoutGid), 0);
    ASSERT_EQ(::chmod(pty.slavePath().c_str(), 0660), 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // Supplementary groups and the gid are dropped while still root, before setuid; after
        // setuid they could no longer be changed. Exit code 3 tells the parent to skip the test.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGid) != 0 || ::setuid(nobodyUid) != 0)
            ::_exit(3);
        TComPort port;
        port.SetPort(pty.slavePath());
        std::string result = "opened";
        try {
            port.Open();
        } catch (const EComPort& e) {
            // The child packs the error code, the WinCode and the text into one string, separated
            // by "|", for the parent to check.
            result = std::to_string(e.Code) + "|" + std::to_string(e.WinCode) + "|" + port.TroubleText(0);
        }
        [[maybe_unused]] const auto ignored = ::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    // The parent has closed its own write end, so ReadAll sees the end of the pipe once the child
    // exits.
    const std::string result = ReadAll(out[0]);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "cannot drop privileges here";

    EXPECT_TRUE(Contains(result, "1|" + std::to_string(EACCES) + "|Нет доступа к " + pty.slavePath())) << result;
    EXPECT_TRUE(Contains(result, "группы dialout")) << result;
    EXPECT_TRUE(Contains(result, "sudo usermod -aG dialout $USER")) << result;
}
