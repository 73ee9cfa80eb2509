/*
 * Opens a pseudo-terminal, keeps the master descriptor in master_ and the slave's name in
 * slavePath_, and lets a test write to and read from the slave side through the master. The
 * constructor throws before returning if the pty cannot be made or named. send and receive both
 * work on master_, and closeMaster sets it to -1 so that a later call, including the destructor's,
 * closes nothing twice.
 */
#include "support/PtyPair.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace tarnex::test {

PtyPair::PtyPair()
{
    // O_NOCTTY keeps the master from becoming the test's controlling terminal, and O_CLOEXEC keeps
    // it out of programs the test starts; grantpt and unlockpt must succeed before the slave can
    // be opened.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("cannot create a pseudo-terminal");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("ptsname failed");
    slavePath_ = name;
    // Raw mode from the start, so nothing the test sends is echoed or translated before
    // the port under test sets its own line settings.
    termios tio{};
    // If the attributes cannot be read, the pty keeps its default settings and no error is raised.
    if (::tcgetattr(master_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(master_, TCSANOW, &tio);
    }
}

PtyPair::~PtyPair()
{
    closeMaster();
}

void PtyPair::closeMaster()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

void PtyPair::send(const std::string& bytes)
{
    std::size_t done = 0;
    // write may take only part of the bytes, so the loop advances by what was taken and retries a
    // call that a signal interrupted.
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::runtime_error("write to pty master failed");
        done += static_cast<std::size_t>(n);
    }
}

std::string PtyPair::receive(int maxBytes, int timeoutMs)
{
    std::string out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Stops when maxBytes are gathered, the deadline passes, poll sees no input, or a read returns
    // nothing, so a short result is normal. For example, with maxBytes 10 and only 6 bytes sent,
    // it returns those 6 once the time runs out.
    while (static_cast<int>(out.size()) < maxBytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0 || !(p.revents & POLLIN))
            break;
        char buf[256];
        // Each read is capped at the room left: with 250 of 300 bytes gathered, it asks for at
        // most 50.
        const ssize_t n = ::read(master_, buf,
                                 std::min<std::size_t>(sizeof buf, static_cast<std::size_t>(maxBytes) - out.size()));
        if (n <= 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

} // namespace tarnex::test
