// tarnex-cli program --changed-only, several --port at once, backups and journal, as a
// process against tarnex-sim emulators.
#include "image/ConfigFile.h"
#include "image/ConnectionFields.h"
#include "image/Records.h"
#include "link/Journal.h"

#include "support/RunProcess.h"
#include "support/SimMemory.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace tarnex {
namespace {

using test::AreaHex;
using test::RunCli;
using test::SimAreaHex;
using test::SimProcess;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Imei(int n) { return "IMEI 35209900176148" + std::to_string(n); }

class CliSeriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
        ApplyDefaults(image);
        NormaliseFlashSaveArea(image.FlashSaveArea);
        ASSERT_EQ(SaveConfigFile(image, base).status, 0);
    }

    // What the controllers hold, with connection 2's phone number (ModemEeprom bytes
    // 17-25, all inside the chunk at 13) changed.
    std::string SaveFile()
    {
        auto number = Bytes(image, connection::Phone(1).bytes);
        std::fill(number.begin(), number.end(), Byte{0x42});
        const auto path = dir.file("install.cnt").string();
        EXPECT_EQ(SaveConfigFile(image, path).status, 0);
        return path;
    }

    std::unique_ptr<SimProcess> StartSim(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--fast", "--quiet", "--load", base});
        return std::make_unique<SimProcess>(args);
    }

    void ExpectControllerHolds(SimProcess& sim, const ConfigurationImage& want)
    {
        for (const auto& block : kTransferBlocks)
            EXPECT_EQ(SimAreaHex(sim, block.id), AreaHex(want, block.id)) << "block " << block.transferBlock;
    }

    test::TempDir dir;
    const std::string base = dir.file("controller.cnt").string();
    ConfigurationImage image;
};

TEST_F(CliSeriesTest, FourControllersAtOnceOneRefusingTheOthersProgrammed)
{
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (int n = 1; n <= 4; ++n) {
        std::vector<std::string> args{"--imei", Imei(n)};
        if (n == 3)
            args.insert(args.end(), {"--fault", "write-status=9:write"});
        sims.push_back(StartSim(args));
    }
    const auto file = SaveFile();
    std::vector<std::string> words{"program", file, "--changed-only"};
    for (const auto& sim : sims)
        words.insert(words.end(), {"--port", sim->device()});

    const auto run = RunCli(words);

    EXPECT_EQ(run.exitCode, 1) << run.err;
    for (int n = 1; n <= 4; ++n) {
        SimProcess& sim = *sims[static_cast<std::size_t>(n - 1)];
        // Summary: the port's line carries its IMEI and its own result.
        const auto line = run.out.substr(run.out.find(sim.device()));
        const auto result = line.substr(0, line.find('\n'));
        EXPECT_TRUE(Contains(result, "35209900176148" + std::to_string(n))) << result;
        if (n == 3) {
            EXPECT_TRUE(Contains(result, "Ошибка передачи данных, код ошибки 9, блок 4")) << result;
            EXPECT_EQ(sim.count("end"), 0);
        } else {
            EXPECT_TRUE(Contains(result, "Программирование завершено успешно: 13 байт")) << result;
            ExpectControllerHolds(sim, image);
            EXPECT_EQ(sim.count("write"), 1);
        }
    }
    // Progress lines name their port (stderr is no terminal here), padded to the longest
    // port name: /dev/pts/9 beside /dev/pts/10 gets one more blank.
    const std::regex progressLine("(^|\\n)" + sims[0]->device() + " +Программирование \\[4-й блок\\] \\.\\.\\.");
    EXPECT_TRUE(std::regex_search(run.err, progressLine)) << run.err;

    const auto journal = ReadJournal(dir.path() / "data" / "tarnex" / "journal.tsv");
    ASSERT_EQ(journal.size(), 4u);
    for (const auto& entry : journal) {
        EXPECT_EQ(entry.action, JournalAction::SafeProgram);
        EXPECT_FALSE(entry.backup.empty());
        EXPECT_EQ(entry.bytesWritten, Contains(entry.result, "успешно") ? 13 : 0);
    }
    const auto backups = RunCli({"backups"});
    EXPECT_EQ(backups.exitCode, 0) << backups.err;
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(Contains(backups.out, "/backups/35209900176148" + std::to_string(n) + "/")) << backups.out;
}

TEST_F(CliSeriesTest, ChangedOnlyTwiceWritesOnceKeepsOneBackupAndJournalsBoth)
{
    const auto simProcess = StartSim({});
    SimProcess& sim = *simProcess;
    const auto file = SaveFile();
    const auto first = RunCli({"program", file, "--port", sim.device(), "--changed-only"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(Contains(first.out, "13 байт")) << first.out;
    ASSERT_TRUE(sim.waitForCount("end", 1));

    const auto second = RunCli({"program", file, "--port", sim.device(), "--changed-only"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(Contains(second.out, "Конфигурация контроллера соответствует текущей")) << second.out;
    EXPECT_EQ(sim.count("write"), 1);
    EXPECT_EQ(sim.count("end"), 1);

    // Two backups: before the first write, and the programmed state seen by the second.
    const auto listed = RunCli({"backups", "--port", sim.device()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 3) << listed.out;
    EXPECT_EQ(RunCli({"program", file, "--port", sim.device(), "--changed-only"}).exitCode, 0);
    EXPECT_EQ(RunCli({"backups"}).out, listed.out); // equal to the newest copy: not kept again

    const auto journal = RunCli({"journal"});
    EXPECT_EQ(journal.exitCode, 0);
    EXPECT_EQ(std::count(journal.out.begin(), journal.out.end(), '\n'), 5) << journal.out; // heading + 4
    EXPECT_TRUE(Contains(journal.out, "imei")) << journal.out; // backups --port asked the IMEI
    EXPECT_TRUE(Contains(journal.out, "Результат")) << journal.out; // the heading in the interface's language
}

// A damage the frame's check byte cannot see makes the one read of --changed-only take a
// differing chunk for equal; --verify-all reads the whole controller again at the end.
TEST_F(CliSeriesTest, VerifyAllCatchesWhatTheOneReadOfChangedOnlyMissed)
{
    // The file holds 0x77 at MainEeprom byte 200 (address 464); the controller 0x77 ^ 0x5A,
    // and its first read of that byte comes back altered by 0x5A: equal to the file.
    image.MainEeprom[200] = 0x77;
    const auto file = dir.file("install.cnt").string();
    ASSERT_EQ(SaveConfigFile(image, file).status, 0);
    const struct {
        std::vector<std::string> options;
        int exitCode;
        std::string result;
    } cases[] = {
        {{}, 0, "Конфигурация контроллера соответствует текущей\n"},
        {{"--verify-all"}, 1, "Конфигурация контроллера отличается от текущей, блок 2\n"},
    };
    for (const auto& c : cases) {
        const auto simProcess = StartSim({"--fault", "corrupt-read=464 1 read"});
        SimProcess& sim = *simProcess;
        ASSERT_EQ(sim.control("poke 464 2D").rfind("ok", 0), 0u);
        std::vector<std::string> words{"program", file, "--port", sim.device(), "--changed-only"};
        words.insert(words.end(), c.options.begin(), c.options.end());

        const auto run = RunCli(words);

        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out, c.result);
        // The second whole read stops at block 2, where the controller differs.
        EXPECT_EQ(sim.count("read"), c.options.empty() ? 12 : 12 + 4);
        EXPECT_EQ(sim.count("write"), 0);
    }
}

TEST_F(CliSeriesTest, EveryTransferOfTheToolIsJournalledAndAReadKeepsABackup)
{
    SimProcess sim({"--fast", "--quiet"});
    const auto file = dir.file("read.cnt").string();
    EXPECT_EQ(RunCli({"read", file, "--port", sim.device()}).exitCode, 0);
    EXPECT_EQ(RunCli({"compare", file, "--port", sim.device()}).exitCode, 0);
    EXPECT_EQ(RunCli({"imei", "--port", sim.device()}).exitCode, 0);
    EXPECT_EQ(RunCli({"program", file, "--port", sim.device()}).exitCode, 0);

    const auto journal = ReadJournal(dir.path() / "data" / "tarnex" / "journal.tsv");
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0].action, JournalAction::Read);
    EXPECT_EQ(journal[0].result, "Конфигурация считана");
    EXPECT_TRUE(Contains(journal[0].backup, "/backups/unknown/")) << journal[0].backup;
    EXPECT_EQ(journal[1].action, JournalAction::Compare);
    EXPECT_EQ(journal[2].imei, "IMEI 352099001761481");
    EXPECT_EQ(journal[3].action, JournalAction::Program);
    EXPECT_EQ(journal[3].bytesWritten, 1840);
    EXPECT_EQ(journal[3].port, sim.device());
    EXPECT_EQ(journal[3].version, "QK.05.06");
    // What was programmed, read into or compared, and into which controller.
    EXPECT_EQ(journal[3].imei, "IMEI 352099001761481");
    for (const std::size_t i : {0u, 1u, 3u})
        EXPECT_EQ(journal[i].file, file) << journal[i].action;
    EXPECT_EQ(journal[2].file, "");
}

// A full program of several controllers names each of them in its table and journal.
TEST_F(CliSeriesTest, PlainProgrammingOfASeriesNamesEachController)
{
    const auto first = StartSim({"--imei", Imei(1)});
    const auto second = StartSim({"--imei", Imei(2)});
    const auto file = SaveFile();

    const auto run = RunCli({"program", file, "--port", first->device(), "--port", second->device()});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (int n = 1; n <= 2; ++n) {
        const std::string device = (n == 1 ? first : second)->device();
        const auto line = run.out.substr(run.out.find(device));
        EXPECT_TRUE(Contains(line.substr(0, line.find('\n')), "35209900176148" + std::to_string(n))) << run.out;
    }
    const auto journal = ReadJournal(dir.path() / "data" / "tarnex" / "journal.tsv");
    ASSERT_EQ(journal.size(), 2u);
    for (const auto& entry : journal) {
        EXPECT_EQ(entry.action, JournalAction::Program);
        EXPECT_EQ(entry.imei, entry.port == first->device() ? Imei(1) : Imei(2));
        EXPECT_EQ(entry.file, file);
    }
}

// A FIFO at the journal's name once held the tool after programming, its result never
// printed: now the journal line is refused at once and the transfer ends as usual.
TEST_F(CliSeriesTest, AFifoAtTheJournalsNameDoesNotHoldTheTransfer)
{
    auto sim = StartSim({});
    const auto file = SaveFile();
    const auto journal = dir.path() / "data" / "tarnex" / "journal.tsv";
    std::filesystem::create_directories(journal.parent_path());
    ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
    const auto run = test::RunProcess("/usr/bin/timeout",
                                      {"60", TARNEX_CLI_PATH, "program", file, "--port", sim->device(), "--changed-only"});
    EXPECT_EQ(run.exitCode, 0) << (run.exitCode == 124 ? "hung\n" : "") << run.err;
    EXPECT_TRUE(Contains(run.out + run.err, "успешно")) << run.out << run.err;
    EXPECT_TRUE(Contains(run.err, "Строка журнала не записана: " + journal.string())) << run.err;
}

// Nothing kept yet: both lists say so on stderr, in the chosen language, and succeed.
TEST_F(CliSeriesTest, EmptyBackupsAndJournalSaySoInEitherLanguage)
{
    const struct {
        const char* command;
        const char* language;
        const char* words;
    } cases[] = {
        {"backups", "en", "no backups in "},
        {"backups", "ru", "нет резервных копий"},
        {"journal", "en", "journal.tsv is empty"},
        {"journal", "ru", "journal.tsv пуст"},
    };
    for (const auto& c : cases) {
        const auto run = RunCli({c.command, "--lang", c.language});
        EXPECT_EQ(run.exitCode, 0) << c.command;
        EXPECT_EQ(run.out, "") << c.command;
        EXPECT_TRUE(Contains(run.err, c.words)) << run.err;
    }
}

TEST_F(CliSeriesTest, APortGivenTwiceIsAUsageError)
{
    const auto file = SaveFile();
    for (const auto& [language, words] : {std::pair{"en", "/dev/null is given twice"}, {"ru", "/dev/null указан дважды"}}) {
        const auto run = RunCli({"program", file, "--port", "/dev/null", "--port", "/dev/null", "--lang", language});
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_TRUE(Contains(run.err, words)) << run.err;
    }
}

} // namespace
} // namespace tarnex
