// The one entry point of every transfer against tarnex-sim: the image prepared as
// programming sends it, the journal line and the backup it leaves, what could not be
// kept, and what a site register's keeper is given.
#include "link/TransferRecord.h"

#include "image/ConnectionFields.h"
#include "image/Field.h"
#include "link/UserData.h"

#include "support/OpenPort.h"
#include "support/SimMemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tarnex {
namespace {

using test::SimAreaHex;
using test::SimPort;

class Quiet : public TransferObserver {
public:
    void ShowLabel(const std::string&, LabelColour) override {}
    void ShowProgress(int, int) override {}
    void ShowVersion(const std::string&) override {}
};

class RecordingKeeper : public TransferKeeping {
public:
    ControllerCheck CheckController(const std::string&) override { return {}; }
    std::string Keep(const std::vector<KeptImage>& images, const JournalEntry& line) override
    {
        kinds.clear();
        for (const KeptImage& image : images)
            kinds.push_back(image.kind);
        journalLine = line;
        return trouble;
    }
    std::vector<KeptImageKind> kinds;
    JournalEntry journalLine;
    std::string trouble;
};

// Every connection a data connection, and a run-time word the controller would have.
ConfigurationImage ModemConnectionsImage()
{
    ConfigurationImage image;
    ApplyDefaults(image);
    for (int c = 0; c < ConnectionRecord::kCount; ++c)
        WriteBits(image, connection::Type(c), 1);
    image.FlashSaveArea[0] = 0x12;
    image.FlashSaveArea[1] = 0x34;
    return image;
}

bool AllVoice(const ConfigurationImage& image)
{
    for (int c = 0; c < ConnectionRecord::kCount; ++c)
        if (ReadBits(image, connection::Type(c)) != connection::kVoiceConnection)
            return false;
    return true;
}

JournalEntry LastJournalLine()
{
    const std::vector<JournalEntry> lines = ReadJournal(DefaultJournalPath());
    return lines.empty() ? JournalEntry{} : lines.back();
}

TEST(TransferRecord, ProgrammingSendsTheImageAsProgrammedAndComparingComparesItAsItIs)
{
    for (const TransferMode mode : {tmProgram, tmProgramChanges}) {
        SCOPED_TRACE(JournalActionOf(mode));
        SimPort line({"--fast", "--quiet"});
        ConfigurationImage image = ModemConnectionsImage();
        Quiet observer;
        const TransferOutcome outcome = RunTransferAction(mode, line.port, image, observer);
        EXPECT_TRUE(outcome.succeeded) << outcome.text;
        EXPECT_TRUE(AllVoice(image));
        EXPECT_EQ(image.FlashSaveArea[0], 0);
        EXPECT_EQ(SimAreaHex(line.sim, AreaId::Modem), test::AreaHex(image, AreaId::Modem));
    }
    // F7 compares what is on screen: a modem connection is a difference there.
    SimPort line({"--fast", "--quiet"});
    ConfigurationImage image = ModemConnectionsImage();
    Quiet observer;
    EXPECT_FALSE(RunTransferAction(tmCompare, line.port, image, observer).succeeded);
    EXPECT_EQ(ReadBits(image, connection::Type(0)), 1u);
}

TEST(TransferRecord, EveryTransferLeavesItsJournalLineAndAReadItsBackup)
{
    SimPort line({"--fast", "--quiet"});
    ConfigurationImage image;
    ApplyDefaults(image);
    Quiet observer;
    TransferOptions options;
    options.file = "/sites/shop.cnt";
    options.knownImei = "IMEI 352099001761481";

    TransferOutcome outcome = RunTransferAction(tmProgram, line.port, image, observer, options);
    ASSERT_TRUE(outcome.succeeded) << outcome.text;
    JournalEntry journal = LastJournalLine();
    EXPECT_EQ(journal.action, JournalAction::Program);
    EXPECT_EQ(journal.port, line.port.Port());
    EXPECT_EQ(journal.file, "/sites/shop.cnt");
    EXPECT_EQ(journal.imei, "IMEI 352099001761481"); // known, and the controller answered
    EXPECT_EQ(journal.version, "QK.05.06");
    EXPECT_EQ(journal.result, "Программирование завершено успешно");
    EXPECT_EQ(journal.bytesWritten, 4 * 256 + 816);
    EXPECT_TRUE(journal.backup.empty());
    EXPECT_TRUE(outcome.troubles.empty());

    outcome = RunTransferAction(tmRead, line.port, image, observer, options);
    ASSERT_TRUE(outcome.succeeded) << outcome.text;
    journal = LastJournalLine();
    EXPECT_EQ(journal.action, JournalAction::Read);
    EXPECT_EQ(journal.bytesWritten, 0);
    ASSERT_FALSE(outcome.backup.empty());
    EXPECT_EQ(journal.backup, outcome.backup.string());
    EXPECT_TRUE(std::filesystem::is_regular_file(outcome.backup));

    // No controller: the line says so, with no IMEI taken for granted.
    line.sim.control("fault no-reply identify");
    outcome = RunTransferAction(tmReadImei, line.port, image, observer, options);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(LastJournalLine().imei, "");
    EXPECT_EQ(LastJournalLine().result, outcome.text);
}

TEST(TransferRecord, AJournalThatCannotBeWrittenIsATroubleNotAFailure)
{
    SimPort line({"--fast", "--quiet"});
    ConfigurationImage image;
    Quiet observer;
    const std::filesystem::path journal = DefaultJournalPath();
    const std::filesystem::path aside = journal.string() + ".aside";
    std::error_code ec;
    std::filesystem::rename(journal, aside, ec); // the lines of earlier tests, if any
    std::filesystem::create_directories(journal); // a folder where the file should be
    const TransferOutcome outcome = RunTransferAction(tmReadImei, line.port, image, observer);
    std::filesystem::remove(journal);
    std::filesystem::rename(aside, journal, ec);
    EXPECT_TRUE(outcome.succeeded) << outcome.text;
    ASSERT_EQ(outcome.troubles.size(), 1u);
    EXPECT_EQ(outcome.troubles[0].rfind("journal: ", 0), 0u) << outcome.troubles[0];
}

TEST(TransferRecord, AKeeperGetsTheImagesTakenAndTheJournalLine)
{
    const struct {
        TransferMode mode;
        const char* fault;
        std::vector<KeptImageKind> kinds;
    } cases[] = {
        {tmProgram, "", {KeptImageKind::Programmed}},
        {tmProgramChanges, "", {KeptImageKind::BeforeProgramming, KeptImageKind::Programmed}},
        {tmRead, "", {KeptImageKind::Read}},
        {tmCompare, "", {}},
        {tmRead, "no-reply identify", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(JournalActionOf(c.mode)) + " " + c.fault);
        SimPort line({"--fast", "--quiet"});
        if (*c.fault != '\0')
            line.sim.control(std::string("fault ") + c.fault);
        ConfigurationImage image = ModemConnectionsImage();
        Quiet observer;
        RecordingKeeper keeper;
        keeper.trouble = "register gone";
        TransferOptions options;
        options.keeping = &keeper;
        const TransferOutcome outcome = RunTransferAction(c.mode, line.port, image, observer, options);
        EXPECT_EQ(keeper.kinds, c.kinds);
        EXPECT_EQ(keeper.journalLine.result, outcome.text);
        EXPECT_EQ(keeper.journalLine.action, JournalActionOf(c.mode));
        EXPECT_EQ(outcome.troubles, std::vector<std::string>{"register gone"});
    }
}

} // namespace
} // namespace tarnex
