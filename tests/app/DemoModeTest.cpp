// tarnex --demo as a process: the emulator starts with it, the window works on the
// emulator's pseudo-terminal, the operator's stored port is kept, and the emulator ends
// with the program.
#include "app/DemoMode.h"

#include "serial/ProgrammerSettings.h"
#include "support/TempDir.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tarnex;
using namespace std::chrono_literals;

namespace {

// The pids of the running children of `parent` named `name`.
std::vector<int> ChildrenNamed(int parent, const std::string& name)
{
    // Collects into `found` while scanning `/proc`; the result is empty if `/proc` cannot be
    // opened or no child matches.
    std::vector<int> found;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (const dirent* entry = ::readdir(proc)) {
        // Entries that are not numbers, such as `self`, give 0 from atoi and are skipped by the
        // next check.
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        // A process that ends between readdir and this open leaves `line` empty, so neither
        // parenthesis is found and the entry is skipped.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The name between the parentheses may itself hold spaces or ')', so the last ')' is taken
        // as its end.
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        // After the closing parenthesis come a space, the state letter and the parent pid, hence
        // `close + 2`.
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        // Zombies are left out: an emulator that has exited but was not yet reaped is not counted
        // as running.
        if (ppid == parent && state != 'Z' && line.substr(open + 1, close - open - 1) == name)
            found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

// Polls a condition; each look at /proc is a few hundred reads, so not too often.
template <class Predicate>
bool WaitFor(Predicate predicate, std::chrono::milliseconds limit)
{
    return test::WaitUntil(predicate, limit, 20ms);
}

TEST(DemoMode, ProgramRunsOnTheEmulatorKeepsTheStoredPortAndEndsTheEmulator)
{
    test::TempDir dir;
    // The stored port is written before the program starts, so that the end of the test can show
    // that demo mode left it untouched.
    ASSERT_TRUE(SaveProgrammerSettings("COM5", dir.path()).ok());

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The exit codes 120 and 127 tell a failed chdir from a failed exec.
        if (::chdir(dir.path().c_str()) != 0)
            ::_exit(120);
        // The program's stderr goes to a file in the temporary folder, where the parent reads it
        // through `errors`.
        const int err = ::open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0)
            ::dup2(err, STDERR_FILENO);
        ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(TARNEX_APP_PATH, TARNEX_APP_PATH, "--demo", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    std::vector<int> emulator;
    // Each poll reassigns `emulator`, so after success it holds the pids found; on a timeout it is
    // empty and the check at the end looks at no emulator.
    const bool started = WaitFor([&] { return !(emulator = ChildrenNamed(pid, "tarnex-sim")).empty(); }, 20s);
    auto errors = [&] { return test::ReadWhole(dir.file("stderr")); };
    EXPECT_TRUE(started) << errors();
    EXPECT_TRUE(WaitFor([&] { return errors().find("demonstration mode, controller emulator on /dev/") != std::string::npos; }, 5s))
        << errors();

    ::kill(pid, SIGTERM);
    int status = 0;
    // WNOHANG keeps waitpid from blocking, and the child is reaped as soon as it has ended.
    ASSERT_TRUE(WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 20s));
    // A normal exit, rather than death by the signal, means the program handled SIGTERM itself.
    EXPECT_TRUE(WIFEXITED(status)) << status;
    // kill with signal 0 sends nothing and fails only once the process no longer exists.
    for (const int sim : emulator)
        EXPECT_TRUE(WaitFor([&] { return ::kill(sim, 0) != 0; }, 5s)) << "the emulator " << sim << " outlived the program";

    std::string stored;
    EXPECT_TRUE(LoadProgrammerSettings(stored, dir.path()));
    EXPECT_EQ(stored, "COM5");
}

TEST(DemoMode, MissingEmulatorIsReportedNotHung)
{
    app::DemoController demo;
    QString error;
    // A missing executable must make Start return false with its path in the message, not wait for
    // a device.
    EXPECT_FALSE(demo.Start(error, QStringLiteral("/nonexistent/tarnex-sim")));
    EXPECT_TRUE(error.contains(u"/nonexistent/tarnex-sim")) << error.toStdString();
    EXPECT_FALSE(demo.Running());
}

TEST(DemoMode, ControllerStartsAndStopsTheEmulator)
{
    app::DemoController demo;
    QString error;
    ASSERT_TRUE(demo.Start(error, QStringLiteral(TARNEX_SIM_PATH))) << error.toStdString();
    // rfind at position 0 is a prefix test: the device path starts with `/dev/`.
    EXPECT_EQ(demo.Device().rfind("/dev/", 0), 0u) << demo.Device();
    EXPECT_TRUE(std::filesystem::exists(demo.Device()));
    // Read before Stop, since the pid is needed to check afterwards that the process is gone.
    const qint64 pid = demo.ProcessId();
    demo.Stop();
    EXPECT_FALSE(demo.Running());
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
}

} // namespace
