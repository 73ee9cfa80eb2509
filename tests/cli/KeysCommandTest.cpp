// tarnex-cli keys export / import as processes: the list carried from one file to
// another, and a bad list refused by line with the file untouched.
#include "image/ConfigFile.h"
#include "image/Encoders.h"
#include "image/KeyFields.h"

#include "support/PtyPair.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>

// Declared here so that RunOnTerminal can hand the test's own environment, including any locale
// variables it has set, to the spawned tarnex-cli.
extern char** environ;

namespace tarnex {
namespace {

using test::RunCli;

// Each test gets its own temporary directory, and Save and Write place the files they make there
// under the given name.
class CliKeysTest : public ::testing::Test {
protected:
    // A failed save is only a non-fatal expectation, so the path is returned either way and the
    // test goes on against whatever is on disk.
    std::string Save(const ConfigurationImage& image, const std::string& name)
    {
        const auto path = dir.file(name).string();
        EXPECT_EQ(SaveConfigFile(image, path).status, 0);
        return path;
    }
    // Writes the text byte for byte in binary mode, which is how malformed or control-byte lists
    // are made. The temporary stream is closed at the end of the statement, so the file is
    // complete before its path is returned.
    std::string Write(const std::string& name, const std::string& text)
    {
        const auto path = dir.file(name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    test::TempDir dir;
};

// Key slot 2 is exported as row 3, so rows count from one. A key with no perimeters leaves that
// last cell empty.
TEST_F(CliKeysTest, ExportThenImportCarriesTheKeysToAnotherFile)
{
    ConfigurationImage site;
    ApplyDefaults(site);
    EncodeKeyCode(site, 2, "0123456789ABCDEF");
    WriteTextField(site, key::User(2), "\xC8\xE2\xE0\xED"); // "Иван"
    const auto from = Save(site, "site.cnt");
    ConfigurationImage other;
    ApplyDefaults(other);
    const auto to = Save(other, "other.cnt");
    const auto csv = dir.file("keys.csv").string();

    auto run = RunCli({"keys", "export", from, csv});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The export is the header plus one row, which means only the slot holding a key is listed.
    EXPECT_EQ(test::ReadWhole(csv), "row,code,name,perimeters\n3,0123456789ABCDEF,Иван,\n");
    run = RunCli({"keys", "import", to, csv});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    ConfigurationImage loaded;
    ASSERT_EQ(LoadConfigFile(loaded, to), kConfigLoaded);
    // The whole touch-key area of the target equals the source, so the import stores the code and
    // the name in the form the image holds them.
    EXPECT_TRUE(AreaEquals(loaded, site, AreaId::TouchKey));
    // "-" sends the export to standard output, and exporting the target again gives the same list
    // as exporting the source.
    EXPECT_EQ(RunCli({"keys", "export", to, "-"}).out, test::ReadWhole(csv));
}

TEST_F(CliKeysTest, BadListIsRefusedByLineAndTheFileIsUntouched)
{
    ConfigurationImage image;
    ApplyDefaults(image);
    const auto file = Save(image, "site.cnt");
    const std::string before = test::ReadWhole(file);
    const auto csv = Write("bad.csv", "row,code,name,perimeters\n1,0123456789ABCDEF,,\n2,0123456789ABCDEF,,\n3,XYZ,,\n");

    const auto run = RunCli({"keys", "import", file, csv, "--lang", "en"});

    // Exit code 65 is given for a list that parses but carries bad data, as opposed to 64 for
    // wrong arguments.
    EXPECT_EQ(run.exitCode, 65);
    // A duplicate is reported on the later line and names the earlier one. Both faults are
    // reported in one run, so checking goes on past the first error.
    EXPECT_NE(run.err.find("bad.csv: line 3: key code 0123456789ABCDEF is also on line 2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("bad.csv: line 4: key code \"XYZ\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("site.cnt is unchanged"), std::string::npos) << run.err;
    // The configuration file is byte-identical afterwards, so no row is applied when any row is
    // bad.
    EXPECT_EQ(test::ReadWhole(file), before);
    // In Russian (the locale's language here), every line is Russian.
    const auto russian = RunCli({"keys", "import", file, csv});
    EXPECT_NE(russian.err.find("bad.csv: строка 3: код ключа 0123456789ABCDEF есть и в строке 2\n"), std::string::npos)
        << russian.err;
    EXPECT_NE(russian.err.find("site.cnt не изменён\n"), std::string::npos) << russian.err;
}

// tarnex-cli with its standard output on a terminal (the slave side of `pty`): what
// the terminal receives.
std::string RunOnTerminal(std::vector<std::string> words, test::PtyPair& pty)
{
    // The program's path becomes argv[0], as posix_spawn does not add it.
    words.insert(words.begin(), TARNEX_CLI_PATH);
    std::vector<char*> argv = test::ArgvOf(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptor 1 goes to the pty's slave, so stderr and stdin are inherited. O_NOCTTY keeps
    // the child from taking the slave as its controlling terminal.
    posix_spawn_file_actions_addopen(&actions, 1, pty.slavePath().c_str(), O_WRONLY | O_NOCTTY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, TARNEX_CLI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0);
    int status = 0;
    // The wait is retried while it is interrupted by a signal, and it is skipped when the spawn
    // failed, since pid is then not a child. The exit status is not checked.
    while (rc == 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return pty.receive(4096, 200);
}

// A name with a control byte (from a file; an import refuses it) reaches a terminal
// escaped and a file as it is; a refused list echoes its cells escaped.
TEST_F(CliKeysTest, ControlBytesReachNoTerminal)
{
    ConfigurationImage image;
    ApplyDefaults(image);
    WriteTextField(image, key::User(0), "A\x1B" "c");
    const auto file = Save(image, "site.cnt");
    test::PtyPair terminal;
    // Slot 0 has a name but no code, hence the empty code cell. On a terminal, ESC is shown as the
    // four characters \x1B.
    EXPECT_EQ(RunOnTerminal({"keys", "export", file, "-"}, terminal), "row,code,name,perimeters\n1,,A\\x1Bc,\n");
    // The same export through a pipe keeps the raw ESC byte.
    EXPECT_EQ(RunCli({"keys", "export", file, "-"}).out, "row,code,name,perimeters\n1,,A\x1B" "c,\n");

    // This list has no header row, and both the code and the quoted name carry an ESC sequence.
    const auto csv = Write("bad.csv", "1,\x1B[2J,\"B\x1B[2J\",\n");
    const auto run = RunCli({"keys", "import", file, csv, "--lang", "en"});
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_NE(run.err.find("key code \"\\x1B[2J\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("name \"B\\x1B[2J\""), std::string::npos) << run.err;
    // Not one raw ESC byte reaches stderr, only the escaped form.
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
}

// The locale's variables of the programs this test starts, restored when it goes.
class LocaleVariables {
public:
    // The earlier value, or its absence, is recorded before it is overwritten, so that it can be
    // put back.
    void Set(const char* name, const char* value)
    {
        const char* was = std::getenv(name);
        saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        ::setenv(name, value, 1);
    }
    // Restoring goes in reverse order, so a name set twice ends with the value it had before the
    // first Set.
    ~LocaleVariables()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1) : ::unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The export separates with ";" where the locale's numbers take a decimal comma (as a
// spreadsheet of that language reads it), "," elsewhere; --separator chooses.
TEST_F(CliKeysTest, ExportSeparatorFollowsTheLocalesDecimalSeparator)
{
    ConfigurationImage image;
    ApplyDefaults(image);
    EncodeKeyCode(image, 0, "0123456789ABCDEF");
    const auto file = Save(image, "site.cnt");
    const struct {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        std::vector<std::string> option;
        std::string header;
    } cases[] = {
        {"", "", "ru_RU.UTF-8", {}, "row;code;name;perimeters"},
        {"", "", "de_DE.UTF-8", {}, "row;code;name;perimeters"},
        {"", "", "C.UTF-8", {}, "row,code,name,perimeters"},
        {"", "", "en_GB.UTF-8", {}, "row,code,name,perimeters"},
        {"", "en_US.UTF-8", "ru_RU.UTF-8", {}, "row,code,name,perimeters"},
        {"fr_FR.UTF-8", "en_US.UTF-8", "", {}, "row;code;name;perimeters"},
        {"", "", "ru_RU.UTF-8", {"--separator", ","}, "row,code,name,perimeters"},
        {"", "", "en_US.UTF-8", {"--separator", ";"}, "row;code;name;perimeters"},
    };
    for (const auto& c : cases) {
        // The object lives inside the loop, so each case's variables are undone before the next
        // case sets its own.
        LocaleVariables locale;
        locale.Set("LC_ALL", c.lcAll);
        locale.Set("LC_NUMERIC", c.lcNumeric);
        locale.Set("LANG", c.lang);
        std::vector<std::string> words{"keys", "export", file, "-"};
        words.insert(words.end(), c.option.begin(), c.option.end());
        const auto run = RunCli(words);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Only the header line is compared, and the separator shows in it. An empty LC_ALL or
        // LC_NUMERIC does not count, so in case 5 LC_NUMERIC overrides LANG, and in case 6 LC_ALL
        // overrides LC_NUMERIC.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.header) << c.lcAll << c.lcNumeric << c.lang;
    }
    // A separator of "|" is refused as a usage error.
    EXPECT_EQ(RunCli({"keys", "export", file, "-", "--separator", "|"}).exitCode, 64);
}

// Exit code 66 is for an input that is missing, 73 for an output that cannot be created, and 64
// for an unknown subcommand.
TEST_F(CliKeysTest, MissingFilesAndWordsGetTheirExitCodes)
{
    // The image is left without defaults. It only has to exist as a file for the missing-file and
    // bad-word cases.
    ConfigurationImage image;
    const auto file = Save(image, "site.cnt");
    EXPECT_EQ(RunCli({"keys", "import", file, dir.file("none.csv").string()}).exitCode, 66);
    EXPECT_EQ(RunCli({"keys", "export", dir.file("none.cnt").string(), "-"}).exitCode, 66);
    EXPECT_EQ(RunCli({"keys", "export", file, dir.file("no/such/folder.csv").string()}).exitCode, 73);
    EXPECT_EQ(RunCli({"keys", "rename", file}).exitCode, 64);
}

} // namespace
} // namespace tarnex
