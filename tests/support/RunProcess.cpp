/*
 * Starts a program with posix_spawn, with its stdout and stderr sent to files in a TempDir, and
 * reads those files back once the child is reaped. RunProcess spawns and reaps in one call, using
 * a TempDir of its own. StartedProcess keeps the folder and pid between calls, so a test can
 * signal the program, watch its stderr, and then Wait. A pid of -1 marks a program that never
 * started or was already reaped, and Signal, Wait and the destructor check it first.
 */
#include "support/RunProcess.h"

#include "support/TempDir.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tarnex::test {

std::vector<char*> ArgvOf(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

namespace {

// Starts `program` with stdout and stderr going to files "out" and "err" of `capture`;
// -1 when it could not be started.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const TempDir& capture)
{
    const auto outPath = capture.file("out");
    const auto errPath = capture.file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens both files before the program runs, creating or truncating them with
    // owner-only permissions.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgvOf(all);

    pid_t pid = 0;
    // The child gets the test process's own environment; rc is nonzero when the spawn failed.
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

ProcessRun Reap(pid_t pid, const TempDir& capture)
{
    ProcessRun run;
    int status = 0;
    // The wait is retried when a signal interrupts it; a child ended by a signal gets exitCode -1.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWhole(capture.file("out"));
    run.err = ReadWhole(capture.file("err"));
    return run;
}

} // namespace

ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args)
{
    TempDir capture;
    const pid_t pid = Spawn(program, args, capture);
    // Not started: a default ProcessRun, exitCode -1 with empty output.
    if (pid < 0)
        return {};
    return Reap(pid, capture);
}

StartedProcess::StartedProcess(const std::string& program, const std::vector<std::string>& args)
    : pid_(Spawn(program, args, capture_))
{
}

StartedProcess::~StartedProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Reaping after the kill leaves no zombie behind.
        Reap(pid_, capture_);
    }
}

void StartedProcess::Signal(int signal) const
{
    if (pid_ > 0)
        ::kill(pid_, signal);
}

bool StartedProcess::WaitForError(const std::string& text, int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The whole stderr file is read again every 5 ms, so text written in several pieces is still
    // found.
    while (ReadWhole(capture_.file("err")).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

ProcessRun StartedProcess::Wait()
{
    if (pid_ <= 0)
        return {};
    const ProcessRun run = Reap(pid_, capture_);
    // With pid_ at -1, the destructor kills nothing, and a second Wait returns a default run.
    pid_ = -1;
    return run;
}

} // namespace tarnex::test
