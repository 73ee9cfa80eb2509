// tarnex-cli program / read / compare / imei as a process against tarnex-sim: exit codes,
// the texts on stdout and stderr, what lands in the controller and in the file.
#include "image/ConfigFile.h"
#include "image/ConnectionFields.h"
#include "link/Journal.h"

#include "support/RunProcess.h"
#include "support/SimMemory.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace tarnex {
namespace {

namespace fs = std::filesystem;
using test::AreaHex;
using test::ProcessRun;
using test::ReadWhole;
using test::RunCli;
using test::SimAreaHex;
using test::SimProcess;
using test::TempDir;

// Defaults with every connection set to the modem type and a run-time word: what the
// controller must get is the same with both undone.
ConfigurationImage InstallerImage()
{
    ConfigurationImage image;
    ApplyDefaults(image);
    for (int c = 0; c < ConnectionRecord::kCount; ++c)
        WriteBits(image, connection::Type(c), 1);
    image.MainEeprom[200] = 0x5A;
    image.TouchKeyEeprom[815] = 0xA5;
    image.FlashSaveArea[0] = 0x21;
    return image;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A text as a journal line keeps it: line breaks inside it become blanks.
std::string Flattened(std::string text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\n')
            text[i] = ' ';
    return text;
}

class CliTransferTest : public ::testing::Test {
protected:
    std::string Save(const ConfigurationImage& image, const std::string& name)
    {
        const auto path = dir.file(name).string();
        EXPECT_EQ(SaveConfigFile(image, path).status, 0);
        return path;
    }

    TempDir dir;
    SimProcess sim{{"--fast", "--quiet"}};
};

// Each pass starts a fresh CLI process against the same simulator, so the second run writes over
// what the first one left in the controller.
TEST_F(CliTransferTest, ProgramWritesTheFileAsTheWindowWouldAndSaysSoOnStdout)
{
    const ConfigurationImage image = InstallerImage();
    const auto file = Save(image, "install.cnt");

    // An installer programs one controller after another from the same file.
    for (int controller = 0; controller < 2; ++controller) {
        const ProcessRun run = RunCli({"program", file, "--port", sim.device()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "Программирование завершено успешно\n");
        // Not a terminal: plain step lines, no bar redrawn with carriage returns.
        EXPECT_TRUE(Contains(run.err, "Идентификация...\nПрограммирование [1-й блок] ...\n"
                                      "Чтение конфигурации [1-й блок] ...\n"))
            << run.err;
        EXPECT_FALSE(Contains(run.err, "\r"));
    }

    // The controller's expected content is the file's image after two changes: every connection's
    // type bit is cleared back to voice, and the flash save area is normalised. The comparison is
    // made per transfer block, labelled with the block's name.
    ConfigurationImage expected = image;
    ResetConnectionsToVoice(expected);
    NormaliseFlashSaveArea(expected.FlashSaveArea);
    for (const auto& block : kTransferBlocks)
        EXPECT_EQ(SimAreaHex(sim, block.id), AreaHex(expected, block.id)) << block.transferBlock;
    // Each successful program sends one "end", so two runs must be seen as two.
    EXPECT_TRUE(sim.waitForCount("end", 2));
    // The file itself is left as it was.
    ConfigurationImage reloaded;
    // The loaded file must equal the image that was saved, so the conversions made for the
    // controller are never written back into the file.
    ASSERT_EQ(LoadConfigFile(reloaded, file), kConfigLoaded);
    EXPECT_EQ(reloaded, image);
}

// The result is the command's output, red or blue: on stdout; stderr has the steps.
TEST_F(CliTransferTest, ProgramFailureIsTheOutputOnStdoutWithExit1AndJournalled)
{
    // One file serves both cases. Each case starts its own faulty simulator, so the fixture's
    // simulator stays out of this test.
    const auto file = Save(InstallerImage(), "install.cnt");
    const struct {
        const char* fault;
        std::string result;
    } cases[] = {
        {"write-status=7 1 write", "Ошибка передачи данных, код ошибки 7\n"},
        // The line stops taking data after the last read-back: the end cannot go out.
        {"stall-after-reply=12 read",
         "Программирование не завершено: команда завершения не передана\nКонтроллер хранит записанную конфигурацию, "
         "но не получил команду завершения программирования. Проверьте связь и запрограммируйте контроллер снова "
         "полностью.\n"},
    };
    for (const auto& c : cases) {
        // The fault words go to the simulator as they stand.
        SimProcess faulty({"--fast", "--quiet", "--fault", c.fault});
        const ProcessRun run = RunCli({"program", file, "--port", faulty.device()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, c.result);
        // The result text must appear only on stdout. If stderr held it too, the operator would
        // see it twice.
        EXPECT_FALSE(Contains(run.err, c.result)) << run.err;
        // Neither fault lets the end command through. The first stops at a write, the second at
        // the line.
        EXPECT_EQ(faulty.count("end"), 0);
        // The journal is read from the default path that the CLI writes to. Its last entry is
        // taken as this run's.
        const auto journal = ReadJournal(DefaultJournalPath());
        ASSERT_FALSE(journal.empty());
        // Flattened keeps the final newline, so "result + \n" is compared. In the second case, its
        // two lines become one line joined by a blank, with the trailing newline kept.
        EXPECT_EQ(journal.back().result + "\n", Flattened(c.result));
        EXPECT_EQ(journal.back().file, file);
    }
}

// Two kinds of bad file, each checked in two languages and with two commands. That makes eight
// runs, and none of them may reach the controller.
TEST_F(CliTransferTest, FileThatDoesNotLoadIsRefusedBeforeAnythingIsSent)
{
    const auto good = Save(InstallerImage(), "good.cnt");
    std::string bytes = ReadWhole(good);
    // Flipping one bit inside the saved file must give a check-byte failure. This relies on the
    // saved file being longer than 600 bytes.
    bytes[600] ^= 0x10;
    const auto damaged = dir.file("damaged.cnt").string();
    std::ofstream(damaged, std::ios::binary) << bytes;

    const struct {
        std::string path;
        std::string language;
        std::string message;
    } cases[] = {
        {dir.file("absent.cnt").string(), "en", "cannot be opened, read or has an unknown header"},
        {damaged, "en", "a check byte differs"},
        {dir.file("absent.cnt").string(), "ru", "не открывается, не читается или имеет неизвестный заголовок"},
        {damaged, "ru", "контрольный байт не совпадает"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"program", "compare"}) {
            // The port is real and the simulator answers, so any refusal here comes from loading
            // the file.
            const ProcessRun run = RunCli({command, c.path, "--port", sim.device(), "--lang", c.language});
            EXPECT_EQ(run.exitCode, 66) << command;
            // The message is the path, a colon and a blank, then the text in the chosen language.
            EXPECT_TRUE(Contains(run.err, c.path + ": " + c.message)) << run.err;
        }
    }
    // The simulator saw no identify request across all eight runs, so the file check comes before
    // any traffic.
    EXPECT_EQ(sim.count("identify"), 0);
}

TEST_F(CliTransferTest, ReadWritesTheFileOnlyWhenAllBlocksCame)
{
    const auto file = dir.file("read.cnt").string();
    // The target file does not exist yet, so a successful read creates it.
    const ProcessRun run = RunCli({"read", file, "--port", sim.device()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Конфигурация считана\n");
    ConfigurationImage read;
    ASSERT_EQ(LoadConfigFile(read, file), kConfigLoaded);
    for (const auto& block : kTransferBlocks)
        EXPECT_EQ(AreaHex(read, block.id), SimAreaHex(sim, block.id));

    // A read that breaks off in block 4 leaves the earlier file as it was.
    const std::string earlier = ReadWhole(file);
    // This changes the simulator's memory. A read that did complete would now produce a file
    // different from the earlier one, so an unchanged file shows the broken read wrote nothing.
    sim.control("poke 300 77");
    sim.control("fault hangup-after=6 read");
    const ProcessRun broken = RunCli({"read", file, "--port", sim.device()});
    EXPECT_EQ(broken.exitCode, 1);
    // Contains rather than equality: only the presence of this line on stdout is checked.
    EXPECT_TRUE(Contains(broken.out, "Ошибка передачи данных\n")) << broken.out;
    EXPECT_EQ(ReadWhole(file), earlier);
}

// The installer's file keeps its modem-type connections (bit 6 of byte 9): compare
// must judge the file as programming sent it, as equal.
TEST_F(CliTransferTest, CompareExitCodeTellsEqualFromDifferent)
{
    const auto file = Save(InstallerImage(), "mine.cnt");
    // Programming first puts the file's content into the controller with its type bits reset.
    // Compare must still report equal against the file that holds the modem types.
    ASSERT_EQ(RunCli({"program", file, "--port", sim.device()}).exitCode, 0);
    sim.control("set runtime 4660"); // the controller's clock word moves on

    // Equal despite the run-time word having been changed just above.
    const ProcessRun equal = RunCli({"compare", file, "--port", sim.device()});
    EXPECT_EQ(equal.exitCode, 0) << equal.err;
    EXPECT_EQ(equal.out, "Конфигурация контроллера соответствует текущей\n");

    // One controller byte changed through the simulator's control channel is enough to make the
    // compare differ, and the exit code becomes 1.
    sim.control("poke 1847 00");
    const ProcessRun different = RunCli({"compare", file, "--port", sim.device()});
    EXPECT_EQ(different.exitCode, 1);
    // Equal or not, the answer is on the same stream.
    EXPECT_EQ(different.out, "Конфигурация контроллера отличается от текущей\n") << different.err;
}

TEST_F(CliTransferTest, ImeiPrintsTheTwentyCharacters)
{
    const ProcessRun run = RunCli({"imei", "--port", sim.device()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The simulator's default reply is printed after "IMEI " on one line.
    EXPECT_EQ(run.out, "IMEI 352099001761481\n");

    // A controller version the CLI refuses: exit 1, and the refusal is on stdout like any other
    // result.
    sim.control("set version QK.05.05");
    const ProcessRun refused = RunCli({"imei", "--port", sim.device()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "Контроллер версии QK.05.05 не поддерживается\n") << refused.err;
}

// Version and IMEI bytes come from the line, the journal's columns from a file: whatever
// they hold reaches the terminal as characters and \xNN escapes, never as controls, the
// same way `info` shows them.
TEST(CliTransfer, TextsFromTheLineOrTheJournalReachTheTerminalOnlyAsEscapes)
{
    // No fixture: this test starts two simulators, one reporting a version made of control bytes
    // and one with default settings.
    test::TempDir dir;
    const auto file = dir.file("site.cnt").string();
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    ASSERT_EQ(SaveConfigFile(defaults, file).status, 0);
    // The control bytes of the version appear as \x1B and \x98, while "[2J" and "Q" stay as
    // characters.
    const std::string unsupported = "Контроллер версии \\x1B[2J\\x98Q не поддерживается\n";
    {
        SimProcess sim({"--fast", "--quiet", "--version", "\x1B[2J\x98Q"});
        // All seven commands that identify the controller must refuse in the same way. Each must
        // give exit 1, the escaped text on stdout, and no raw escape byte on either stream.
        const std::vector<std::vector<std::string>> commands = {
            {"program", file, "--port", sim.device()},
            {"program", file, "--port", sim.device(), "--changed-only"},
            {"read", dir.file("read.cnt").string(), "--port", sim.device()},
            {"compare", file, "--port", sim.device()},
            {"diff", file, "--port", sim.device()},
            {"backups", "--port", sim.device()},
            {"imei", "--port", sim.device()},
        };
        for (const auto& words : commands) {
            const ProcessRun run = RunCli(words);
            EXPECT_EQ(run.exitCode, 1) << words[0];
            EXPECT_EQ(run.out, unsupported) << words[0];
            EXPECT_FALSE(Contains(run.out + run.err, "\x1B")) << words[0];
        }
    }
    SimProcess sim({"--fast", "--quiet"});
    // The 18 characters are "IMEI ", one escape byte, "]0;owned", one bell byte and " 35".
    sim.control("set imei IMEI \x1B]0;owned\x07 35"); // 18 of the reply's 20 characters
    const ProcessRun imei = RunCli({"imei", "--port", sim.device()});
    EXPECT_EQ(imei.exitCode, 0) << imei.err;
    // The two control bytes are escaped, and the reply is padded with two blanks up to its 20
    // characters.
    EXPECT_EQ(imei.out, "IMEI \\x1B]0;owned\\x07 35  \n");

    // The journal needs no port. Its entries from the refused runs above hold the version text,
    // which must come out escaped.
    const ProcessRun journal = RunCli({"journal"});
    EXPECT_EQ(journal.exitCode, 0) << journal.err;
    EXPECT_FALSE(Contains(journal.out + journal.err, "\x1B")) << journal.out;
    EXPECT_TRUE(Contains(journal.out, "\\x1B[2J")) << journal.out;
}

TEST(CliTransfer, MissingPortIsTheRedPortMessage)
{
    // A port path with no device behind it.
    const ProcessRun run = RunCli({"imei", "--port", "/dev/no-such-port"});
    EXPECT_EQ(run.exitCode, 1);
    // The system-level detail goes to stderr, prefixed with the path. The user-facing message goes
    // to stdout.
    EXPECT_TRUE(Contains(run.err, "/dev/no-such-port: Unable to open com port")) << run.err;
    EXPECT_TRUE(Contains(run.out, "Указанный COM порт не найден\n")) << run.out;
}

// The environment of the programs this test starts, restored when it goes.
class Environment {
public:
    // Records the previous value, or its absence, before overwriting, so the destructor can undo
    // it.
    void Set(const char* name, const char* value)
    {
        if (const char* was = std::getenv(name))
            saved_.emplace_back(name, was);
        else
            saved_.emplace_back(name, std::nullopt);
        ::setenv(name, value, 1);
    }
    // Restores in reverse order of Set. If a name was set twice, the value saved first, the one
    // before this object, is what remains.
    ~Environment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    // Name paired with the earlier value; nullopt means the variable was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(CliTransfer, MessagesFollowLangElseTheLocaleElseRussian)
{
    const std::string russian = "Указанный COM порт не найден\nУстройства /dev/no-such-port нет";
    const std::string english = "The selected COM port was not found\nThere is no device /dev/no-such-port";
    const struct {
        std::vector<std::string> words;
        const char* language; // LANGUAGE
        const char* lang;     // LANG
        // A reference to one of the two local strings above, which outlive the array.
        const std::string& expected;
    } cases[] = {
        {{"--lang", "en", "imei", "--port", "/dev/no-such-port"}, "", "C.UTF-8", english},
        {{"imei", "--port", "/dev/no-such-port", "--lang", "en"}, "", "C.UTF-8", english},
        {{"imei", "--port", "/dev/no-such-port"}, "", "en_GB.UTF-8", english},
        {{"imei", "--port", "/dev/no-such-port"}, "de:en", "C", english},
        {{"imei", "--port", "/dev/no-such-port"}, "", "de_DE.UTF-8", russian},
        {{"imei", "--port", "/dev/no-such-port", "--lang", "ru"}, "", "en_US.UTF-8", russian},
    };
    for (const auto& c : cases) {
        // Created inside the loop, so each case's variables are restored before the next case sets
        // its own.
        Environment environment;
        // An empty LANGUAGE is set as empty, not unset.
        environment.Set("LANGUAGE", c.language);
        environment.Set("LANG", c.lang);
        const ProcessRun run = RunCli(c.words);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(Contains(run.out, c.expected)) << c.lang << "\n" << run.out;
    }
    // A --lang value other than en or ru is a usage error, exit 64.
    EXPECT_EQ(RunCli({"--lang", "de", "imei", "--port", "/dev/x"}).exitCode, 64);
}

TEST(CliTransfer, WrongArgumentsAreUsageErrors)
{
    // In order: missing --port, missing file, two files, --port without a value, an unknown
    // option, imei without a port, and imei given a file.
    const std::vector<std::vector<std::string>> cases = {
        {"program", "a.cnt"}, {"program", "--port", "/dev/x"}, {"program", "a.cnt", "b.cnt", "--port", "/dev/x"},
        {"read", "a.cnt", "--port"}, {"compare", "a.cnt", "--baud", "9600", "--port", "/dev/x"},
        {"imei"}, {"imei", "a.cnt", "--port", "/dev/x"},
    };
    for (const auto& words : cases) {
        const ProcessRun run = RunCli(words);
        EXPECT_EQ(run.exitCode, 64) << words[0] << " " << words.size();
        // words[0] is the command in every case, and the usage line names it.
        EXPECT_TRUE(Contains(run.err, "usage: tarnex-cli " + words[0])) << run.err;
    }
}

} // namespace
} // namespace tarnex
