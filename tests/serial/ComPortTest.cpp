/*
 * Tests the serial port class against Linux pseudo-terminals: the error kinds with their numeric
 * codes and texts, the mapping from port names to device paths, the port list, opening with its
 * after-open handler and exclusive access, and reads and writes under the time-out rules. Most
 * tests open the slave side of a PtyPair as the port and play the far end from the master side.
 * That side sends bytes with send, takes them with receive, and hangs up with closeMaster. Timing
 * tests measure one Read with the steady clock and compare it with the deadline that Timeouts give
 * for its byte count.
 */
#include "serial/ComPort.h"

#include "support/OpenPort.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tarnex;
using tarnex::test::PtyPair;
using Clock = std::chrono::steady_clock;

namespace {

long long MsSince(Clock::time_point start)
{
    // Whole milliseconds, truncated; the timing bounds below leave room for that.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

using OpenPort = tarnex::test::PtyPort;

// Lets bytes the far end has written settle in the port's input queue.
void LetLineSettle()
{
    // Used before reads whose timing counts from their start, so that bytes already sent are
    // waiting in the queue when the read begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

} // namespace

TEST(EComPortTest, MessageIsTextPlusSystemErrorWhenThereIsOne)
{
    // A system code is appended as " (win error code: N)"; with -1 the message is the text alone.
    EXPECT_STREQ(EComPort(EComPort::Open, 2).what(), "Unable to open com port (win error code: 2)");
    EXPECT_STREQ(EComPort(EComPort::Read, -1).what(), "ReadFile function failed");
    EXPECT_EQ(EComPort::TextFor(EComPort::ModemLines), "EscapeCommFunction function failed");
    EXPECT_EQ(EComPort::TextFor(EComPort::PortList), "Registry error");
}

// Every code a port can meet keeps its number and its text.
TEST(EComPortTest, EveryCodeKeepsItsNumberAndText)
{
    const struct {
        EComPort::Kind kind;
        int code;
        const char* text;
    } codes[] = {
        {EComPort::Open, 1, "Unable to open com port"},
        {EComPort::Write, 2, "WriteFile function failed"},
        {EComPort::Read, 3, "ReadFile function failed"},
        {EComPort::Purge, 5, "PurgeComm function failed"},
        {EComPort::LineSettings, 7, "SetCommState function failed"},
        {EComPort::Timeouts, 8, "SetCommTimeouts failed"},
        {EComPort::QueueSizes, 9, "SetupComm function failed"},
        {EComPort::Status, 10, "ClearCommError function failed"},
        {EComPort::ModemLines, 12, "EscapeCommFunction function failed"},
        {EComPort::PortList, 23, "Registry error"},
    };
    for (const auto& c : codes) {
        // The numbers are not consecutive, so each kind is checked against its own Code rather
        // than a position in the list.
        EXPECT_EQ(EComPort(c.kind, -1).Code, c.code) << c.text;
        EXPECT_EQ(EComPort::TextFor(c.kind), c.text) << c.code;
    }
}

TEST(ComPortNamesTest, DevicePathMapsComNamesBareNamesAndPaths)
{
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},      {"COM8", "/dev/ttyS7"},   {"COM9", "/dev/COM9"},
        {"ttyUSB0", "/dev/ttyUSB0"}, {"/dev/pts/3", "/dev/pts/3"}, {"", ""},
    };
    // COM1 to COM8 map to /dev/ttyS0 to /dev/ttyS7, but COM9 becomes /dev/COM9. Other bare names
    // get "/dev/" in front, absolute paths pass through, and an empty name stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(TComPort::DevicePath(c.name), c.path) << c.name;
}

TEST(ComPortNamesTest, PortListIsSortedCaseInsensitively)
{
    std::vector<std::string> names{"COM2", "ttyUSB0", "COM10", "COM1", "ttyACM0"};
    // Sorted as plain strings regardless of case, so COM10 comes before COM2 ('1' before '2'), and
    // the COM names come before the tty ones.
    TComPort::SortPortNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM10", "COM2", "ttyACM0", "ttyUSB0"}));
}

TEST(ComPortNamesTest, EveryListedPortIsADeviceSetPortAccepts)
{
    std::vector<std::string> names;
    // EnumComPorts must already give the list sorted, and each name must map through DevicePath to
    // a file that exists.
    TComPort::EnumComPorts(names);
    auto sorted = names;
    TComPort::SortPortNames(sorted);
    EXPECT_EQ(names, sorted);
    for (const auto& n : names)
        EXPECT_EQ(::access(TComPort::DevicePath(n).c_str(), F_OK), 0) << n;
}

TEST(ComPortNamesTest, ALinkInDevToAPseudoTerminalIsListed)
{
    PtyPair pty;
    // The process id makes the link's name unique, so parallel runs do not collide; where /dev
    // cannot take a link, the test is skipped.
    const std::string name = "ttyTARNEXTEST" + std::to_string(::getpid());
    const std::string link = "/dev/" + name;
    if (::symlink(pty.slavePath().c_str(), link.c_str()) != 0)
        GTEST_SKIP() << "cannot create a link in /dev here";
    std::vector<std::string> names;
    TComPort::EnumComPorts(names);
    ::unlink(link.c_str());
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
}

TEST(ComPortOpenTest, FailedOpensRaiseCode1AndLeavePortClosed)
{
    tarnex::test::TempDir dir;
    std::ofstream(dir.file("plain.txt")) << "not a port";
    // An empty name, a device that does not exist, and a regular file: each must raise code 1 with
    // a system code other than -1 and leave the port closed.
    for (const std::string& name : {std::string(), std::string("/dev/no-such-tty"), dir.file("plain.txt").string()}) {
        TComPort port;
        port.SetPort(name);
        try {
            port.Open();
            ADD_FAILURE() << "opened " << name;
        } catch (const EComPort& e) {
            EXPECT_EQ(e.Code, 1) << name;
            EXPECT_NE(e.WinCode, -1) << name;
        }
        EXPECT_FALSE(port.Connected());
    }
}

TEST(ComPortOpenTest, OpenRunsAfterOpenHandlerRaisingDtrThenRtsOnAPty)
{
    PtyPair pty;
    TComPort port;
    std::vector<std::string> calls;
    port.OnAfterOpen = [&](TComPort& p) {
        p.SetDTR(true);
        calls.push_back("DTR");
        p.SetRTS(true);
        calls.push_back("RTS");
    };
    port.SetPort(pty.slavePath());
    port.Open();
    EXPECT_TRUE(port.Connected());
    // The handler runs once per real open, after the device is open, so it can already set DTR and
    // RTS.
    EXPECT_EQ(calls, (std::vector<std::string>{"DTR", "RTS"}));
    port.Open(); // already open: nothing, handler not run again
    EXPECT_EQ(calls.size(), 2u);
    port.Close();
    // A second Close on a closed port must not throw.
    port.Close();
    EXPECT_FALSE(port.Connected());
}

TEST(ComPortOpenTest, SecondOpenOfTheSameDeviceFailsWithCode1)
{
    OpenPort first;
    TComPort second;
    second.SetPort(first.pty.slavePath());
    try {
        second.Open();
        ADD_FAILURE() << "second open succeeded";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Code, 1);
    }
    EXPECT_FALSE(second.Connected());

    // Another process is kept out too (flock holds for root, where TIOCEXCL does not).
    const pid_t child = ::fork();
    // The child exits with 0 if its open succeeded, 1 on code 1 and 2 on any other code. _exit
    // skips atexit handlers and stdio flushing, so the child does not repeat the parent's output.
    if (child == 0) {
        TComPort other;
        other.SetPort(first.pty.slavePath());
        try {
            other.Open();
            ::_exit(0);
        } catch (const EComPort& e) {
            ::_exit(e.Code == 1 ? 1 : 2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);

    // Once the first closes, the device can be opened again.
    first.port.Close();
    // second, refused before, now opens the same device.
    EXPECT_NO_THROW(second.Open());
}

TEST(ComPortOpenTest, SetPortStoresOnClosedPortAndReopensAnOpenOne)
{
    PtyPair a, b;
    TComPort port;
    port.SetPort(a.slavePath());
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.Port(), a.slavePath());
    port.SetPort(a.slavePath()); // same name: nothing, even closed
    EXPECT_FALSE(port.Connected());

    port.Open();
    int opens = 0;
    port.OnAfterOpen = [&](TComPort&) { ++opens; };
    // The same name on an open port does nothing. A different name closes the port and opens the
    // new device, running the handler once.
    port.SetPort(a.slavePath());
    EXPECT_EQ(opens, 0);
    port.SetPort(b.slavePath());
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(opens, 1);
    port.Write("hi", 2);
    EXPECT_EQ(b.receive(2, 2000), "hi");

    // A reopen that fails throws and leaves the port closed, but with the new name stored.
    EXPECT_THROW(port.SetPort("/dev/no-such-tty"), EComPort);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.Port(), "/dev/no-such-tty");
}

TEST(ComPortIoTest, ClosedPortRaisesReadWriteAndPurgeCodes)
{
    TComPort port;
    char buf[4];
    const struct {
        int code;
        std::function<void()> call;
    } cases[] = {
        {3, [&] { port.Read(buf, 4); }},
        {2, [&] { port.Write("x", 1); }},
        {5, [&] { port.ClearBuffer(true, true); }},
        {12, [&] { port.SetDTR(true); }},
    };
    // Each call on a closed port raises its own kind's code: Read 3, Write 2, ClearBuffer 5 and
    // SetDTR 12.
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no exception for code " << c.code;
        } catch (const EComPort& e) {
            EXPECT_EQ(e.Code, c.code);
        }
    }
}

// The read time-out rule: deadline 5 * count + 300 ms from the start of the read; the
// 500 ms interval rule never comes first with these values.
TEST(ComPortReadTimingTest, SilentOrShortReplyReturnsAtTheDeadlineNotEarlier)
{
    OpenPort p;
    const struct {
        int count;
        std::string waiting;
        int expected;
        long long deadlineMs;
    } cases[] = {
        {1, "", 0, 305},
        {23, "", 0, 415},
        {23, "0123456789", 10, 415},
    };
    for (const auto& c : cases) {
        // Purged before each case, so bytes left from the previous case are not read.
        p.port.ClearBuffer(true, true);
        if (!c.waiting.empty()) {
            p.pty.send(c.waiting);
            LetLineSettle();
        }
        char buf[64];
        const auto start = Clock::now();
        const int got = p.port.Read(buf, c.count);
        const auto ms = MsSince(start);
        EXPECT_EQ(got, c.expected) << c.count;
        EXPECT_GE(ms, c.deadlineMs) << c.count;
        // The third case returns its 10 waiting bytes only at the 415 ms deadline, not when the
        // line goes quiet; the upper bound leaves 1.5 s for a loaded machine.
        EXPECT_LT(ms, c.deadlineMs + 1500) << c.count;
        EXPECT_EQ(std::string(buf, static_cast<std::size_t>(got)), c.waiting);
    }
}

TEST(ComPortReadTimingTest, FullReplyReturnsAtOnce)
{
    OpenPort p;
    const std::string reply = "2100514B2E30352E3036A1\r";
    p.pty.send(reply);
    LetLineSettle();
    char buf[32];
    const auto start = Clock::now();
    // All 23 bytes are already waiting, so the read ends on the count without waiting for either
    // time-out.
    EXPECT_EQ(p.port.Read(buf, 23), 23);
    EXPECT_LT(MsSince(start), 400); // well before the 415 ms deadline
    EXPECT_EQ(std::string(buf, 23), reply);
}

TEST(ComPortReadTimingTest, ReadCompletesWhenTheLastCharacterArrives)
{
    OpenPort p;
    p.port.Timeouts.ReadTotalConstant = 5000; // far beyond the arrival, however loaded the machine
    p.port.Timeouts.ReadInterval = 5000;
    // The 150 ms gap between "AB" and "CD\r" is below the 500 ms interval, so the read goes on
    // until the fifth byte.
    std::thread farEnd([&] {
        p.pty.send("AB");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        p.pty.send("CD\r");
    });
    char buf[8];
    const auto start = Clock::now();
    const int got = p.port.Read(buf, 5);
    const auto ms = MsSince(start);
    farEnd.join();
    EXPECT_EQ(got, 5);
    EXPECT_EQ(std::string(buf, 5), "ABCD\r");
    EXPECT_GE(ms, 100);
    EXPECT_LT(ms, 4000); // on the last character, not at the deadline
}

TEST(ComPortReadTimingTest, IntervalLimitEndsAReadOnceABytesHasCome)
{
    OpenPort p;
    p.port.Timeouts.ReadTotalConstant = 10000;
    p.pty.send("X");
    char buf[8];
    const auto start = Clock::now();
    // With a 10 s total, only the interval rule can end this read of 5 after its single byte.
    EXPECT_EQ(p.port.Read(buf, 5), 1);
    const auto ms = MsSince(start);
    EXPECT_GE(ms, 450); // the byte was already waiting, so the 500 ms run from about the start
    EXPECT_LT(ms, 3000);
}

TEST(ComPortIoTest, LateBytesAreDiscardedByClearBuffer)
{
    OpenPort p;
    char buf[32];
    // Nothing has been sent, so this read times out empty; the bytes that arrive after it stay
    // queued until ClearBuffer drops them.
    EXPECT_EQ(p.port.Read(buf, 5), 0); // the reply misses its read
    p.pty.send("LATE1\r");
    LetLineSettle();
    p.port.ClearBuffer(true, true);
    p.pty.send("NEW\r");
    EXPECT_EQ(p.port.Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "NEW\r");
}

TEST(ComPortIoTest, WriteDeliversEveryByte)
{
    OpenPort p;
    const std::string line = "1208010003010203E8\r";
    EXPECT_EQ(p.port.Write(line.data(), static_cast<int>(line.size())), static_cast<int>(line.size()));
    // receive waits up to 2000 ms for the whole line on the far side.
    EXPECT_EQ(p.pty.receive(static_cast<int>(line.size()), 2000), line);
}

TEST(ComPortIoTest, WriteThatCannotFinishByItsDeadlineRaisesCode2)
{
    OpenPort p;
    // With no per-byte multiplier, the write's deadline is 300 ms whatever its size.
    p.port.Timeouts.WriteTotalMultiplier = 0;
    p.port.Timeouts.WriteTotalConstant = 300;
    // Far more than a pseudo-terminal buffers; the far end never reads.
    std::string big(256 * 1024, 'A');
    try {
        p.port.Write(big.data(), static_cast<int>(big.size()));
        ADD_FAILURE() << "the write returned";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Code, 2);
    }
}

TEST(ComPortTimeoutsTest, TotalTimesGrowWithTheCount)
{
    const ComTimeouts t;
    const struct {
        int count;
        long long readMs;
        long long writeMs;
    } cases[] = {
        {0, 300, 200}, {1, 305, 215}, {5, 325, 275}, {23, 415, 545}, {523, 2915, 8045},
    };
    for (const auto& c : cases) {
        // By the table, ReadTotal is 5 × count + 300 and WriteTotal is 15 × count + 200; 523 bytes
        // give 2915 and 8045 ms.
        EXPECT_EQ(t.ReadTotal(c.count).count(), c.readMs) << c.count;
        EXPECT_EQ(t.WriteTotal(c.count).count(), c.writeMs) << c.count;
    }
    const ComTimeouts none{0, 0, 0, 0, 0};
    // With all five values zero, the write deadline stays zero even for 1000 bytes.
    EXPECT_EQ(none.WriteTotal(1000).count(), 0);
}

// The 500 ms between two bytes count from the last byte, not from the start of the read.
TEST(ComPortReadTimingTest, BytesComingEvery150MsForLongerThan500MsAreAllRead)
{
    OpenPort p;
    p.port.Timeouts.ReadTotalConstant = 10000; // the interval rule alone ends this read
    const std::string bytes = "ABCDEFG";
    // Seven bytes 150 ms apart span about a second. No gap reaches 500 ms, so all seven are read;
    // an interval counted from the read's start would stop after about 500 ms.
    std::thread farEnd([&] {
        for (char c : bytes) {
            p.pty.send(std::string(1, c));
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    });
    char buf[16];
    const int got = p.port.Read(buf, 16);
    farEnd.join();
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(got)), bytes);
}

TEST(ComPortIoTest, HangUpDuringAReadRaisesReadErrorQuickly)
{
    OpenPort p;
    p.port.Timeouts.ReadTotalConstant = 10000;
    std::thread farEnd([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Closing the master side mid-read hangs up the line under the pending read.
        p.pty.closeMaster();
    });
    char buf[32];
    const auto start = Clock::now();
    try {
        p.port.Read(buf, 23);
        ADD_FAILURE() << "read survived a hang-up";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Code, 3);
    }
    // The hang-up ends the read with code 3 long before its 10 s total.
    EXPECT_LT(MsSince(start), 3000);
    farEnd.join();

    try {
        // After the hang-up, a write fails too, with the write code 2.
        p.port.Write("21DF\r", 5);
        ADD_FAILURE() << "write survived a hang-up";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Code, 2);
    }
}

TEST(ComPortIoTest, CloseFromAnotherThreadAbandonsAPendingRead)
{
    OpenPort p;
    p.port.Timeouts.ReadTotalConstant = 10000;
    std::atomic<bool> connectedSeen{false};
    std::thread window([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The port is still open when Close is called, so the read is really pending when it is
        // abandoned.
        connectedSeen = p.port.Connected();
        p.port.Close();
    });
    char buf[32];
    const auto start = Clock::now();
    // An abandoned read returns 0 rather than throwing, and returns well before its 10 s total.
    EXPECT_EQ(p.port.Read(buf, 23), 0);
    EXPECT_LT(MsSince(start), 3000);
    window.join();
    EXPECT_TRUE(connectedSeen);
    EXPECT_FALSE(p.port.Connected());
}
