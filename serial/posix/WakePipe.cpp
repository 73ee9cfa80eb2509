/*
 * Keeps a non-blocking pipe whose read end a waiter polls: Wake writes one byte and Drain empties
 * the pipe. If pipe2 fails, both ends stay -1 and each method does nothing.
 */
#include "serial/posix/WakePipe.h"

#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace tarnex {

WakePipe::WakePipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        read_ = fds[0];
        write_ = fds[1];
    }
}

WakePipe::~WakePipe()
{
    for (int fd : {read_, write_})
        if (fd >= 0)
            ::close(fd);
}

void WakePipe::Wake()
{
    if (write_ >= 0) {
        const char one = 1;
        [[maybe_unused]] const auto ignored = ::write(write_, &one, 1);
    }
}

void WakePipe::Drain()
{
    if (read_ < 0)
        return;
    char sink[16];
    while (::read(read_, sink, sizeof sink) > 0) {
    }
}

} // namespace tarnex
