// The one entry point of every transfer against tarnex-sim: the image prepared as
// programming sends it, the journal line and the backup it leaves, what could not be
// kept, what a site register's keeper is given, and the keeper's check of whose
// controller is on the line before anything is written.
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
    ControllerCheck CheckController(const std::string& imeiText) override
    {
        checkedImei.push_back(imeiText);
        return check;
    }
    std::string Keep(const std::vector<KeptImage>& images, const JournalEntry& line) override
    {
        ++keepCalls;
        kinds.clear();
        for (const KeptImage& image : images)
            kinds.push_back(image.kind);
        journalLine = line;
        return trouble;
    }
    ControllerCheck check;
    std::vector<std::string> checkedImei; // one per check, the reply text it was given
    int keepCalls = 0;
    std::vector<KeptImageKind> kinds;
    JournalEntry journalLine;
    std::string trouble;
};

class AnsweringConsent : public ControllerConsent {
public:
    explicit AnsweringConsent(bool answer) : answer_(answer) {}
    bool ProgramAnotherSitesController(const ControllerCheck& check) override
    {
        askedAbout = check.otherSite;
        return answer_;
    }
    std::string askedAbout;

private:
    bool answer_;
};

constexpr char kSimImei[] = "IMEI 352099001761481";

ControllerCheck CheckOf(ControllerMatch match, std::string error = {})
{
    ControllerCheck check;
    check.match = match;
    check.imei = "352099001761481";
    check.site = "Аптека";
    if (match == ControllerMatch::OtherSite)
        check.otherSite = "Банк";
    check.error = std::move(error);
    return check;
}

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
    EXPECT_EQ(outcome.troubles[0].rfind("Строка журнала не записана: ", 0), 0u) << outcome.troubles[0];
}

TEST(TransferRecord, AKeeperGetsTheImagesTakenAndTheJournalLine)
{
    const struct {
        TransferMode mode;
        const char* fault;
        std::vector<KeptImageKind> kinds;
    } cases[] = {
        // A full program keeps what the controller held before it wrote, even when
        // the write then fails.
        {tmProgram, "", {KeptImageKind::BeforeProgramming, KeptImageKind::Programmed}},
        {tmProgram, "write-status=7 1 write", {KeptImageKind::BeforeProgramming}},
        {tmProgram, "no-reply identify", {}},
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

// With a keeper, a program asks the controller's IMEI after identifying it and lets the
// keeper say whose controller it is before anything is written: another site's
// controller is programmed only with the operator's consent. A register out of reach
// stops nothing.
TEST(TransferRecord, AProgramChecksWhoseControllerItIsBeforeWritingAnything)
{
    enum class Consent { None, Yes, No };
    const struct {
        const char* name;
        ControllerMatch match;
        const char* error;
        Consent consent;
        bool writes;
    } cases[] = {
        {"own", ControllerMatch::Own, "", Consent::None, true},
        {"unbound", ControllerMatch::Unbound, "", Consent::None, true},
        {"other, nobody to ask", ControllerMatch::OtherSite, "", Consent::None, false},
        {"other, the operator says no", ControllerMatch::OtherSite, "", Consent::No, false},
        {"other, the operator says yes", ControllerMatch::OtherSite, "", Consent::Yes, true},
        {"register out of reach", ControllerMatch::Unbound, "база недоступна", Consent::No, true},
    };
    for (const TransferMode mode : {tmProgram, tmProgramChanges}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(JournalActionOf(mode)) + ", " + c.name);
            SimPort line({"--fast", "--quiet", "--imei", kSimImei});
            const std::string before = SimAreaHex(line.sim, AreaId::Main);
            ConfigurationImage image;
            ApplyDefaults(image);
            image.MainEeprom[3] ^= 0x5A; // something to write in either mode
            Quiet observer;
            RecordingKeeper keeper;
            keeper.check = CheckOf(c.match, c.error);
            AnsweringConsent consent(c.consent == Consent::Yes);
            TransferOptions options;
            options.keeping = &keeper;
            if (c.consent != Consent::None)
                options.consent = &consent;
            const TransferOutcome outcome = RunTransferAction(mode, line.port, image, observer, options);

            EXPECT_EQ(keeper.checkedImei, std::vector<std::string>{kSimImei});
            ASSERT_TRUE(outcome.controller);
            EXPECT_EQ(outcome.controller->match, c.match);
            EXPECT_EQ(consent.askedAbout, c.consent != Consent::None && c.match == ControllerMatch::OtherSite
                                              ? "Банк" : "");
            EXPECT_EQ(outcome.succeeded, c.writes) << outcome.text;
            EXPECT_EQ(outcome.imei, kSimImei);
            if (c.writes) {
                EXPECT_EQ(SimAreaHex(line.sim, AreaId::Main), test::AreaHex(image, AreaId::Main));
            } else {
                EXPECT_EQ(outcome.result.kind, TransferResultKind::OtherSite);
                EXPECT_EQ(outcome.text, "Контроллер принадлежит объекту «Банк»\nПрограммирование объекта «Аптека» "
                                        "остановлено: контроллер не изменён.");
                EXPECT_EQ(line.sim.count("write"), 0);
                EXPECT_EQ(line.sim.count("read"), 0); // not even the read before the changes
                EXPECT_EQ(SimAreaHex(line.sim, AreaId::Main), before);
                EXPECT_EQ(LastJournalLine().result.rfind("Контроллер принадлежит объекту «Банк» ", 0), 0u);
            }
            // What was taken goes to the keeper either way: nothing, when nothing was done.
            EXPECT_EQ(keeper.keepCalls, 1);
            EXPECT_EQ(keeper.kinds.empty(), !c.writes);
            if (*c.error != '\0') {
                ASSERT_EQ(outcome.troubles.size(), 1u);
                EXPECT_EQ(outcome.troubles[0], "Контроллер не сверен с реестром объектов: база недоступна");
            } else {
                EXPECT_TRUE(outcome.troubles.empty()) << outcome.troubles[0];
            }
        }
    }
}

// The window closing while the operator is asked stops the transfer as any stop does.
TEST(TransferRecord, AStopThatComesWhileTheOperatorIsAskedEndsTheProgramAsInterrupted)
{
    class StoppedWhileAsking : public ControllerConsent {
    public:
        explicit StoppedWhileAsking(std::atomic<bool>& stop) : stop_(stop) {}
        bool ProgramAnotherSitesController(const ControllerCheck&) override
        {
            stop_.store(true);
            return false; // the wait was abandoned: no answer
        }

    private:
        std::atomic<bool>& stop_;
    };
    SimPort line({"--fast", "--quiet", "--imei", kSimImei});
    ConfigurationImage image;
    ApplyDefaults(image);
    Quiet observer;
    RecordingKeeper keeper;
    keeper.check = CheckOf(ControllerMatch::OtherSite);
    std::atomic<bool> stop{false};
    StoppedWhileAsking consent(stop);
    TransferOptions options;
    options.stop = &stop;
    options.keeping = &keeper;
    options.consent = &consent;
    const TransferOutcome outcome = RunTransferAction(tmProgram, line.port, image, observer, options);
    EXPECT_EQ(outcome.result.kind, TransferResultKind::Interrupted);
    EXPECT_EQ(outcome.text, "Передача прервана\nКонтроллер не изменён.");
    EXPECT_EQ(line.sim.count("write"), 0);
}

// A read with a keeper asks the IMEI too (without one its frames stay as they are), so
// the window can offer to bind an unbound controller; another site's controller is read
// all the same, but what it holds is not kept for the open site. A comparison is not
// checked at all, and the IMEI read is checked with the IMEI it read.
TEST(TransferRecord, AReadIsCheckedAndKeptOnlyForTheSitesOwnOrAnUnboundController)
{
    const struct {
        const char* name;
        TransferMode mode;
        bool withKeeper;
        ControllerMatch match;
        int imeiRequests;
        int keepCalls;
        std::vector<std::string> troubles;
    } cases[] = {
        {"read without a keeper", tmRead, false, ControllerMatch::Own, 0, 0, {}},
        {"read, unbound", tmRead, true, ControllerMatch::Unbound, 1, 1, {}},
        {"read, own", tmRead, true, ControllerMatch::Own, 1, 1, {}},
        {"read, other site", tmRead, true, ControllerMatch::OtherSite, 1, 0,
         {"Считанная конфигурация не сохранена в объекте «Аптека»: контроллер принадлежит объекту «Банк»."}},
        {"compare", tmCompare, true, ControllerMatch::Own, 0, 1, {}},
        {"IMEI", tmReadImei, true, ControllerMatch::Unbound, 1, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimPort line({"--fast", "--quiet", "--imei", kSimImei});
        ConfigurationImage image;
        ApplyDefaults(image);
        Quiet observer;
        RecordingKeeper keeper;
        keeper.check = CheckOf(c.match);
        TransferOptions options;
        if (c.withKeeper)
            options.keeping = &keeper;
        const TransferOutcome outcome = RunTransferAction(c.mode, line.port, image, observer, options);
        EXPECT_TRUE(outcome.succeeded || c.mode == tmCompare) << outcome.text;
        EXPECT_EQ(line.sim.count("imei"), c.imeiRequests);
        EXPECT_EQ(keeper.checkedImei.size(), c.withKeeper && c.mode != tmCompare ? 1u : 0u);
        EXPECT_EQ(outcome.controller.has_value(), !keeper.checkedImei.empty());
        EXPECT_EQ(keeper.keepCalls, c.keepCalls);
        EXPECT_EQ(outcome.troubles, c.troubles);
        if (c.mode == tmRead) {
            EXPECT_EQ(LastJournalLine().imei, c.imeiRequests > 0 ? kSimImei : "");
        }
    }
}

} // namespace
} // namespace tarnex
