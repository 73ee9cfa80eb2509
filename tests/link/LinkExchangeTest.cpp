// The exchange, its retry rule and every reply failure kind, against tarnex-sim on a pty.
#include "link/Identification.h"
#include "link/LinkCommands.h"
#include "serial/ComPort.h"

#include "support/OpenPort.h"

#include <gtest/gtest.h>

using namespace tarnex;

namespace {

// The three bytes written at 0x108 and 0x208; the emulator's peek shows them as "010203".
const Byte kData[3] = {0x01, 0x02, 0x03};

} // namespace

// Each case arms one emulator fault, runs one command, and checks the failure kind and how many
// times the emulator saw that command. Only a wrong reply length is retried, up to three attempts:
// "short-reply 1" fails once so the second attempt succeeds, and "no-reply 2" fails twice before
// the third works. Checksum, echo and status failures end after a single attempt.
TEST(LinkExchangeTest, RetriesOnlyOnAWrongLength)
{
    const struct {
        const char* fault;
        const char* command;
        ReplyFailure failure;
        int attempts;
    } cases[] = {
        {nullptr, "identify", ReplyFailure::None, 1},
        {"short-reply", "identify", ReplyFailure::NoReply, 3},
        {"short-reply 1", "identify", ReplyFailure::None, 2},
        {"no-reply 2", "identify", ReplyFailure::None, 3},
        {"no-reply", "identify", ReplyFailure::NoReply, 3},
        {"bad-checksum", "identify", ReplyFailure::BadChecksum, 1},
        {"lowercase-hex", "identify", ReplyFailure::BadChecksum, 1},
        // Stray characters ahead: the right count arrives, so no retry, but no final CR.
        {"garbage-before-reply", "identify", ReplyFailure::NoReply, 1},
        {"wrong-echo", "write", ReplyFailure::BadEcho, 1},
        {"write-status=7", "write", ReplyFailure::DeviceError, 1},
        {"wrong-echo", "read", ReplyFailure::BadEcho, 1},
    };
    test::SimPort line;
    for (const auto& c : cases) {
        // Clearing the fault and the counters first keeps each case's attempt count separate from
        // the others.
        line.sim.control("fault none");
        line.sim.control("reset-stats");
        if (c.fault) {
            // An emulator reply starting with "ok" shows that it knew the fault name.
            ASSERT_EQ(line.sim.control(std::string("fault ") + c.fault).substr(0, 2), "ok") << c.fault;
        }
        const std::string command = c.command;
        const LinkRequest request = command == "identify" ? MakeIdentify()
                                    : command == "write"  ? MakeWriteMemory(0x108, kData, 3)
                                                          : MakeReadMemory(0x108, 3);
        LinkReply reply;
        const ReplyCheck check = Transact(line.port, request, reply);
        const std::string what = std::string(c.fault ? c.fault : "no fault") + " on " + command;
        // Compared as names so that a mismatch prints readable failure kinds.
        EXPECT_EQ(ReplyFailureName(check.failure), std::string(ReplyFailureName(c.failure))) << what;
        EXPECT_EQ(line.sim.count(command), c.attempts) << what;
        // A device error carries the status byte the emulator sent, here 7 from "write-status=7".
        if (c.failure == ReplyFailure::DeviceError) {
            EXPECT_EQ(check.status, 7);
        }
    }
}

TEST(LinkExchangeTest, RefusedWriteStoresNothingAndAcceptedWriteReadsBack)
{
    test::SimPort line;
    LinkReply reply;
    // Refuses the next write once, with status 5.
    line.sim.control("fault write-status=5 1");
    EXPECT_EQ(Transact(line.port, MakeWriteMemory(0x208, kData, 3), reply).status, 5);
    const std::string before = line.sim.peek(0x208, 3);
    EXPECT_NE(before, "010203");

    ASSERT_TRUE(Transact(line.port, MakeWriteMemory(0x208, kData, 3), reply).ok());
    EXPECT_EQ(line.sim.peek(0x208, 3), "010203");
    // Reads 4 bytes from 0x207. The reply frame starts with 5 header bytes (command, three address
    // bytes, count), so frame[5] is 0x207, frame[6] is 0x208 holding 0x01, and frame[8] is 0x20A
    // holding 0x03.
    ASSERT_TRUE(Transact(line.port, MakeReadMemory(0x207, 4), reply).ok());
    EXPECT_EQ(reply.frame[6], 0x01);
    EXPECT_EQ(reply.frame[8], 0x03);

    // Data altered on the way back keep a valid checksum: only a compare can catch it.
    line.sim.control("fault corrupt-read=0x209-0x209 1");
    // The emulator changes 0x209 once and checksums the changed data, so Transact reports success;
    // only frame[6], the byte at 0x209, shows the change.
    ASSERT_TRUE(Transact(line.port, MakeReadMemory(0x208, 3), reply).ok());
    EXPECT_NE(reply.frame[6], 0x02);
}

TEST(LinkExchangeTest, ImeiExchangeAndEndProgramming)
{
    test::SimPort line({"--fast", "--imei", "35209900176148100000"});
    LinkReply reply;
    ASSERT_TRUE(Transact(line.port, MakeImeiRequest(), reply).ok());
    // The IMEI reply is plain text, not a hex frame; its first 20 characters are the digits the
    // emulator was started with.
    EXPECT_EQ(std::string(reply.line.data(), 20), "35209900176148100000");

    line.sim.control("fault short-reply imei");
    EXPECT_EQ(Transact(line.port, MakeImeiRequest(), reply).failure, ReplyFailure::NoReply);

    // The end command has a reply length of 0, so success only means it went out; waitForCount
    // confirms that the emulator received it.
    EXPECT_TRUE(Transact(line.port, MakeEndProgramming(), reply).ok());
    EXPECT_TRUE(line.sim.waitForCount("end", 1));
}

TEST(IdentifyControllerTest, OutcomesAndTheirTexts)
{
    test::SimPort line({"--fast", "--network", "5"});
    Identification id = IdentifyController(line.port, "COM2");
    EXPECT_TRUE(id.supported());
    EXPECT_EQ(id.version, "QK.05.06");
    EXPECT_EQ(id.networkState, 5);
    EXPECT_EQ(NetworkStateText(id.networkState), "Отсутствует SIM карта");
    EXPECT_EQ(NetworkStateText(9), "Неизвестное состояние");
    EXPECT_TRUE(id.message.empty());

    line.sim.control("set version QK.05.05");
    id = IdentifyController(line.port, "COM2");
    EXPECT_EQ(id.outcome, IdentifyOutcome::Unsupported);
    EXPECT_EQ(id.version, "QK.05.05");
    EXPECT_EQ(id.message, "Контроллер версии QK.05.05 не поддерживается");

    line.sim.control("set version QK");  // shorter text ends at the first zero byte
    EXPECT_EQ(IdentifyController(line.port, "COM2").version, "QK");

    line.sim.control("fault wrong-echo 1"); // byte 0 not 0x21
    id = IdentifyController(line.port, "COM2");
    EXPECT_EQ(id.outcome, IdentifyOutcome::NotFound);
    EXPECT_EQ(id.message, "Контроллер не найден на COM2");
}

TEST(IdentifyControllerTest, SilentLineIsNotFoundAfterThreeAttempts)
{
    tarnex::test::PtyPort line;
    const Identification id = IdentifyController(line.port, "ttyUSB0");
    EXPECT_EQ(id.outcome, IdentifyOutcome::NotFound);
    EXPECT_EQ(id.message, "Контроллер не найден на ttyUSB0");
    EXPECT_EQ(id.networkState, -1);
    // Nothing answers on the bare pty, so the identify line is sent three times before giving up,
    // and networkState stays at -1.
    EXPECT_EQ(line.pty.receive(100, 500), "21DF\r21DF\r21DF\r");
}

TEST(LinkExchangeTest, HangUpOnTheLineRaisesEComPort)
{
    test::SimPort line({"--fast", "--fault", "hangup-after=1"});
    LinkReply reply;
    EXPECT_TRUE(Transact(line.port, MakeIdentify(), reply).ok());
    try {
        // After the hang-up, the exchange throws EComPort instead of returning a failure kind;
        // either code 2 or code 3 is accepted.
        Transact(line.port, MakeIdentify(), reply);
        ADD_FAILURE() << "the exchange survived a hang-up";
    } catch (const EComPort& e) {
        EXPECT_TRUE(e.Code == 2 || e.Code == 3) << e.what();
    }
}
