/*
 * Forks the emulator with stdin and stdout on two pipes and stderr on a temporary log file, then
 * takes the first line it prints as its device path. control writes one line and reads one answer
 * line, and stats, count, waitForCount and peek are built on it. readLine keeps any bytes after a
 * newline in pending_ for the next call. stop closes the input, waits up to 5 s, kills the
 * emulator if it is still running, and leaves pid_ at -1, so the destructor's call returns at
 * once.
 */
#include "support/SimProcess.h"

#include "support/RunProcess.h"
#include "support/Waiting.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tarnex::test {

SimProcess::SimProcess(const std::vector<std::string>& args)
{
    std::signal(SIGPIPE, SIG_IGN); // a dead emulator must fail a write, not end the test
    std::string logTemplate = "/tmp/tarnex-sim-log-XXXXXX";
    // mkstemp replaces XXXXXX in place, so logTemplate then holds the real file name.
    const int logFd = ::mkstemp(logTemplate.data());
    if (logFd < 0)
        throw std::runtime_error("SimProcess: cannot create the log file");
    logPath_ = logTemplate;

    int in[2], out[2];
    // dup2 clears close-on-exec on the copies placed on 0 to 2, so only those reach the emulator.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("SimProcess: pipe failed");

    // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
    std::vector<std::string> all{TARNEX_SIM_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgvOf(all);

    // The parent's pid is taken before fork: if the parent died before prctl took effect, the
    // child has already been reparented, getppid differs, and the child exits.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("SimProcess: fork failed");
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive a crashed test
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(logFd, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    pid_ = pid;
    ::close(logFd);
    ::close(in[0]);
    ::close(out[1]);
    toSim_ = in[1];
    fromSim_ = out[0];

    device_ = readLine(10000);
    // A real start prints an absolute device path first; an empty line means timeout or end of
    // output.
    if (device_.empty() || device_[0] != '/') {
        const std::string seen = device_;
        stop();
        // The log is read before it is unlinked, so the exception carries what the emulator wrote
        // to stderr.
        const std::string text = log();
        ::unlink(logPath_.c_str());
        throw std::runtime_error("SimProcess: tarnex-sim did not start (" + seen + "): " + text);
    }
}

SimProcess::~SimProcess()
{
    stop();
    if (!logPath_.empty())
        ::unlink(logPath_.c_str());
}

std::string SimProcess::readLine(int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const auto nl = pending_.find('\n'); nl != std::string::npos) {
            // The newline is dropped, and whatever follows it stays in pending_.
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || fromSim_ < 0)
            return {};
        pollfd p{fromSim_, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        // After an interrupted poll the loop recomputes the time left.
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return {};
        char buf[512];
        const ssize_t n = ::read(fromSim_, buf, sizeof buf);
        // End of output or a read error gives an empty line, the same as a timeout.
        if (n <= 0)
            return {};
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

std::string SimProcess::control(const std::string& line)
{
    if (toSim_ < 0)
        throw std::runtime_error("SimProcess: emulator already stopped");
    const std::string text = line + "\n";
    // A short write counts as failure; with SIGPIPE ignored, a dead emulator makes write return -1
    // here.
    if (::write(toSim_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("SimProcess: cannot send '" + line + "'");
    std::string answer = readLine(5000);
    if (answer.empty())
        throw std::runtime_error("SimProcess: no answer to '" + line + "'");
    return answer;
}

std::map<std::string, int> SimProcess::stats()
{
    std::map<std::string, int> counts;
    std::istringstream in(control("stats"));
    std::string word;
    in >> word; // "ok"
    // For an answer like "ok identify=3 write=1", each name=value word becomes an entry, and words
    // without '=' are skipped.
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq != std::string::npos)
            counts[word.substr(0, eq)] = std::stoi(word.substr(eq + 1));
    }
    return counts;
}

int SimProcess::count(const std::string& command)
{
    // operator[] gives 0 for a command the answer did not list.
    return stats()[command];
}

bool SimProcess::waitForCount(const std::string& command, int atLeast, int timeoutMs)
{
    return WaitUntil([&] { return count(command) >= atLeast; }, std::chrono::milliseconds(timeoutMs),
                     std::chrono::milliseconds(10));
}

std::string SimProcess::peek(unsigned address, unsigned count)
{
    const std::string answer = control("peek " + std::to_string(address) + " " + std::to_string(count));
    // An "ok " prefix is stripped; any other answer comes back whole, so a comparison with
    // expected hex fails and shows it.
    return answer.rfind("ok ", 0) == 0 ? answer.substr(3) : answer;
}

std::string SimProcess::log() const
{
    std::ifstream in(logPath_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int SimProcess::stop()
{
    if (pid_ <= 0)
        return -1;
    if (toSim_ >= 0)
        ::close(toSim_); // end of input: the emulator saves and exits
    toSim_ = -1;
    int status = 0;
    int result = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        // WNOHANG polls every 5 ms, so an emulator that saves and exits in 40 ms is reaped after
        // about 8 polls.
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        // If waitpid fails or 5 s pass, the child is killed and reaped, and result stays -1.
        if (r < 0 || std::chrono::steady_clock::now() > until) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    if (fromSim_ >= 0)
        ::close(fromSim_);
    fromSim_ = -1;
    return result;
}

} // namespace tarnex::test
