// The four transfers against tarnex-sim on a real pseudo-terminal (unpaced): one table
// of scenarios, each with the controller's state or fault, the result label, and what
// must (not) have happened on the line, in the image and in the controller's memory.
#include "link/TransferEngine.h"

#include "image/ConfigFile.h"
#include "image/OperatorText.h"
#include "link/LinkFrameCodec.h"
#include "serial/ComPort.h"
#include "support/ForwardingLine.h"

#include "support/OpenPort.h"
#include "support/SimMemory.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include <functional>
#include <string>
#include <vector>

namespace tarnex {
namespace {

using test::AreaHex;
using test::SimAreaHex;
using test::SimPort;
using test::SimProcess;

// One observer call as recorded. Only the fields that belong to `kind` are filled: text for Label
// and Version, colour for Label, position and maximum for Progress. The rest keep their defaults.
struct Event {
    enum Kind { Label, Progress, Version } kind;
    std::string text;
    LabelColour colour = LabelColour::Unchanged;
    int position = 0;
    int maximum = 0;
};

// Keeps every observer call in the order it arrived, so checks can look at sequences, the final
// label and individual progress runs, not just the end state.
class RecordingObserver : public TransferObserver {
public:
    void ShowLabel(const std::string& text, LabelColour colour) override
    {
        // Aggregate initialisation leaves position and maximum at 0 for a label.
        events.push_back({Event::Label, text, colour});
    }
    void ShowProgress(int position, int maximum) override
    {
        events.push_back({Event::Progress, {}, LabelColour::Unchanged, position, maximum});
    }
    // A version event keeps colour Unchanged and both numbers at 0.
    void ShowVersion(const std::string& text) override { events.push_back({Event::Version, text}); }

    std::vector<std::string> labels() const { return textsOf(Event::Label); }
    std::vector<std::string> versions() const { return textsOf(Event::Version); }
    // Scans from the end, so the result is the label the user is left looking at.
    const Event& lastLabel() const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == Event::Label)
                return *it;
        // A static sentinel is returned when no label was ever shown, so a comparison fails with
        // readable text instead of touching an empty vector.
        static const Event none{Event::Label, "(no label)"};
        return none;
    }
    // Texts of one kind, in the order they were reported.
    std::vector<std::string> textsOf(Event::Kind kind) const
    {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == kind)
                out.push_back(e.text);
        return out;
    }
    // Progress positions reported while the bar's maximum was `maximum`.
    std::vector<int> positionsAt(int maximum, int nth = 0) const
    {
        // A new run starts at every position 0 with the matching maximum, or at the first matching
        // event if that one is not 0. For example, positions 0,13,26,0,13 at maximum 816 give runs
        // {0,13,26} and {0,13}, and nth = 1 yields {0,13}.
        std::vector<std::vector<int>> runs;
        for (const auto& e : events) {
            if (e.kind != Event::Progress || e.maximum != maximum)
                continue;
            if (e.position == 0 || runs.empty())
                runs.emplace_back();
            runs.back().push_back(e.position);
        }
        // An nth past the last run yields an empty vector rather than an error.
        return nth < static_cast<int>(runs.size()) ? runs[static_cast<std::size_t>(nth)] : std::vector<int>{};
    }

    std::vector<Event> events;
};

// The port as the engine sees it, recording every request line and every purge, and
// running a hook before a request goes out (to change the controller mid-transfer).
class RecordingLine : public ForwardingLine {
public:
    using ForwardingLine::ForwardingLine;
    // The request is copied as raw bytes. The hook runs before the request is recorded and
    // forwarded, so it can change the emulator's state before the controller sees that request.
    int Write(const void* buffer, int count) override
    {
        const std::string request(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
        if (beforeWrite)
            beforeWrite(request);
        writes.push_back(request);
        return ForwardingLine::Write(buffer, count);
    }
    void ClearBuffer(bool input, bool output) override
    {
        // Every call counts, whichever directions are purged.
        ++purges;
        ForwardingLine::ClearBuffer(input, output);
    }

    std::function<void(const std::string&)> beforeWrite;
    std::vector<std::string> writes;
    int purges = 0;
};

// Decoded request frames of one command byte, each as (address, count).
struct Chunk {
    std::uint32_t address;
    int count;
};
// Requests that do not decode to `command` are dropped, so one write list can be split by command
// byte.
std::vector<Chunk> ChunksOf(const std::vector<std::string>& writes, Byte command)
{
    std::vector<Chunk> out;
    for (const auto& w : writes) {
        Byte frame[32] = {};
        // Short lines such as "21DF\r" (identify) or "IMEI\r" are not memory frames and are
        // skipped. The upper bound keeps the decoded bytes inside the 32-byte frame, at two text
        // characters per byte.
        if (w.size() < 13 || w.size() > 2 * sizeof frame)
            continue;
        LinkFrameCodec::DecodeFrame(w.data(), static_cast<int>(w.size()), frame);
        // The address is 24-bit little-endian in bytes 1 to 3, and the count is byte 4. For
        // example, "02080300…" gives command 0x02 and address 0x08 + 0x03·256 = 776.
        if (frame[0] == command)
            out.push_back({static_cast<std::uint32_t>(frame[1] | (frame[2] << 8) | (frame[3] << 16)), frame[4]});
    }
    return out;
}

// An image that differs from the emulator's defaults in every block, with a run-time
// word and a stale check byte in its FlashSaveArea.
ConfigurationImage DistinctImage()
{
    // Every 7th byte from offset 20 gets i·3 plus the block number, truncated to a byte. For
    // example, offset 20 in block 1 becomes 61.
    ConfigurationImage image;
    ApplyDefaults(image);
    for (const auto& block : kTransferBlocks) {
        auto area = image.area(block.id);
        for (std::size_t i = 20; i < area.size(); i += 7)
            area[i] = static_cast<Byte>(i * 3 + block.transferBlock);
    }
    // Bytes 0 and 1 hold 0x1234 little-endian, the value the compare scenario gives the emulator
    // as "runtime 4660". Byte 10 is the byte that scenario pokes.
    image.FlashSaveArea[0] = 0x34;
    image.FlashSaveArea[1] = 0x12;
    image.FlashSaveArea[10] = 0x99;
    return image;
}

// The references point at locals of the test body, so an Outcome is only valid while that body
// runs.
struct Outcome {
    SimProcess& sim;
    RecordingLine& line;
    ConfigurationImage& image;
    const ConfigurationImage& before; // the image as it was handed to the engine
    RecordingObserver& observer;
    TransferEngine& engine;
    bool succeeded;
};

// Read from the requests the engine itself wrote, so it holds the moment the engine
// returns (the emulator may count a request later than that).
bool SentEndProgramming(const Outcome& r)
{
    // Compares against the exact encoded line of the end-programming request, byte for byte.
    const LinkRequest end = MakeEndProgramming();
    const std::string line(end.line.data(), static_cast<std::size_t>(end.length));
    return std::find(r.line.writes.begin(), r.line.writes.end(), line) != r.line.writes.end();
}

// Both arrange and check may be nullptr, and the test skips them.
struct Scenario {
    const char* name;
    TransferMode mode;
    // Before the run: the emulator's state and faults, the line's hooks.
    std::function<void(SimProcess&, RecordingLine&, ConfigurationImage&)> arrange;
    bool succeeds;
    // The marker "(port)" is replaced in the test body by the not-found prefix plus the emulator's
    // device path.
    std::string result; // the last label
    LabelColour colour;
    std::function<void(Outcome&)> check;
};

// GoogleTest calls this to print a parameter in failure messages, so a scenario shows as its name.
void PrintTo(const Scenario& scenario, std::ostream* out)
{
    *out << scenario.name;
}

// The full label appends the device path, which is only known once the emulator runs.
const std::string kNotFoundPrefix = "Контроллер не найден на ";

// The static directory lives for the whole test program, and each call overwrites the same file.
// The reply must start with "ok". A failed ASSERT returns from LoadSim only, not from the test.
void LoadSim(SimProcess& sim, const ConfigurationImage& image)
{
    static test::TempDir dir;
    const auto path = dir.file("controller.cnt").string();
    ASSERT_EQ(SaveConfigFile(image, path).status, 0);
    ASSERT_EQ(sim.control("load " + path).rfind("ok", 0), 0u);
}

const std::vector<Scenario>& Scenarios()
{
    // Built once and shared by every instantiated test.
    static const std::vector<Scenario> scenarios{
        {"SilentController", tmProgram,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage&) { sim.control("fault no-reply"); },
         false, "(port)", LabelColour::Red,
         [](Outcome& r) {
             // Three identify attempts reach the emulator, and nothing else is sent.
             EXPECT_EQ(r.sim.count("identify"), 3); // three attempts, then give up
             EXPECT_EQ(r.line.writes.size(), 3u);
             // The version is cleared to a blank at the start and never filled in.
             EXPECT_EQ(r.observer.versions(), (std::vector<std::string>{" "}));
             // Fails if the image is touched at all, including normalisation.
             EXPECT_EQ(r.image, r.before); // not even normalised
         }},
        {"UnsupportedVersion", tmProgram,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage&) { sim.control("set version QK.05.05"); },
         false, "Контроллер версии QK.05.05 не поддерживается", LabelColour::Red,
         [](Outcome& r) {
             EXPECT_EQ(r.observer.versions(), (std::vector<std::string>{" ", "QK.05.05"}));
             // Only the identify request went out; no memory access follows a refused version.
             EXPECT_EQ(r.line.writes, (std::vector<std::string>{"21DF\r"}));
             EXPECT_EQ(r.image, r.before);
         }},
        {"UnsupportedVersionAlsoRefusesImei", tmReadImei,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage&) { sim.control("set version QK.05.07"); },
         false, "Контроллер версии QK.05.07 не поддерживается", LabelColour::Red,
         [](Outcome& r) { EXPECT_EQ(r.sim.count("imei"), 0); }},
        {"ProgramSuccess", tmProgram, nullptr, true, "Программирование завершено успешно", LabelColour::Blue,
         [](Outcome& r) {
             // The engine normalises the caller's image as well as what it sends.
             ConfigurationImage expected = r.before;
             NormaliseFlashSaveArea(expected.FlashSaveArea);
             EXPECT_EQ(r.image, expected); // normalised in the image too
             for (const auto& block : kTransferBlocks)
                 EXPECT_EQ(SimAreaHex(r.sim, block.id), AreaHex(expected, block.id)) << block.transferBlock;
             EXPECT_TRUE(SentEndProgramming(r));
             // Waiting first and then requiring exactly one end shows it was not sent twice.
             EXPECT_TRUE(r.sim.waitForCount("end", 1));
             EXPECT_EQ(r.sim.count("end"), 1);
             // End programming is the very last request.
             EXPECT_EQ(r.line.writes.back(), "36CA\r");

             // 0x12 frames are memory writes and 0x02 frames are memory reads.
             const auto writes = ChunksOf(r.line.writes, 0x12);
             const auto reads = ChunksOf(r.line.writes, 0x02);
             ASSERT_EQ(writes.size(), 143u);
             EXPECT_EQ(reads.size(), 12u);
             std::vector<int> lastCounts;
             for (std::size_t i = 0; i < writes.size(); ++i) {
                 // A chunk ends its block when the next chunk's address does not follow on by 13,
                 // or when it is the last chunk. So each block is sent as full 13-byte chunks plus
                 // one shorter remainder.
                 const bool lastOfBlock = i + 1 == writes.size() || writes[i + 1].address != writes[i].address + 13;
                 if (lastOfBlock)
                     lastCounts.push_back(writes[i].count);
                 else
                     EXPECT_EQ(writes[i].count, 13) << i;
             }
             EXPECT_EQ(lastCounts, (std::vector<int>{9, 9, 9, 9, 10}));
             // The count is one byte, so the first read-back is split into 255 bytes and then 1
             // byte at address 255.
             EXPECT_EQ(reads[0].count, 255);
             EXPECT_EQ(reads[1].count, 1);
             EXPECT_EQ(reads[1].address, 255u);

             // Block 5 moves the bar to 816 in steps of 13, the last one 10.
             const auto block5 = r.observer.positionsAt(816, 0);
             // 64 positions are the initial 0 plus 63 chunks: 62·13 = 806, then 806 + 10 = 816.
             ASSERT_EQ(block5.size(), 64u);
             EXPECT_EQ(block5[1], 13);
             EXPECT_EQ(block5[62], 806);
             EXPECT_EQ(block5[63], 816);

             const auto labels = r.observer.labels();
             // Twelve labels: identify, a program and a read-back label for each of the five
             // blocks, then the result. This puts block 5's labels at indexes 9 and 10.
             ASSERT_EQ(labels.size(), 12u);
             EXPECT_EQ(labels[0], "Идентификация...");
             EXPECT_EQ(labels[1], "Программирование [1-й блок] ...");
             EXPECT_EQ(labels[2], "Чтение конфигурации [1-й блок] ...");
             EXPECT_EQ(labels[9], "Программирование [5-й блок] ...");
             EXPECT_EQ(labels[10], "Чтение конфигурации [5-й блок] ...");
             EXPECT_EQ(r.observer.versions(), (std::vector<std::string>{" ", "QK.05.06"}));
         }},
        {"ReadBackMismatchInBlock3", tmProgram,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage&) { sim.control("fault corrupt-read=600"); },
         false, "Ошибка в конфигурации контроллера", LabelColour::Red,
         [](Outcome& r) {
             // Address 776 is where block 4 starts, so no write at or past it means programming
             // stopped inside block 3.
             for (const auto& c : ChunksOf(r.line.writes, 0x12))
                 EXPECT_LT(c.address, 776u); // blocks 4 and 5 untouched
             EXPECT_FALSE(SentEndProgramming(r));
             EXPECT_EQ(r.observer.labels().back(), "Ошибка в конфигурации контроллера");
             // Index 6 comes after identify and three pairs of labels, which is block 3's
             // read-back.
             EXPECT_EQ(r.observer.labels()[6], "Чтение конфигурации [3-й блок] ...");
         }},
        {"WriteStatus7", tmProgram,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage&) { sim.control("fault write-status=7 1 write"); },
         false, "Ошибка передачи данных, код ошибки 7", LabelColour::Red,
         [](Outcome& r) {
             // Only one write reaches the emulator, so a status error is not retried, unlike a
             // missing reply.
             EXPECT_EQ(r.sim.count("write"), 1);
             EXPECT_FALSE(SentEndProgramming(r));
         }},
        {"WriteWithoutReply", tmProgram,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage&) { sim.control("fault no-reply write"); },
         false, "Ошибка передачи данных", LabelColour::Red,
         [](Outcome& r) { EXPECT_EQ(r.sim.count("write"), 3); }},
        {"ReadFailingInBlock4", tmRead,
         [](SimProcess& sim, RecordingLine& line, ConfigurationImage&) {
             // The first ReadMemory of block 4 (address 776 = 08 03 00) comes back damaged.
             line.beforeWrite = [&sim](const std::string& request) {
                 // The hook arms the checksum fault only when the read at 776 (command 02, address
                 // bytes 08 03 00) is about to go out, so the reads before it come back intact.
                 if (request.rfind("02080300", 0) == 0)
                     sim.control("fault bad-checksum read");
             };
         },
         false, "Ошибка передачи данных", LabelColour::Red,
         [](Outcome& r) {
             // Areas already read before the failure are kept in the image, while the others keep
             // their previous contents.
             for (AreaId id : {AreaId::FlashSave, AreaId::Main, AreaId::Ext})
                 EXPECT_EQ(AreaHex(r.image, id), SimAreaHex(r.sim, id));
             for (AreaId id : {AreaId::Modem, AreaId::TouchKey})
                 EXPECT_EQ(AreaHex(r.image, id), AreaHex(r.before, id));
             // In read mode there is one label per block after identify, so index 4 is block 4.
             EXPECT_EQ(r.observer.labels()[4], "Чтение [4-й блок] ...");
         }},
        {"ReadSuccess", tmRead, nullptr, true, "Конфигурация считана", LabelColour::Blue,
         [](Outcome& r) {
             for (const auto& block : kTransferBlocks)
                 EXPECT_EQ(AreaHex(r.image, block.id), SimAreaHex(r.sim, block.id));
             // Same twelve reads as a programming read-back, and no write goes out.
             EXPECT_EQ(ChunksOf(r.line.writes, 0x02).size(), 12u);
             EXPECT_EQ(ChunksOf(r.line.writes, 0x12).size(), 0u);
         }},
        {"CompareEqualDespiteRunTimeWord", tmCompare,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage& image) {
             // The emulator gets the normalised image, and then its run-time word and check byte
             // are altered. Compare still succeeds only if those bytes are left out of the
             // comparison.
             ConfigurationImage controller = image;
             NormaliseFlashSaveArea(controller.FlashSaveArea);
             LoadSim(sim, controller);
             sim.control("set runtime 4660");
             sim.control("poke 10 5A"); // and a check byte of its own
         },
         true, "Конфигурация контроллера соответствует текущей", LabelColour::Blue,
         [](Outcome& r) {
             // Compare also leaves the caller's image normalised.
             ConfigurationImage expected = r.before;
             NormaliseFlashSaveArea(expected.FlashSaveArea);
             EXPECT_EQ(r.image, expected);
             EXPECT_EQ(ChunksOf(r.line.writes, 0x12).size(), 0u);
             // After identify, compare goes straight to reading; no program label appears.
             EXPECT_EQ(r.observer.labels()[1], "Чтение конфигурации [1-й блок] ...");
         }},
        {"CompareDifferent", tmCompare,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage& image) {
             ConfigurationImage controller = image;
             NormaliseFlashSaveArea(controller.FlashSaveArea);
             // One bit at MainEeprom offset 200 is flipped, so the controller differs in exactly
             // one byte.
             controller.MainEeprom[200] ^= 0x01;
             LoadSim(sim, controller);
         },
         false, "Конфигурация контроллера отличается от текущей", LabelColour::Red,
         [](Outcome& r) {
             // Four reads cover blocks 1 and 2; compare stops at the first block that differs.
             EXPECT_EQ(ChunksOf(r.line.writes, 0x02).size(), 4u); // stops after block 2
         }},
        {"ImeiSuccess", tmReadImei, nullptr, true, "IMEI 352099001761481", LabelColour::Blue,
         [](Outcome& r) {
             EXPECT_EQ(r.engine.ImeiText(), "IMEI 352099001761481");
             EXPECT_EQ(r.line.writes.back(), "IMEI\r");
             // The last event is the result label, and the one before it fills the bar to the
             // initial maximum.
             const Event& bar = r.observer.events[r.observer.events.size() - 2];
             EXPECT_EQ(bar.kind, Event::Progress);
             EXPECT_EQ(bar.position, kInitialProgressMaximum);
         }},
        {"ImeiWithoutLineFeed", tmReadImei,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage&) { sim.control("fault short-reply imei"); },
         false, "(port)", LabelColour::Red, nullptr},
        // The line stops taking data after the last read-back reply: all is written and
        // verified, but the end of programming cannot go out, and that is what is said.
        {"EndProgrammingCannotBeSent", tmProgram,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage&) { sim.control("fault stall-after-reply=12 read"); },
         false,
         "Программирование не завершено: команда завершения не передана\n"
         "Контроллер хранит записанную конфигурацию, но не получил команду завершения программирования. "
         "Проверьте связь и запрограммируйте контроллер снова полностью.",
         LabelColour::Red,
         [](Outcome& r) {
             // Every block holds the written data even though the run failed, which is what the
             // label tells the user.
             ConfigurationImage expected = r.before;
             NormaliseFlashSaveArea(expected.FlashSaveArea);
             for (const auto& block : kTransferBlocks)
                 EXPECT_EQ(SimAreaHex(r.sim, block.id), AreaHex(expected, block.id)) << block.transferBlock;
             // The end command never reached the emulator.
             EXPECT_EQ(r.sim.count("end"), 0);
         }},
        {"HangUpMidBlock", tmProgram,
         [](SimProcess& sim, RecordingLine&, ConfigurationImage&) { sim.control("fault hangup-after=30 write"); },
         false, "Ошибка передачи данных", LabelColour::Red,
         [](Outcome& r) {
             // A hang-up during writing never leads to an end-programming request.
             EXPECT_FALSE(SentEndProgramming(r));
             // Index 3 is block 2's program label, so the hang-up comes while block 2 is being
             // written.
             EXPECT_EQ(r.observer.labels()[3], "Программирование [2-й блок] ...");
         }},
    };
    return scenarios;
}

class TransferScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(TransferScenarioTest, ResultLabelLineAndImage)
{
    const Scenario& s = GetParam();
    // The fast and quiet emulator runs on a real pseudo-terminal.
    SimPort open({"--fast", "--quiet"});
    SimProcess& sim = open.sim;
    RecordingLine line(open.port);
    ConfigurationImage image = DistinctImage();
    // Arrange runs before the snapshot is taken, so its edits to the image count as what the
    // engine was handed.
    if (s.arrange)
        s.arrange(sim, line, image);
    const ConfigurationImage before = image;
    RecordingObserver observer;
    TransferEngine engine(line, image, observer);

    const bool succeeded = engine.Run(s.mode);

    EXPECT_EQ(succeeded, s.succeeds);
    // For "(port)" the expected text is built from the running emulator's device.
    const std::string expected = s.result == "(port)" ? kNotFoundPrefix + sim.device() : s.result;
    EXPECT_EQ(observer.lastLabel().text, expected);
    EXPECT_EQ(observer.lastLabel().colour, s.colour);
    // The label is the result's kind as the one table shows it.
    EXPECT_EQ(ResultText(engine.Result()), expected);
    EXPECT_EQ(ColourOf(engine.Result().kind), s.colour);
    // The start of every transfer: purge, then a read that swallows late traffic.
    EXPECT_GE(line.purges, 1);
    // Outcome only borrows these locals for the duration of check.
    Outcome outcome{sim, line, image, before, observer, engine, succeeded};
    if (s.check)
        s.check(outcome);
}

// Scenario names become test names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Scenarios, TransferScenarioTest, ::testing::ValuesIn(Scenarios()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TransferEngineTest, PortNotOpenSendsNothing)
{
    TComPort port; // never opened
    RecordingLine line(port);
    ConfigurationImage image = DistinctImage();
    const ConfigurationImage before = image;
    for (TransferMode mode : {tmRead, tmProgram, tmCompare, tmReadImei}) {
        RecordingObserver observer;
        TransferEngine engine(line, image, observer);
        EXPECT_FALSE(engine.Run(mode));
        // Exactly one event is reported: the port check comes before even the version is cleared.
        ASSERT_EQ(observer.events.size(), 1u);
        EXPECT_EQ(observer.events[0].text, "Указанный COM порт не найден");
        EXPECT_EQ(observer.events[0].colour, LabelColour::Red);
        EXPECT_EQ(engine.Result().kind, TransferResultKind::PortNotFound);
    }
    EXPECT_TRUE(line.writes.empty());
    // No purge means the port check also precedes the start-of-transfer purge.
    EXPECT_EQ(line.purges, 0);
    EXPECT_EQ(image, before);
}

// A port that did not open: the headline names why, in either language; only a port
// that is simply not there keeps "Указанный COM порт не найден".
TEST(TransferEngineTest, APortThatDidNotOpenIsNamedByItsCause)
{
    // A stub that is never connected; only the reported open error varies between cases.
    struct ClosedLine : SerialLine {
        int openError = 0;
        bool Connected() const override { return false; }
        std::string Port() const override { return "/dev/ttyUSB0"; }
        int LastOpenError() const override { return openError; }
        int Read(void*, int) override { return 0; }
        int Write(const void*, int count) override { return count; }
        void ClearBuffer(bool, bool) override {}
    };
    // Errors 0, ENOENT and EIO all fall back to the plain not-found text.
    const struct {
        int error;
        const char* russian;
        const char* english;
    } cases[] = {
        {0, "Указанный COM порт не найден", "The selected COM port was not found"},
        {ENOENT, "Указанный COM порт не найден", "The selected COM port was not found"},
        {EIO, "Указанный COM порт не найден", "The selected COM port was not found"},
        {EBUSY, "Указанный COM порт занят", "The selected COM port is in use"},
        {EACCES, "Нет доступа к указанному COM порту", "No access to the selected COM port"},
        {EISDIR, "Указанное устройство не COM порт", "The selected device is not a COM port"},
        {ENOTTY, "Указанное устройство не COM порт", "The selected device is not a COM port"},
        {EMFILE, "Указанный COM порт не открывается", "The selected COM port does not open"},
    };
    for (const auto& c : cases) {
        ClosedLine line;
        line.openError = c.error;
        ConfigurationImage image = DistinctImage();
        for (const TextLanguage language : {TextLanguage::Russian, TextLanguage::English}) {
            // The text language is a global setting; it is reset to Russian after each case so
            // later tests see Russian texts.
            UseTextColumn(language);
            RecordingObserver observer;
            // A fresh engine and observer for each language, over the same closed line.
            TransferEngine engine(line, image, observer);
            EXPECT_FALSE(engine.Run(tmReadImei));
            ASSERT_EQ(observer.events.size(), 1u);
            EXPECT_EQ(observer.events[0].text, language == TextLanguage::Russian ? c.russian : c.english) << c.error;
            EXPECT_EQ(observer.events[0].colour, LabelColour::Red);
        }
        UseTextColumn(TextLanguage::Russian);
    }
}

TEST(TransferEngineTest, StopFlagEndsATransferBeforeItsNextRequestAndSaysWhatTheControllerHolds)
{
    const struct {
        const char* name;
        TransferMode mode;
        const char* stopAt; // the request during which the stop comes
        std::size_t writes; // WriteMemory frames sent
        std::string result;
    } cases[] = {
        {"program, during the first write", tmProgram, "12", 1,
         "Передача прервана\nКонтроллер изменён (записано 13 байт), но программирование не завершено: "
         "запрограммируйте его снова полностью."},
        {"program, while identifying", tmProgram, "21", 0, "Передача прервана\nКонтроллер не изменён."},
        {"read, during the first read", tmRead, "02", 0, "Передача прервана\nКонтроллер не изменён."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimPort open({"--fast", "--quiet"});
        RecordingLine line(open.port);
        std::atomic<bool> stop{false};
        // The stop is raised while the matching request is being written. That request completes,
        // and the engine must stop before sending the next one.
        line.beforeWrite = [&](const std::string& request) {
            if (request.rfind(c.stopAt, 0) == 0)
                stop = true;
        };
        ConfigurationImage image = DistinctImage();
        RecordingObserver observer;
        TransferEngine engine(line, image, observer);
        engine.SetStopFlag(&stop);
        EXPECT_FALSE(engine.Run(c.mode));
        EXPECT_EQ(ChunksOf(line.writes, 0x12).size(), c.writes);
        // The image is passed twice because SentEndProgramming reads only the recorded writes.
        EXPECT_FALSE(SentEndProgramming({open.sim, line, image, image, observer, engine, false}));
        EXPECT_EQ(observer.lastLabel().text, c.result);
        EXPECT_EQ(observer.lastLabel().colour, LabelColour::Red);
    }
}

} // namespace
} // namespace tarnex
