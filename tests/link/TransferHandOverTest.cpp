// The wait at the end of every transfer: the line is drained while the result is on
// screen, "Закрыть" is seen within one read time-out, and a closed or vanished port is
// waited on without spinning.
#include "link/TransferEngine.h"
#include "link/TransferHandOver.h"
#include "serial/ComPort.h"
#include "support/ForwardingLine.h"

#include "support/OpenPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tarnex {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Counts the reads that reach the port underneath.
class CountingLine : public ForwardingLine {
public:
    using ForwardingLine::ForwardingLine;
    int Read(void* buffer, int count) override
    {
        ++reads;
        return ForwardingLine::Read(buffer, count);
    }

    std::atomic<int> reads{0};
};

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

TEST(TransferHandOverTest, ClosedPortWaitsForTheFlagWithoutTouchingThePort)
{
    TComPort port; // never opened
    CountingLine line(port);
    std::atomic<bool> closeRequested{false};
    std::thread closer([&] {
        std::this_thread::sleep_for(milliseconds(100));
        RequestClose(closeRequested);
    });
    const auto start = Clock::now();
    DiscardUntilCloseRequested(line, closeRequested);
    closer.join();
    EXPECT_GE(MsSince(start), 90);
    EXPECT_EQ(line.reads.load(), 0);
}

TEST(TransferHandOverTest, OpenPortIsDrainedAndCloseIsSeenWithinOneReadTimeOut)
{
    test::PtyPort open;
    CountingLine line(open.port);
    std::atomic<bool> closeRequested{false};
    std::atomic<long long> closeSeenAfter{-1};

    std::thread waiter([&] {
        DiscardUntilCloseRequested(line, closeRequested);
    });
    open.pty.send("late traffic");
    std::this_thread::sleep_for(milliseconds(400));
    const auto pressed = Clock::now();
    RequestClose(closeRequested);
    waiter.join();
    closeSeenAfter = MsSince(pressed);

    // A 3-character read waits at most 5 * 3 + 300 ms.
    EXPECT_LT(closeSeenAfter.load(), 2000);
    EXPECT_GE(line.reads.load(), 4); // "late traffic" alone takes four reads
    // Nothing is left over for the next user of the port.
    char rest[16];
    open.port.Timeouts.ReadTotalConstant = 50;
    EXPECT_EQ(open.port.Read(rest, 16), 0);
}

TEST(TransferHandOverTest, VanishedLineStopsTheReadsAndWaitsForTheFlag)
{
    test::PtyPort open;
    CountingLine line(open.port);
    std::atomic<bool> closeRequested{false};

    std::thread waiter([&] { DiscardUntilCloseRequested(line, closeRequested); });
    std::this_thread::sleep_for(milliseconds(50));
    open.pty.closeMaster(); // the adapter is pulled
    std::this_thread::sleep_for(milliseconds(400));
    const int readsAfterHangUp = line.reads.load();
    std::this_thread::sleep_for(milliseconds(300));
    // No read loop spins on the dead line.
    EXPECT_EQ(line.reads.load(), readsAfterHangUp);
    RequestClose(closeRequested);
    waiter.join();
}

} // namespace
} // namespace tarnex
