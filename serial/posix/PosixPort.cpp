#include "serial/posix/PosixPort.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tarnex {

namespace {

using Clock = std::chrono::steady_clock;

speed_t SpeedFor(int baudRate)
{
    switch (baudRate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

timespec TimespecUntil(Clock::time_point until, Clock::time_point now)
{
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now);
    const auto ns = left.count() > 0 ? left.count() : 0;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    return ts;
}

// The earlier of two optional instants.
std::optional<Clock::time_point> Earlier(std::optional<Clock::time_point> a,
                                         std::optional<Clock::time_point> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return *a < *b ? a : b;
}

bool NoModemLines(int error)
{
    // A pseudo-terminal or a USB adapter without modem lines: nothing to drive.
    return error == ENOTTY || error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
}

} // namespace

PortBackend::~PortBackend()
{
    Close();
}

bool PortBackend::IsOpen() const
{
    return fd_.load() >= 0;
}

void PortBackend::Open(const std::string& path, int baudRate)
{
    std::lock_guard lock(ioMutex_);
    if (fd_.load() >= 0)
        return;
    if (path.empty())
        throw EComPort(EComPort::Open, ENOENT);

    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EComPort(EComPort::Open, errno);
    auto fail = [fd](EComPort::Kind code, int error) {
        ::close(fd);
        throw EComPort(code, error);
    };
    if (!::isatty(fd))
        fail(EComPort::Open, ENOTTY);
    // TIOCEXCL keeps other users out but not root; the lock on the open file also keeps
    // out a second open by root or by this very process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        fail(EComPort::Open, errno == EWOULDBLOCK ? EBUSY : errno);
    ::ioctl(fd, TIOCEXCL);

    // Queue sizes: the tty layer's queues are fixed, nothing to request.
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        fail(EComPort::LineSettings, errno);
    const speed_t speed = SpeedFor(baudRate);
    if (speed == B0)
        fail(EComPort::LineSettings, EINVAL);
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK | ISTRIP);
    // VMIN 1 so that an empty queue reads as EAGAIN under O_NONBLOCK and a read of 0
    // bytes means a hung-up line (with VMIN 0 both would read as 0).
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
        fail(EComPort::LineSettings, errno);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        fail(EComPort::LineSettings, errno);
    // Time-outs are applied per call from TComPort::Timeouts: nothing to set here.
    // One character on the wire is 10 bits (start, 8 data, stop).
    characterTime_ = std::chrono::microseconds(10'000'000 / baudRate);

    wake_.Drain();
    fd_.store(fd);
}

void PortBackend::Close()
{
    if (fd_.load() < 0)
        return;
    wake_.Wake();
    std::lock_guard lock(ioMutex_);
    const int fd = fd_.exchange(-1);
    if (fd >= 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
    wake_.Drain();
}

int PortBackend::Read(void* buffer, int count, const ComTimeouts& t)
{
    std::lock_guard lock(ioMutex_);
    const int fd = fd_.load();
    if (fd < 0)
        throw EComPort(EComPort::Read, EBADF);
    if (count <= 0)
        return 0;

    auto* out = static_cast<unsigned char*>(buffer);
    const auto start = Clock::now();
    const bool useTotal = t.ReadTotalMultiplier > 0 || t.ReadTotalConstant > 0;
    const auto deadline = start + t.ReadTotal(count);
    const bool useInterval = t.ReadInterval > 0;
    // A negative interval with no total time-out: hand back what is waiting, at once.
    const bool returnAtOnce = t.ReadInterval < 0 && !useTotal;
    int got = 0;
    Clock::time_point lastByte;
    bool hangupSeen = false;

    for (;;) {
        const ssize_t n = ::read(fd, out + got, static_cast<size_t>(count - got));
        if (n > 0) {
            got += static_cast<int>(n);
            lastByte = Clock::now();
            if (got == count)
                return got;
            continue;
        }
        if (n == 0)
            throw EComPort(EComPort::Read, EIO); // the terminal was hung up
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            throw EComPort(EComPort::Read, errno);
        if (hangupSeen)
            throw EComPort(EComPort::Read, EIO); // nothing left to read on a line that has gone
        if (returnAtOnce)
            return got;

        std::optional<Clock::time_point> until;
        if (useTotal)
            until = deadline;
        if (useInterval && got > 0)
            until = Earlier(until, lastByte + std::chrono::milliseconds(t.ReadInterval));
        const auto now = Clock::now();
        if (until && now >= *until)
            return got;
        timespec ts{};
        if (until)
            ts = TimespecUntil(*until, now);

        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_.ReadEnd(), POLLIN, 0}};
        const int r = ::ppoll(fds, wake_.ReadEnd() >= 0 ? 2 : 1, until ? &ts : nullptr, nullptr);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw EComPort(EComPort::Read, errno);
        }
        if (r == 0)
            continue; // the loop sees the time is up
        if (wake_.ReadEnd() >= 0 && (fds[1].revents & POLLIN))
            return got; // Close abandons the read
        if (fds[0].revents & POLLNVAL)
            throw EComPort(EComPort::Read, EBADF);
        if (fds[0].revents & (POLLHUP | POLLERR))
            hangupSeen = true; // read what is still queued, then fail

    }
}

int PortBackend::Write(const void* buffer, int count, const ComTimeouts& t)
{
    std::lock_guard lock(ioMutex_);
    const int fd = fd_.load();
    if (fd < 0)
        throw EComPort(EComPort::Write, EBADF);
    if (count <= 0)
        return 0;

    const auto* in = static_cast<const unsigned char*>(buffer);
    const bool useTotal = t.WriteTotalMultiplier > 0 || t.WriteTotalConstant > 0;
    const auto deadline = Clock::now() + t.WriteTotal(count);
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, in + done, static_cast<size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw EComPort(EComPort::Write, errno);

        const auto now = Clock::now();
        if (useTotal && now >= deadline)
            throw EComPort(EComPort::Write, ETIMEDOUT);
        timespec ts = TimespecUntil(deadline, now);
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wake_.ReadEnd(), POLLIN, 0}};
        const int r = ::ppoll(fds, wake_.ReadEnd() >= 0 ? 2 : 1, useTotal ? &ts : nullptr, nullptr);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw EComPort(EComPort::Write, errno);
        }
        if (r == 0)
            continue;
        if (wake_.ReadEnd() >= 0 && (fds[1].revents & POLLIN))
            return done; // Close abandons the write
        if (fds[0].revents & POLLNVAL)
            throw EComPort(EComPort::Write, EBADF);
        if (fds[0].revents & (POLLHUP | POLLERR))
            throw EComPort(EComPort::Write, EIO);
    }
    WaitUntilSent(fd, useTotal ? std::optional(deadline) : std::nullopt);
    return done;
}

void PortBackend::WaitUntilSent(int fd, std::optional<std::chrono::steady_clock::time_point> deadline)
{
    // tcdrain() has no time limit, so the driver's output queue is watched instead. No
    // event tells when it empties: wait the line time of what is still queued, then look
    // again; the wake-up pipe still lets Close abandon the wait.
    for (;;) {
        int queued = 0;
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0) {
            if (NoModemLines(errno))
                return; // a device that cannot tell: the bytes are with the driver
            throw EComPort(EComPort::Write, errno);
        }
        if (queued <= 0)
            return;
        const auto now = Clock::now();
        if (deadline && now >= *deadline)
            throw EComPort(EComPort::Write, ETIMEDOUT);
        auto until = now + std::max(characterTime_ * queued, std::chrono::microseconds(500));
        if (deadline)
            until = std::min(until, *deadline);
        const timespec ts = TimespecUntil(until, now);
        pollfd wake{wake_.ReadEnd(), POLLIN, 0};
        const int r = ::ppoll(&wake, wake_.ReadEnd() >= 0 ? 1 : 0, &ts, nullptr);
        if (r < 0 && errno != EINTR)
            throw EComPort(EComPort::Write, errno);
        if (r > 0)
            return; // Close abandons the write
    }
}

void PortBackend::Purge(bool input, bool output)
{
    std::lock_guard lock(ioMutex_);
    const int fd = fd_.load();
    if (fd < 0)
        throw EComPort(EComPort::Purge, EBADF);
    int which = -1;
    if (input && output)
        which = TCIOFLUSH;
    else if (input)
        which = TCIFLUSH;
    else if (output)
        which = TCOFLUSH;
    if (which >= 0 && ::tcflush(fd, which) != 0)
        throw EComPort(EComPort::Purge, errno);
}

void PortBackend::SetModemLine(int line, bool on)
{
    std::lock_guard lock(ioMutex_);
    const int fd = fd_.load();
    if (fd < 0)
        throw EComPort(EComPort::ModemLines, EBADF);
    if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) != 0 && !NoModemLines(errno))
        throw EComPort(EComPort::ModemLines, errno);
}

} // namespace tarnex
