#pragma once
// Runs a program to its end with its standard output and errors caught, for tests of
// the command-line tools:
//
//     const auto run = tarnex::test::RunProcess(TARNEX_CLI_PATH, {"new", path});
//     EXPECT_EQ(run.exitCode, 0) << run.err;
//
// stdout and stderr are files, not terminals, and stdin is the test's own.
#include "support/TempDir.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace tarnex::test {

struct ProcessRun {
    int exitCode = -1; // -1 when the program could not be started or did not exit normally
    std::string out;
    std::string err;
};

ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args);

// The argument vector of exec for `words`: pointers into them (so they must outlive it),
// then the closing null.
std::vector<char*> ArgvOf(std::vector<std::string>& words);

// A program left running, with its output caught the same way, for tests that signal it
// while it works (Ctrl-C in a transfer). The destructor kills and reaps it if it is
// still running.
class StartedProcess {
public:
    StartedProcess(const std::string& program, const std::vector<std::string>& args);
    ~StartedProcess();
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int signal) const;
    // Waits until its standard error holds `text`; false after `timeoutMs`.
    bool WaitForError(const std::string& text, int timeoutMs = 10000) const;
    // Waits for its end.
    ProcessRun Wait();

private:
    TempDir capture_;
    pid_t pid_ = -1;
};

// tarnex-cli of this build with the words given.
inline ProcessRun RunCli(const std::vector<std::string>& words) { return RunProcess(TARNEX_CLI_PATH, words); }

} // namespace tarnex::test
