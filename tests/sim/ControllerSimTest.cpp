// The emulator itself: its monitor commands, memory files, pacing, faults by name, and
// the control channel. Run in-process on a pty (ControllerSim on a thread) or as
// tarnex-sim through SimProcess.
#include "sim/ControllerSim.h"

#include "image/ConfigFile.h"
#include "link/LinkCommands.h"
#include "serial/ComPort.h"
#include "support/RunProcess.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tarnex;
using namespace tarnex::sim;

namespace {

// Quiet is always set; fast is passed through, and only the pacing test turns it off.
SimSettings Quiet(bool fast)
{
    SimSettings settings;
    settings.fast = fast;
    settings.quiet = true;
    return settings;
}

// The emulator served on its own thread, with the program's port open on it.
struct InProcessSim {
    // Members are built in declared order, sim first, so OpenPty can run in the constructor body.
    ControllerSim sim;
    std::thread thread;
    TComPort port;
    explicit InProcessSim(SimSettings settings = Quiet(true)) : sim(std::move(settings))
    {
        // The pty exists before the serving thread starts and before the port opens it.
        port.SetPort(sim.OpenPty());
        thread = std::thread([this] { sim.Run(); });
        port.Open();
    }
    // The thread must be joined here: a std::thread destroyed while joinable terminates the
    // program.
    ~InProcessSim()
    {
        port.Close();
        sim.Stop();
        thread.join();
    }
    ReplyCheck Send(const LinkRequest& request, LinkReply& reply) { return Transact(port, request, reply); }
};

} // namespace

TEST(ControllerSimTest, MonitorCommandsAnswerFromTheEmulatorsState)
{
    InProcessSim s;
    LinkReply reply;

    // Clock fields go in as text and come back as the five bytes after the command code: 09 03 05
    // 07 04 reads back as 9, 3, 5, 7, 4.
    EXPECT_EQ(s.sim.Control("set clock 09 03 05 07 04"), "ok");
    ASSERT_TRUE(s.Send(MakeReadClock(), reply).ok());
    EXPECT_EQ(reply.frame[0], 0x31); // ReadClock answers with SetClock's code
    EXPECT_EQ(std::vector<int>(reply.frame.begin() + 1, reply.frame.begin() + 6), (std::vector<int>{9, 3, 5, 7, 4}));

    ASSERT_TRUE(s.Send(MakeSetClock(24, 12, 31, 23, 59), reply).ok());
    EXPECT_EQ(reply.frame[1], 24);
    EXPECT_EQ(reply.frame[5], 59);

    EXPECT_EQ(s.sim.Control("set input 3 120"), "ok input 3 120");
    ASSERT_TRUE(s.Send(MakeReadInput(2), reply).ok()); // input 3 is number 2 on the wire
    EXPECT_EQ(reply.frame[1], 2);
    EXPECT_EQ(reply.frame[2], 120);

    // frame[1] flags a key at the reader; once one is set it reads 1 and the eight key bytes
    // follow in frame[2] to frame[9], 0x2F first and 0x61 last.
    ASSERT_TRUE(s.Send(MakeReadTouchKey(), reply).ok());
    EXPECT_EQ(reply.frame[1], 0); // no key at the reader
    EXPECT_EQ(s.sim.Control("key 2F93A0C47E5B8D61"), "ok key 2F93A0C47E5B8D61");
    ASSERT_TRUE(s.Send(MakeReadTouchKey(), reply).ok());
    EXPECT_EQ(reply.frame[1], 1);
    EXPECT_EQ(reply.frame[2], 0x2F);
    EXPECT_EQ(reply.frame[9], 0x61);

    const Byte pin[4] = {0x12, 0x34, 0xFF, 0xFF};
    // Address 0x79 is 121, so the four bytes fill MainEeprom[121] to [124]; frame[3] echoes the
    // count.
    ASSERT_TRUE(s.Send(MakeWriteEepromBytes(0x79, pin, 4), reply).ok());
    EXPECT_EQ(reply.frame[3], 4);
    const ConfigurationImage image = s.sim.Image();
    EXPECT_EQ(image.MainEeprom[121], 0x12);
    EXPECT_EQ(image.MainEeprom[124], 0xFF);

    ASSERT_TRUE(s.Send(MakeRegisterNetwork(), reply).ok());
    ASSERT_TRUE(s.Send(MakeIdentify(), reply).ok());
    EXPECT_EQ(reply.frame[1], 3); // registering until the emulator's registration time passes

    // Counts are per command kind: one Identify and two ReadTouchKey requests were sent above.
    EXPECT_EQ(s.sim.Count(SimCommand::Identify), 1);
    EXPECT_EQ(s.sim.Count(SimCommand::ReadTouchKey), 2);
}

TEST(ControllerSimTest, UnreadableAndUnknownFramesAreCountedAndNotAnswered)
{
    InProcessSim s;
    // Three CR-terminated frames in 13 bytes; the counts below expect two unreadable and one
    // unknown, none answered.
    s.port.Write("ZZ\r2100\r44BC\r", 13);
    char buf[8];
    EXPECT_EQ(s.port.Read(buf, 1), 0); // nothing is answered
    // The emulator counts on its own thread, so the test polls up to 100 times 20 ms until the
    // unknown frame is counted.
    for (int i = 0; i < 100 && s.sim.Count(SimCommand::Unknown) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(s.sim.Count(SimCommand::BadFrame), 2);
    EXPECT_EQ(s.sim.Count(SimCommand::Unknown), 1);

    // A write beyond the memory is refused with status 2 rather than stored.
    const Byte data[2] = {1, 2};
    LinkReply reply;
    // Starting at the last address, two bytes run one past the end of memory.
    const ReplyCheck check = s.Send(MakeWriteMemory(kMemorySize - 1, data, 2), reply);
    EXPECT_EQ(check.failure, ReplyFailure::DeviceError);
    EXPECT_EQ(check.status, 2);
}

TEST(ControllerSimTest, PacedLineTakesTheLineTimeOfBothLines)
{
    InProcessSim s(Quiet(false));
    LinkReply reply;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(s.Send(MakeIdentify(), reply).ok());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // 5 + 23 characters of 10 bits at 4800 baud: 58.3 ms.
    EXPECT_GE(ms.count(), 58);
    // The upper bound only catches a hang, without depending on exact timing.
    EXPECT_LT(ms.count(), 2000);
}

TEST(ControllerSimTest, FaultSpecsParseOrExplain)
{
    // On success DescribeFault must give the expected text back: hex bounds return in decimal,
    // 0x108-0x10A as 264-266, and colons as spaces.
    const struct {
        const char* text;
        bool ok;
        const char* described;
    } cases[] = {
        {"no-reply", true, "no-reply"},
        {"bad-checksum 1", true, "bad-checksum 1"},
        {"write-status=7:2:write", true, "write-status=7 2 write"},
        {"corrupt-read=0x108-0x10A", true, "corrupt-read=264-266"},
        {"hangup-after=10", true, "hangup-after=10"},
        {"delay=500 1 identify", true, "delay=500 1 identify"},
        {"write-status", false, ""},
        {"write-status=256", false, ""},
        {"no-reply=3", false, ""},
        {"corrupt-read=10-5", false, ""},
        {"bad-checksum 0", false, ""},
        {"bad-checksum sometimes", false, ""},
        {"melt", false, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto fault = ParseFault(c.text, error);
        EXPECT_EQ(fault.has_value(), c.ok) << c.text;
        if (fault) {
            EXPECT_EQ(DescribeFault(*fault), c.described);
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(ControllerSimTest, ControlCommandsRefuseBadValues)
{
    // No thread or port is needed: Control works on the state directly, and each bad line must
    // give a reply starting with "error".
    ControllerSim sim(Quiet(true));
    for (const char* line : {"set input 9 1", "set input 1 256", "set network -1", "set version TOOLONGTEXT",
                             "key 12", "fault melt", "peek 1848", "poke 1847 0102", "frobnicate"})
        EXPECT_EQ(sim.Control(line).rfind("error", 0), 0u) << line;
    // Poke takes an address and hex bytes and reports the count; a two-byte peek at 264 reads them
    // back as A1B2.
    EXPECT_EQ(sim.Control("poke 264 A1B2"), "ok poked 2");
    EXPECT_EQ(sim.Control("peek 264 2"), "ok A1B2");
    // 258 is stored low byte first in the flash save area, 2 then 1, and byte 10 holds CheckByte
    // over bytes 0 to 9.
    EXPECT_EQ(sim.Control("set runtime 258"), "ok runtime 258");
    const ConfigurationImage image = sim.Image();
    EXPECT_EQ(image.FlashSaveArea[0], 2);
    EXPECT_EQ(image.FlashSaveArea[1], 1);
    EXPECT_EQ(image.FlashSaveArea[10], CheckByte(std::span<const Byte>(image.FlashSaveArea.data(), 10)));
}

TEST(SimProcessTest, MemoryComesFromLoadAndGoesToSaveOnExit)
{
    tarnex::test::TempDir dir;
    // The image is saved, loaded by tarnex-sim at start, changed over the control channel, and
    // written back by --save when the process stops.
    ConfigurationImage image;
    ApplyDefaults(image);
    image.TouchKeyEeprom[815] = 0x5A;
    image.MainEeprom[0] = 0x42;
    const std::string in = dir.file("in.cnt").string();
    const std::string out = dir.file("out.cnt").string();
    ASSERT_EQ(SaveConfigFile(image, in).status, 0);

    tarnex::test::SimProcess sim({"--fast", "--load", in, "--save", out});
    // Memory addresses follow the image: MainEeprom[0] at 264, TouchKeyEeprom at 1032, and
    // ExtEeprom[0] at 520, which the poke then changes.
    EXPECT_EQ(sim.peek(1032 + 815, 1), "5A");
    EXPECT_EQ(sim.peek(264, 1), "42");
    EXPECT_EQ(sim.control("poke 520 77"), "ok poked 1");
    EXPECT_EQ(sim.control("save " + dir.file("now.cnt").string()).substr(0, 8), "ok saved");
    EXPECT_EQ(sim.stop(), 0);

    ConfigurationImage saved;
    ASSERT_EQ(LoadConfigFile(saved, out), kConfigLoaded);
    // The saved file must equal the loaded image except for the byte poked at 520.
    image.ExtEeprom[0] = 0x77;
    EXPECT_EQ(saved, image);
    ConfigurationImage now;
    EXPECT_EQ(LoadConfigFile(now, dir.file("now.cnt").string()), kConfigLoaded);
}

TEST(SimProcessTest, BadArgumentsAndUnreadableFilesStopTheStart)
{
    // Each bad start surfaces as a runtime_error from SimProcess's constructor: an unknown fault,
    // a missing load file, an unknown option.
    EXPECT_THROW(tarnex::test::SimProcess({"--fault", "melt"}), std::runtime_error);
    EXPECT_THROW(tarnex::test::SimProcess({"--load", "/no/such/file.cnt"}), std::runtime_error);
    EXPECT_THROW(tarnex::test::SimProcess({"--bogus"}), std::runtime_error);
}

TEST(SimProcessTest, HelpListsFaultsAndControlCommands)
{
    const tarnex::test::ProcessRun help = tarnex::test::RunProcess(TARNEX_SIM_PATH, {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    const std::string& text = help.out;
    for (const char* word : {"--fast", "--link", "hangup-after=N", "corrupt-read=A-B", "set version", "stats"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST(SimProcessTest, LinkNamesTheDevice)
{
    tarnex::test::TempDir dir;
    const std::string link = dir.file("ttyTARNEX").string();
    // --link makes the given path lead to the emulator's device, and the port opens through it
    // like any serial path.
    tarnex::test::SimProcess sim({"--fast", "--link", link});
    TComPort port;
    port.SetPort(link);
    port.Open();
    LinkReply reply;
    EXPECT_TRUE(Transact(port, MakeIdentify(), reply).ok());
}
