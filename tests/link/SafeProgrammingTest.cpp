// Programming only what differs, against tarnex-sim on a real pseudo-terminal: which
// frames cross the line (the emulator's own frame log), what ends up in the controller,
// and the backup kept before anything is written.
#include "link/SafeProgramming.h"

#include "image/ConfigFile.h"
#include "image/ConnectionFields.h"
#include "image/Records.h"
#include "link/LinkCommands.h"
#include "support/ForwardingLine.h"

#include "support/OpenPort.h"
#include "support/SimMemory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace tarnex {
namespace {

using test::AreaHex;
using test::SimAreaHex;
using test::SimPort;

// Records every label and progress step in order, so a test can read the last label shown and its
// colour.
class Labels : public TransferObserver {
public:
    void ShowLabel(const std::string& text, LabelColour colour) override { labels.push_back({text, colour}); }
    void ShowProgress(int position, int maximum) override { progress.push_back({position, maximum}); }
    void ShowVersion(const std::string&) override {}

    std::vector<std::pair<std::string, LabelColour>> labels;
    std::vector<std::pair<int, int>> progress;
};

// Runs a hook before each request goes out, to change the controller mid-transfer.
class HookedLine : public ForwardingLine {
public:
    using ForwardingLine::ForwardingLine;
    // The hook sees each request's text before it goes out. This lets a test arm an emulator fault
    // that meets exactly that request's reply or a later one, or raise the stop flag mid-transfer.
    int Write(const void* buffer, int count) override
    {
        if (beforeWrite)
            beforeWrite(std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(count)));
        return ForwardingLine::Write(buffer, count);
    }
    std::function<void(const std::string&)> beforeWrite;
};

// "write addr=A n=N" or "read addr=A n=N" requests in the emulator's frame log.
std::vector<std::pair<unsigned, unsigned>> LoggedRequests(const std::string& log, const std::string& command)
{
    // Collects the decimal address and count of each matching request the emulator logged as
    // received, in log order.
    std::vector<std::pair<unsigned, unsigned>> out;
    const std::regex pattern("<- .*  " + command + " addr=([0-9]+) n=([0-9]+)");
    for (std::sregex_iterator it(log.begin(), log.end(), pattern), end; it != end; ++it)
        out.push_back({static_cast<unsigned>(std::stoul((*it)[1])), static_cast<unsigned>(std::stoul((*it)[2]))});
    return out;
}

// Starts from the defaults and fills TouchKeyEeprom with i * 7 + 3 so its bytes are not uniform,
// then normalises the flash save area.
ConfigurationImage ControllerImage()
{
    ConfigurationImage image;
    ApplyDefaults(image);
    for (std::size_t i = 0; i < image.TouchKeyEeprom.size(); ++i)
        image.TouchKeyEeprom[i] = static_cast<Byte>(i * 7 + 3);
    NormaliseFlashSaveArea(image.FlashSaveArea);
    return image;
}

// SetUp saves controller to a file and loads that file into the emulator, so the emulator starts
// equal to controller. Each test edits image, which starts as a copy, and Run programs it.
class SafeProgrammingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto path = dir.file("controller.cnt").string();
        ASSERT_EQ(SaveConfigFile(controller, path).status, 0);
        ASSERT_EQ(line.sim.control("load " + path).rfind("ok", 0), 0u);
    }

    SafeProgramResult Run()
    {
        // A new SafeProgramming is built on each call, so a test can run twice against the same
        // backup store.
        SafeProgramming programming(hooked, image, observer, &backups);
        return programming.Run();
    }

    // The emulator's memory as the program's image.
    ConfigurationImage SimImage()
    {
        ConfigurationImage now;
        for (const auto& block : kTransferBlocks) {
            const auto hex = line.sim.peek(block.controllerAddress, static_cast<unsigned>(block.size));
            auto area = now.area(block.id);
            for (std::size_t i = 0; i < area.size(); ++i)
                area[i] = static_cast<Byte>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        }
        return now;
    }

    test::TempDir dir;
    SimPort line;
    // Every request passes through the hook before it reaches the emulator's port.
    HookedLine hooked{line.port};
    BackupStore backups{dir.path() / "backups"};
    Labels observer;
    ConfigurationImage controller = ControllerImage();
    ConfigurationImage image = controller;
};

TEST_F(SafeProgrammingTest, PhoneNumberEditWritesOnlyItsChunksAndLeavesTheControllerEqualToTheImage)
{
    // Connection 3's number: ModemEeprom bytes 34-42, inside the chunks at 26 and 39.
    auto number = Bytes(image, connection::Phone(2).bytes);
    // Bytes 34 to 42 fall in the 13-byte chunks at 26 (26-38) and 39 (39-51), so two chunks, 26
    // bytes in all, go out.
    for (std::size_t i = 0; i < number.size(); ++i)
        number[i] = static_cast<Byte>(0x10 + i);

    const SafeProgramResult result = Run();

    EXPECT_EQ(result.outcome, SafeProgramOutcome::Programmed) << result.text;
    EXPECT_EQ(result.text, ProgrammedText(26));
    EXPECT_EQ(observer.labels.back(), std::make_pair(ProgrammedText(26), LabelColour::Blue));
    EXPECT_EQ(result.bytesWritten, 26);
    const std::string log = line.sim.log();
    using Requests = std::vector<std::pair<unsigned, unsigned>>;
    // ModemEeprom starts at controller address 776, so the writes land at 802 and 815, 13 bytes
    // each.
    EXPECT_EQ(LoggedRequests(log, "write"), (Requests{{776 + 26, 13}, {776 + 39, 13}}));
    const auto reads = LoggedRequests(log, "read");
    ASSERT_EQ(reads.size(), 13u); // the five blocks in 12 frames, then one read-back frame
    // The two written chunks adjoin, so the read-back is a single frame of 26 bytes starting at
    // 802.
    EXPECT_EQ(reads.back(), std::make_pair(776u + 26u, 26u));
    EXPECT_TRUE(line.sim.waitForCount("end", 1));
    EXPECT_EQ(line.sim.count("imei"), 1);
    EXPECT_EQ(SimImage(), image);

    // The backup holds the controller as it was before the write.
    ASSERT_TRUE(result.backup.created);
    ConfigurationImage kept;
    ASSERT_EQ(LoadConfigFile(kept, result.backup.path.string()), kConfigLoaded);
    EXPECT_EQ(kept, controller);
    // The backup folder is named by the IMEI digits alone, without the "IMEI " prefix that
    // result.imei carries.
    EXPECT_EQ(result.backup.path.parent_path().filename(), "352099001761481");
    EXPECT_EQ(result.imei, "IMEI 352099001761481");
    EXPECT_EQ(result.version, "QK.05.06");
}

TEST_F(SafeProgrammingTest, EqualConfigurationWritesNothingAndDoesNotEndProgramming)
{
    // The controller's run-time word is no difference, as for a compare.
    ASSERT_EQ(line.sim.control("set runtime 4660").rfind("ok", 0), 0u);
    // 4660 is 0x1234, the word the ChangedChunks cases store as 0x34, 0x12 in FlashSaveArea bytes
    // 0 and 1.
    const auto before = SimImage();

    const SafeProgramResult result = Run();

    EXPECT_EQ(result.outcome, SafeProgramOutcome::AlreadyEqual);
    EXPECT_EQ(observer.labels.back(),
              std::make_pair(std::string("Конфигурация контроллера соответствует текущей"), LabelColour::Blue));
    EXPECT_EQ(result.bytesWritten, 0);
    EXPECT_EQ(line.sim.count("write"), 0);
    // No end command arrives within 300 ms: with nothing written, programming is not ended.
    EXPECT_FALSE(line.sim.waitForCount("end", 1, 300));
    EXPECT_EQ(SimImage(), before);
    ConfigurationImage kept;
    ASSERT_EQ(LoadConfigFile(kept, result.backup.path.string()), kConfigLoaded);
    EXPECT_EQ(kept, before); // run-time word included
}

TEST_F(SafeProgrammingTest, WriteRefusedInALaterBlockKeepsTheBackupAndNamesTheBlock)
{
    // MainEeprom byte 200 lies in block 2's chunk at 195 (15 × 13), and ModemEeprom byte 100 in
    // block 4's chunk at 91 (7 × 13).
    image.MainEeprom[200] ^= 0xFF;   // block 2
    image.ModemEeprom[100] ^= 0xFF;  // block 4
    // The refused request starts with command 0x12 and the address in little-endian order, 63 03
    // 00, so the fault is armed just before that write and meets only its reply.
    hooked.beforeWrite = [this](const std::string& request) {
        // The first write into block 4 (address 776 + 91 = 0x000363) is refused with status 7.
        if (request.rfind("12630300", 0) == 0)
            line.sim.control("fault write-status=7 1 write");
    };

    const SafeProgramResult result = Run();

    EXPECT_EQ(result.outcome, SafeProgramOutcome::Failed);
    EXPECT_EQ(result.failedBlock, 4);
    EXPECT_EQ(observer.labels.back(),
              std::make_pair(std::string("Ошибка передачи данных, код ошибки 7, блок 4"), LabelColour::Red));
    EXPECT_EQ(result.bytesWritten, 13); // block 2's chunk
    EXPECT_FALSE(line.sim.waitForCount("end", 1, 300));
    ConfigurationImage kept;
    ASSERT_EQ(LoadConfigFile(kept, result.backup.path.string()), kConfigLoaded);
    EXPECT_EQ(kept, controller);
    // One backup, taken before the first write, stays in place despite the failure.
    EXPECT_EQ(backups.List().size(), 1u);
}

TEST_F(SafeProgrammingTest, ReadFailureNamesTheBlockAndKeepsNoPartialBackup)
{
    hooked.beforeWrite = [this](const std::string& request) {
        if (request.rfind("02080300", 0) == 0) // block 4's first read frame
            line.sim.control("fault no-reply");
    };

    const SafeProgramResult result = Run();

    // Block 4's read fails before any backup or write is made: a backup is kept only once every
    // block has been read.
    EXPECT_EQ(result.failedBlock, 4);
    EXPECT_EQ(result.text, "Ошибка передачи данных, блок 4");
    EXPECT_EQ(result.result.kind, TransferResultKind::TransferError);
    EXPECT_FALSE(result.controllerRead);
    EXPECT_TRUE(result.backup.path.empty());
    EXPECT_TRUE(backups.List().empty());
    EXPECT_EQ(line.sim.count("write"), 0);
}

TEST_F(SafeProgrammingTest, ReadBackDifferenceIsAConfigurationErrorInThatBlock)
{
    // ExtEeprom is block 3 at controller address 520, so the edit at byte 5 sends the chunk from
    // 520 to 532.
    image.ExtEeprom[5] = 0x42;
    // Every byte of the read-back counts: its first (address 520), one inside (525) and
    // its last (532, ExtEeprom byte 12, the end of the 13-byte chunk written).
    for (const unsigned address : {520u, 525u, 532u}) {
        SCOPED_TRACE(address);
        // The controller as it was: the edit still to be written.
        char was[3];
        // Each pass puts byte 525 back to the controller's old value, because the previous pass
        // wrote the edit there.
        std::snprintf(was, sizeof was, "%02X", controller.ExtEeprom[5]);
        ASSERT_EQ(line.sim.control(std::string("poke 525 ") + was).rfind("ok", 0), 0u);
        ASSERT_EQ(line.sim.control("reset-stats").rfind("ok", 0), 0u);
        // Armed once the write went out, so that it spoils the read-back, not the first read.
        hooked.beforeWrite = [this, address](const std::string& request) {
            // A request starting with 12 is a write; the fault then spoils one later read at the
            // chosen address, which is the read-back.
            if (request.rfind("12", 0) == 0)
                line.sim.control("fault corrupt-read=" + std::to_string(address) + " 1 read");
        };

        const SafeProgramResult result = Run();

        // The read-back differs from the image in block 3, which is reported as a configuration
        // error in that block, and no end command is sent.
        EXPECT_EQ(result.text, "Ошибка в конфигурации контроллера, блок 3");
        EXPECT_EQ(result.failedBlock, 3);
        EXPECT_FALSE(line.sim.waitForCount("end", 1, 300));
    }
}

TEST_F(SafeProgrammingTest, EditsInAdjoiningChunksOfTwoBlocksBothReachTheController)
{
    // Block 2's chunk 0-12 and block 3's chunk 13-25 have adjoining offsets but lie in different
    // blocks; both must be written, 26 bytes in all.
    image.MainEeprom[5] ^= 0x81;  // block 2, chunk at 0
    image.ExtEeprom[20] ^= 0x81;  // block 3, chunk at 13

    const SafeProgramResult result = Run();

    EXPECT_EQ(result.outcome, SafeProgramOutcome::Programmed) << result.text;
    EXPECT_EQ(result.bytesWritten, 26);
    EXPECT_EQ(SimImage(), image);
}

TEST_F(SafeProgrammingTest, EndOfProgrammingThatCannotGoOutIsNoSuccess)
{
    image.ExtEeprom[5] = 0x42;
    // Twelve reads of the whole controller, then the one read-back frame.
    ASSERT_EQ(line.sim.control("fault stall-after-reply=13 read").rfind("ok", 0), 0u);

    const SafeProgramResult result = Run();

    EXPECT_EQ(result.outcome, SafeProgramOutcome::Failed);
    // The emulator stalls after its 13th read reply, the read-back, so the end command cannot go
    // out. The run fails with EndNotSent even though the 13 bytes landed.
    EXPECT_EQ(result.result.kind, TransferResultKind::EndNotSent);
    EXPECT_EQ(result.text.substr(0, result.text.find('\n')),
              "Программирование не завершено: команда завершения не передана");
    EXPECT_EQ(result.failedBlock, 0);
    EXPECT_EQ(result.bytesWritten, 13);
    EXPECT_EQ(line.sim.count("end"), 0);
    EXPECT_EQ(SimImage(), image); // the data did arrive
}

TEST_F(SafeProgrammingTest, StopBetweenTwoFramesSaysWhatTheControllerHolds)
{
    image.MainEeprom[20] ^= 0xFF;  // block 2
    image.ModemEeprom[100] ^= 0xFF; // block 4
    std::atomic<bool> stop{false};
    // Raised as the first write request goes out. The count of one write shows that this write
    // completes and no second one follows.
    hooked.beforeWrite = [&stop](const std::string& request) {
        if (request.rfind("12", 0) == 0)
            stop = true; // Ctrl-C while the first chunk goes out
    };
    SafeProgramming programming(hooked, image, observer, &backups);
    programming.SetStopFlag(&stop);

    const SafeProgramResult result = programming.Run();

    EXPECT_EQ(result.result.kind, TransferResultKind::Interrupted);
    EXPECT_EQ(result.text, "Передача прервана, блок 2\nКонтроллер изменён (записано 13 байт), но программирование не "
                           "завершено: запрограммируйте его снова полностью.");
    EXPECT_EQ(line.sim.count("write"), 1);
    EXPECT_FALSE(line.sim.waitForCount("end", 1, 300));
    EXPECT_FALSE(result.backup.path.empty()); // kept before the first write
}

TEST_F(SafeProgrammingTest, BackupThatCannotBeKeptStopsBeforeAnyWriteAndSaysWhy)
{
    image.ExtEeprom[5] = 0x42;
    // A regular file where the backups folder must go makes the backup fail before anything is
    // written.
    std::ofstream(dir.path() / "backups") << "a file where the folder should be";

    const SafeProgramResult result = Run();

    EXPECT_EQ(result.result.kind, TransferResultKind::NoBackup);
    EXPECT_EQ(result.result.block, 0);
    EXPECT_FALSE(result.result.detail.empty());
    // The detail follows the fixed text after a line break.
    EXPECT_EQ(result.text, "Резервная копия не сохранена\n" + result.result.detail);
    EXPECT_EQ(observer.labels.back(), std::make_pair(result.text, LabelColour::Red));
    EXPECT_EQ(line.sim.count("write"), 0);
}

TEST_F(SafeProgrammingTest, IdenticalControllerIsNotBackedUpTwice)
{
    EXPECT_EQ(Run().outcome, SafeProgramOutcome::AlreadyEqual);
    // The second run reads the same controller, finds its backup already kept, and points at it
    // instead of creating another.
    const SafeProgramResult second = Run();
    EXPECT_FALSE(second.backup.created);
    EXPECT_EQ(backups.List().size(), 1u);
    EXPECT_EQ(second.backup.path, backups.List().front().path);
}

TEST_F(SafeProgrammingTest, ClosedPortSendsNothing)
{
    // With the port closed, the run stops before the identify request is sent.
    line.port.Close();
    const SafeProgramResult result = Run();
    EXPECT_EQ(result.text, "Указанный COM порт не найден");
    EXPECT_EQ(result.failedBlock, 0);
    EXPECT_EQ(line.sim.count("identify"), 0);
}

// Builds an expected range. block is 1-based into kTransferBlocks, and the controller address is
// the block's base address plus offset.
TransferRange R(int block, int offset, int length)
{
    const auto& info = kTransferBlocks[static_cast<std::size_t>(block - 1)];
    return {block, info.id, info.controllerAddress + static_cast<std::uint32_t>(offset), offset, length};
}

TEST(ChangedChunks, FollowTheThirteenByteGridOfEachBlock)
{
    const ConfigurationImage controller = ControllerImage();
    struct Case {
        const char* name;
        std::function<void(ConfigurationImage&)> edit;
        std::vector<TransferRange> chunks;
        bool runTimeWord = false; // the controller's run-time word is running
    };
    // Chunks lie on a 13-byte grid from each block's start. Byte 14 falls in 13-25; bytes 12 and
    // 13 touch two neighbouring chunks, written as one range of 26. A 256-byte block ends with a
    // chunk at 247 of 9 bytes, and an 816-byte block with one at 806 of 10 bytes.
    const std::vector<Case> cases{
        {"nothing", [](ConfigurationImage&) {}, {}},
        {"one byte", [](ConfigurationImage& i) { i.MainEeprom[14] ^= 1; }, {R(2, 13, 13)}},
        {"neighbours join", [](ConfigurationImage& i) { i.MainEeprom[12] ^= 1; i.MainEeprom[13] ^= 1; },
         {R(2, 0, 26)}},
        {"last short chunk of 256", [](ConfigurationImage& i) { i.ExtEeprom[255] ^= 1; }, {R(3, 247, 9)}},
        {"last short chunk of 816", [](ConfigurationImage& i) { i.TouchKeyEeprom[815] ^= 1; }, {R(5, 806, 10)}},
        {"two blocks", [](ConfigurationImage& i) { i.FlashSaveArea[20] ^= 1; i.ModemEeprom[0] ^= 1; },
         {R(1, 13, 13), R(4, 0, 13)}},
        // Block 2's first chunk ends at 13, where block 3's second chunk starts: no join.
        {"adjoining offsets in two blocks", [](ConfigurationImage& i) { i.MainEeprom[5] ^= 1; i.ExtEeprom[20] ^= 1; },
         {R(2, 0, 13), R(3, 13, 13)}},
        {"run-time word alone", [](ConfigurationImage&) {}, {}, true},
        {"run-time word and byte 5", [](ConfigurationImage& i) { i.FlashSaveArea[5] ^= 1; }, {R(1, 0, 13)}, true},
    };
    for (const auto& c : cases) {
        ConfigurationImage image = controller;
        c.edit(image);
        NormaliseFlashSaveArea(image.FlashSaveArea);
        ConfigurationImage seen = controller;
        // Gives the controller the run-time word 0x1234, with its check byte updated. Alone it
        // yields no chunk, but an edit at byte 5 sends chunk 0, which holds the word.
        if (c.runTimeWord) {
            seen.FlashSaveArea[0] = 0x34;
            seen.FlashSaveArea[1] = 0x12;
            UpdateFlashCheckByte(seen.FlashSaveArea);
        }
        EXPECT_EQ(ChangedChunks(seen, image), c.chunks) << c.name;
    }
}

TEST(ReadBackFrames, JoinNearbyRangesOfABlockUpTo255Bytes)
{
    struct Case {
        const char* name;
        std::vector<TransferRange> written;
        std::vector<TransferRange> frames;
    };
    // Ranges in one block join across a gap of one chunk, so 0-12 and 26-38 are read back as 39
    // bytes. A two-chunk gap, a block boundary, or a join longer than 255 bytes (0 to 272 spans
    // 273) keeps ranges apart, and a 520-byte run splits into 255, 255 and 10.
    const std::vector<Case> cases{
        {"one chunk gap joins", {R(2, 0, 13), R(2, 26, 13)}, {R(2, 0, 39)}},
        {"two chunk gap stays apart", {R(2, 0, 13), R(2, 39, 13)}, {R(2, 0, 13), R(2, 39, 13)}},
        {"blocks never join", {R(2, 247, 9), R(3, 0, 13)}, {R(2, 247, 9), R(3, 0, 13)}},
        {"a long run splits at 255", {R(5, 0, 520)}, {R(5, 0, 255), R(5, 255, 255), R(5, 510, 10)}},
        {"a join would pass 255", {R(5, 0, 247), R(5, 260, 13)}, {R(5, 0, 247), R(5, 260, 13)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadBackFrames(c.written), c.frames) << c.name;
}

} // namespace
} // namespace tarnex
