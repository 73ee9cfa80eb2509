/*
 * Runs the emulated serial line on a pseudo-terminal: OpenPty creates the pair, and Run is the one
 * loop that moves characters both ways. Each character the program writes is held until the time
 * it would finish arriving at the emulated baud rate, and whole CR-ended lines go to HandleLine.
 * Reply characters wait in outgoing_ until their own paced time, while rxFreeAt_ and txFreeAt_
 * carry the pacing from one batch to the next. State shared with other threads is guarded by
 * mutex_, and Stop wakes the loop through the wake pipe. A separate control descriptor takes text
 * commands, one per line, and gets one answer line for each.
 */
#include "sim/ControllerSim.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

// The line: the pseudo-terminal, its pacing at the emulated baud rate both ways, and
// the frame log.
namespace tarnex::sim {

namespace {

constexpr std::size_t kLongestLine = 1024;       // longer garbage without CR is dropped
constexpr std::size_t kMostQueuedOutput = 65536; // a far end that never reads

} // namespace

// A second call returns the existing slave path; mutex_ is held for the whole set-up, so SlavePath
// never sees a half-made pair.
std::string ControllerSim::OpenPty()
{
    std::lock_guard lock(mutex_);
    if (master_ >= 0)
        return slavePath_;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        // errno is copied before close, which could overwrite it.
        const std::string why = std::strerror(errno);
        if (master >= 0)
            ::close(master);
        throw std::runtime_error("cannot create a pseudo-terminal: " + why);
    }
    // The emulator keeps its own slave descriptor open, which is why Run treats POLLHUP on the
    // master as unexpected.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        const std::string why = std::strerror(errno);
        ::close(master);
        throw std::runtime_error(std::string("cannot open ") + name + ": " + why);
    }
    // Raw mode at 4800 baud on the slave; if tcgetattr or tcsetattr fails, the line keeps its
    // defaults and set-up carries on.
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B4800);
        ::cfsetospeed(&tio, B4800);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // The master is non-blocking (set just above), so ReadMasterBytes and FlushDue return at once
    // when nothing can be moved.
    master_ = master;
    slave_ = slave;
    slavePath_ = name;
    return slavePath_;
}

std::string ControllerSim::SlavePath() const
{
    std::lock_guard lock(mutex_);
    return slavePath_;
}

bool ControllerSim::HungUp() const
{
    return hungUp_.load();
}

// Can be called from another thread: sets the flag and writes one byte to the wake pipe, so a
// ppoll waiting with no timeout returns and the loop sees stop_. The write result is ignored; if
// the pipe is full, bytes are already pending to wake the loop.
void ControllerSim::Stop()
{
    stop_.store(true);
    if (wakeWrite_ >= 0) {
        const char one = 1;
        [[maybe_unused]] const auto ignored = ::write(wakeWrite_, &one, 1);
    }
}

// Each pass first does the timed work under the lock, then polls without it. It polls the wake
// pipe, the master (for input, and for output only while due characters are still queued) and the
// control input if still open. The timeout is the earliest of three times: when the next incoming
// character falls due, the next future outgoing character, and the registration deadline. The loop
// therefore sleeps until something becomes due.
void ControllerSim::Run(int controlIn, int controlOut)
{
    std::string controlBuffer;
    bool controlOpen = controlIn >= 0;
    while (!stop_.load()) {
        const auto now = Clock::now();
        std::optional<Clock::time_point> wakeAt;
        bool wantWrite = false;
        int master = -1;
        {
            std::lock_guard lock(mutex_);
            UpdateNetwork(now);
            ServeIncoming(now);
            FlushDue(now);
            master = master_;
            auto earlier = [&](Clock::time_point t) {
                if (!wakeAt || t < *wakeAt)
                    wakeAt = t;
            };
            if (!incoming_.empty())
                earlier(incoming_.front().at);
            if (!outgoing_.empty()) {
                // A due character still queued means FlushDue could not write everything, so
                // POLLOUT is requested instead of a timeout.
                if (outgoing_.front().at <= now)
                    wantWrite = true; // the far end's queue is full: wait until it drains
                else
                    earlier(outgoing_.front().at);
            }
            if (registeredAt_)
                earlier(*registeredAt_);
        }

        pollfd fds[3];
        nfds_t n = 0;
        fds[n++] = {wakeRead_, POLLIN, 0};
        // 99 marks a descriptor left out of the set; n is at most 3, so the index tests below fail
        // for it.
        const nfds_t masterIndex = master >= 0 ? n : 99;
        if (master >= 0)
            fds[n++] = {master, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0};
        const nfds_t controlIndex = controlOpen ? n : 99;
        if (controlOpen)
            fds[n++] = {controlIn, POLLIN, 0};
        timespec ts{};
        if (wakeAt) {
            // Clamped so a deadline already past gives a zero timeout rather than a negative one;
            // with no deadline at all, ppoll waits indefinitely.
            const auto left = std::max<Clock::duration>(*wakeAt - Clock::now(), Clock::duration::zero());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            ts.tv_sec = static_cast<time_t>(ns / 1000000000);
            ts.tv_nsec = static_cast<long>(ns % 1000000000);
        }
        const int r = ::ppoll(fds, n, wakeAt ? &ts : nullptr, nullptr);
        if (r < 0) {
            // A signal only restarts the pass; any other poll error ends Run.
            if (errno == EINTR)
                continue;
            break;
        }
        // Drained completely, so one Stop does not keep waking later passes.
        if (fds[0].revents & POLLIN) {
            char sink[64];
            while (::read(wakeRead_, sink, sizeof sink) > 0) {
            }
        }
        // Reading happens under the lock because it appends to incoming_.
        if (masterIndex < n && fds[masterIndex].revents) {
            std::lock_guard lock(mutex_);
            if (fds[masterIndex].revents & POLLIN)
                ReadMasterBytes(Clock::now());
            else if (fds[masterIndex].revents & (POLLHUP | POLLERR)) {
                // Not expected while our own slave descriptor is open; do not spin on it.
                ::usleep(20000);
            }
        }
        // End of file or an error on the control input stops the whole emulator; EINTR and EAGAIN
        // just start a new pass.
        if (controlIndex < n && (fds[controlIndex].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[512];
            const ssize_t got = ::read(controlIn, buf, sizeof buf);
            if (got <= 0) {
                if (got < 0 && (errno == EINTR || errno == EAGAIN))
                    continue;
                controlOpen = false;
                stop_.store(true); // the controlling side has gone: stop serving
                break;
            }
            controlBuffer.append(buf, static_cast<std::size_t>(got));
            // Bytes wait in controlBuffer until a newline, so a partial line carries over to the
            // next read. A trailing CR is dropped so CRLF clients work. Blank lines get no answer,
            // and every other line gets exactly one.
            for (auto nl = controlBuffer.find('\n'); nl != std::string::npos; nl = controlBuffer.find('\n')) {
                std::string line = controlBuffer.substr(0, nl);
                controlBuffer.erase(0, nl + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (line.find_first_not_of(" \t\v\f") == std::string::npos) // a blank line
                    continue;
                const std::string answer = Control(line) + "\n";
                // Loops over partial writes; a failed write abandons the rest of this answer but
                // the loop goes on.
                if (controlOut >= 0) {
                    std::size_t done = 0;
                    while (done < answer.size()) {
                        const ssize_t w = ::write(controlOut, answer.data() + done, answer.size() - done);
                        if (w <= 0)
                            break;
                        done += static_cast<std::size_t>(w);
                    }
                }
            }
        }
    }
}

// Drains the non-blocking master until read returns 0 or fails, stamping each byte with the time
// it finishes arriving; with charTime_ zero every byte is due now. Example: with a 2 ms character
// time, three bytes read at time t on an idle line fall due at t+2, t+4 and t+6 ms. If rxFreeAt_
// is still ahead of now, new bytes queue behind it.
void ControllerSim::ReadMasterBytes(Clock::time_point now)
{
    if (master_ < 0)
        return;
    char buf[1024];
    for (;;) {
        const ssize_t got = ::read(master_, buf, sizeof buf);
        if (got <= 0)
            return;
        for (ssize_t i = 0; i < got; ++i) {
            // Each character ends its line time one character after the previous one.
            const auto at = charTime_ == Clock::duration::zero() ? now : std::max(rxFreeAt_, now) + charTime_;
            rxFreeAt_ = at;
            incoming_.push_back({buf[i], at});
        }
    }
}

// Consumes only characters already due, in order. A CR ends the line, which goes to HandleLine
// without the CR and with the CR's due time as its received time, so reply timing starts at the
// end of the request.
void ControllerSim::ServeIncoming(Clock::time_point now)
{
    while (!incoming_.empty() && incoming_.front().at <= now) {
        const Timed t = incoming_.front();
        incoming_.pop_front();
        if (t.c == '\r') {
            const std::string line = lineBuffer_;
            lineBuffer_.clear();
            HandleLine(line, t.at);
        } else if (lineBuffer_.size() < kLongestLine) {
            lineBuffer_ += t.c;
        } else {
            Log("<-", "line of more than " + std::to_string(kLongestLine) + " characters without CR dropped");
            lineBuffer_.clear();
        }
    }
}

// Writes the due prefix of outgoing_ in one call and removes exactly as many characters as were
// accepted. The rest stays queued, and Run then asks ppoll for POLLOUT; a failed write removes
// nothing.
void ControllerSim::FlushDue(Clock::time_point now)
{
    if (master_ < 0 || outgoing_.empty())
        return;
    std::string due;
    for (const auto& t : outgoing_) {
        if (t.at > now)
            break;
        due += t.c;
    }
    if (due.empty())
        return;
    const ssize_t written = ::write(master_, due.data(), due.size());
    if (written > 0)
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + written);
}

// Paces reply characters one character time apart, starting no earlier than the end of the
// previous reply, so replies never overlap. Example: with a 2 ms character time and start t,
// "AB\r" falls due at t+2, t+4 and t+6, and txFreeAt_ becomes t+6. Characters beyond
// kMostQueuedOutput are not queued, but txFreeAt_ still advances by the whole text length.
void ControllerSim::QueueReply(std::string text, Clock::time_point start)
{
    start = std::max(start, txFreeAt_);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (outgoing_.size() >= kMostQueuedOutput)
            break;
        const auto at = start + charTime_ * static_cast<long>(i + 1);
        outgoing_.push_back({text[i], at});
    }
    txFreeAt_ = start + charTime_ * static_cast<long>(text.size());
}

// tcflow suspends output on the slave, so the program's writes stop reaching the master;
// ResumeProgramOutput undoes it, and the log line appears only if tcflow succeeded.
void ControllerSim::StallProgramOutput()
{
    if (slave_ >= 0 && ::tcflow(slave_, TCOOFF) == 0)
        Log("--", "the line takes nothing more from the program");
}

void ControllerSim::ResumeProgramOutput()
{
    if (slave_ >= 0)
        ::tcflow(slave_, TCOON);
}

// Called with mutex_ held. Setting master_ to -1 makes Run stop polling the master and FlushDue
// stop writing. hungUp_ makes HandleLine ignore any further line. Pending input, output and the
// partial line are discarded.
void ControllerSim::HangUp()
{
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
    incoming_.clear();
    outgoing_.clear();
    lineBuffer_.clear();
    hungUp_.store(true);
    Log("--", "line hung up");
}

// Each entry gives local wall time, then time since started_ in seconds and milliseconds such as
// "+12.345s", then the direction marker and the text; it is flushed at once so the log keeps pace
// with the line.
void ControllerSim::Log(const std::string& direction, const std::string& text)
{
    if (!log_)
        return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::fprintf(log_, "%02d:%02d:%02d +%lld.%03llds %s %s\n", local.tm_hour, local.tm_min, local.tm_sec,
                 static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000), direction.c_str(),
                 text.c_str());
    std::fflush(log_);
}

} // namespace tarnex::sim
