// The program as a process: single-instance refusal, exit save on SIGTERM, command line.
#include "image/ConfigFile.h"
#include "serial/ProgrammerSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tarnex;
using tarnex::test::TempDir;
using namespace std::chrono_literals;

namespace {

// tarnex started in `dir` (its working folder, and its XDG_RUNTIME_DIR so the lock is
// the test's own), offscreen, with its standard error in dir/stderr-<n>.
class Program {
public:
    // `headless`: as on a console or over ssh without X forwarding: no display, no platform.
    // `home`: the HOME it gets, when not empty.
    Program(const TempDir& dir, std::vector<std::string> args, int n = 0, bool headless = false,
            const std::string& home = {})
        : errPath_(dir.file("stderr-" + std::to_string(n)).string()),
          outPath_(dir.file("stdout-" + std::to_string(n)).string())
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(dir.path().c_str()) != 0)
                ::_exit(120);
            const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0)
                ::dup2(err, STDERR_FILENO);
            const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0)
                ::dup2(out, STDOUT_FILENO);
            ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
            if (!home.empty())
                ::setenv("HOME", home.c_str(), 1);
            if (headless) {
                for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                    ::unsetenv(name);
            } else {
                ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            }
            // Under the address sanitizer the toolkit's own allocations at exit would
            // turn the exit status into a leak report; the status is what is checked here.
            const char* asan = std::getenv("ASAN_OPTIONS");
            const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(TARNEX_APP_PATH)};
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(TARNEX_APP_PATH, argv.data());
            ::_exit(127);
        }
    }
    ~Program()
    {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid() const { return pid_; }

    // The exit status, or nothing if the process still runs after `limit`.
    std::optional<int> waitExit(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    // True once the process holds its single-instance lock (it installs its signal
    // handlers before it takes the lock).
    bool waitForLock(std::chrono::milliseconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        const std::string pid = std::to_string(pid_);
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream locks("/proc/locks");
            std::string line;
            while (std::getline(locks, line)) {
                std::istringstream fields(line);
                std::string id, kind, mode, access, owner;
                fields >> id >> kind >> mode >> access >> owner;
                if (kind == "FLOCK" && owner == pid)
                    return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::string errors() const { return Read(errPath_); }
    std::string output() const { return Read(outPath_); }

private:
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string errPath_;
    std::string outPath_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

} // namespace

TEST(Program, SecondStartIsRefusedAndTheFirstSavesOnSigterm)
{
    TempDir dir;
    Program first(dir, {"--port", "/nonexistent/tty"}, 1);
    ASSERT_TRUE(first.waitForLock(20s)) << first.errors();

    Program second(dir, {"--port", "/nonexistent/tty"}, 2);
    EXPECT_EQ(second.waitExit(20s), std::optional<int>(0));
    EXPECT_NE(second.errors().find("Программа уже запущена"), std::string::npos) << second.errors();
    EXPECT_FALSE(std::filesystem::exists(dir.file("default.cnt"))); // the second saved nothing

    EXPECT_FALSE(first.waitExit(0ms).has_value()); // the first still runs
    ::kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.waitExit(20s), std::optional<int>(0));
    ConfigurationImage saved;
    EXPECT_EQ(LoadConfigFile(saved, dir.file("default.cnt").string()), kConfigLoaded);
    std::string port;
    EXPECT_TRUE(LoadProgrammerSettings(port, dir.path()));
    EXPECT_EQ(port, "COM2"); // the --port device was for that run only

    // The lock went with the process: a new start runs.
    Program third(dir, {"--port", "/nonexistent/tty"}, 3);
    ASSERT_TRUE(third.waitForLock(20s)) << third.errors();
    ::kill(third.pid(), SIGINT);
    EXPECT_EQ(third.waitExit(20s), std::optional<int>(0));
}

TEST(Program, SigtermRightAtStartStillSavesOnce)
{
    TempDir dir;
    // Loaded at start, changed by nothing, written back at exit.
    ConfigurationImage image;
    ApplyDefaults(image);
    image.ExtEeprom[7] = 0x5A;
    ASSERT_EQ(SaveConfigFile(image, dir.file("default.cnt").string()).status, 0);
    Program program(dir, {"--port", "/nonexistent/tty"});
    ASSERT_TRUE(program.waitForLock(20s)) << program.errors();
    ::kill(program.pid(), SIGTERM);
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.waitExit(20s), std::optional<int>(0));
    ConfigurationImage saved;
    ASSERT_EQ(LoadConfigFile(saved, dir.file("default.cnt").string()), kConfigLoaded);
    EXPECT_EQ(saved.ExtEeprom[7], 0x5A);
}

TEST(Program, UnknownOptionIsRefusedWithAMessage)
{
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* message;
        bool usage = true; // the usage follows the message
    };
    const Case cases[] = {{{"--bogus"}, "unknown option '--bogus'"},
                          {{"--port"}, "option --port needs a device name"},
                          {{"--register"}, "option --register needs a register"},
                          // The program never takes a database password.
                          {{"--register", "host=db password=secret"}, "--register: В строке подключения не должно "
                                                                      "быть пароля", false}};
    int n = 0;
    for (const Case& c : cases) {
        Program program(dir, c.args, n++);
        EXPECT_EQ(program.waitExit(20s), std::optional<int>(2));
        EXPECT_NE(program.errors().find(c.message), std::string::npos) << program.errors();
        EXPECT_EQ(program.errors().find("Usage: tarnex [--port DEVICE") != std::string::npos, c.usage)
            << program.errors();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("default.cnt")));
}

TEST(Program, FileNamedOnTheCommandLineIsOpenedAsTheWorkingImage)
{
    TempDir dir;
    ConfigurationImage image;
    ApplyDefaults(image);
    image.MainEeprom[3] = 0xA5;
    ASSERT_EQ(SaveConfigFile(image, dir.file("site.cnt").string()).status, 0);

    // Opened at start (relative to the folder it starts in); the exit then saves it as
    // the working configuration.
    Program program(dir, {"--port", "/nonexistent/tty", "site.cnt"});
    ASSERT_TRUE(program.waitForLock(20s)) << program.errors();
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.waitExit(20s), std::optional<int>(0)) << program.errors();
    ConfigurationImage saved;
    ASSERT_EQ(LoadConfigFile(saved, dir.file("default.cnt").string()), kConfigLoaded);
    EXPECT_EQ(saved.MainEeprom[3], 0xA5);
}

TEST(Program, HomeWorksInTheHomeFolderWhereverItStartsAndOpensTheFileNamedFromThere)
{
    // As the menu entry starts it: from whatever folder the launcher is in.
    TempDir dir;
    TempDir home;
    ConfigurationImage image;
    ApplyDefaults(image);
    image.MainEeprom[3] = 0x3C;
    ASSERT_EQ(SaveConfigFile(image, dir.file("site.cnt").string()).status, 0);

    Program program(dir, {"--home", "--port", "/nonexistent/tty", "site.cnt"}, 0, false, home.path().string());
    ASSERT_TRUE(program.waitForLock(20s)) << program.errors();
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.waitExit(20s), std::optional<int>(0)) << program.errors();

    ConfigurationImage saved;
    ASSERT_EQ(LoadConfigFile(saved, home.file("default.cnt").string()), kConfigLoaded);
    EXPECT_EQ(saved.MainEeprom[3], 0x3C); // site.cnt was found where the program started
    EXPECT_TRUE(std::filesystem::exists(home.file("RODOred.cfg")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("default.cnt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("RODOred.cfg")));
}

TEST(Program, SecondFileOnTheCommandLineIsRefused)
{
    TempDir dir;
    Program program(dir, {"a.cnt", "b.cnt"});
    EXPECT_EQ(program.waitExit(20s), std::optional<int>(2));
    EXPECT_NE(program.errors().find("only one configuration file can be opened, got 'a.cnt' and 'b.cnt'"),
              std::string::npos)
        << program.errors();
}

TEST(Program, WithoutADisplayTheCommandLineIsStillAnsweredAndAStartSaysWhy)
{
    TempDir dir;
    const struct {
        std::vector<std::string> args;
        int exit;
        const char* out; // in standard output
        const char* err; // in standard error
    } cases[] = {
        {{"--bogus"}, 2, "", "unknown option '--bogus'"},
        {{"a.cnt", "b.cnt"}, 2, "", "only one configuration file can be opened"},
        {{"--help"}, 0, "Usage: tarnex [--port DEVICE", ""},
        {{"--version"}, 0, "tarnex ", ""},
        {{}, 1, "", "DISPLAY"},
        {{"--port", "/dev/ttyUSB0", "site.cnt"}, 1, "", "tarnex-cli"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args[0]);
        Program program(dir, c.args, n++, true);
        EXPECT_EQ(program.waitExit(20s), std::optional<int>(c.exit)) << program.errors();
        EXPECT_NE(program.output().find(c.out), std::string::npos) << program.output();
        EXPECT_NE(program.errors().find(c.err), std::string::npos) << program.errors();
        if (c.exit == 2) {
            EXPECT_NE(program.errors().find("Usage: tarnex [--port DEVICE"), std::string::npos) << program.errors();
        }
    }
    // Nothing was started, so nothing was saved.
    EXPECT_FALSE(std::filesystem::exists(dir.file("default.cnt")));
}
