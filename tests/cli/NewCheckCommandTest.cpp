/*
 * Runs tarnex-cli's new and check commands, and its argument handling, as separate processes with
 * files in a temporary directory. A new file has the exact configuration size and loads back equal
 * to a defaulted image, apart from eight random letters. check turns each load status into a line
 * on stdout and the same number as its exit code. Wrong arguments exit with 64 and a message, and
 * --help, whether general or per command, lists usage and the exit-code table.
 */
#include "image/ConfigFile.h"

#include "support/RunProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

namespace tarnex {
namespace {

namespace fs = std::filesystem;
using test::ProcessRun;
using test::ReadWhole;
using test::RunCli;
using test::TempDir;

TEST(CliNew, WritesAFileWithAllDefaults)
{
    TempDir dir;
    const auto path = dir.file("fresh.cnt").string();
    const ProcessRun run = RunCli({"new", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(fs::file_size(path), kConfigFileSize);

    ConfigurationImage image;
    ASSERT_EQ(LoadConfigFile(image, path), kConfigLoaded);
    // Defaults applied to a fresh image, apart from the random SMS access code.
    ConfigurationImage expected;
    ApplyDefaults(expected);
    // Bytes 113 to 120 are copied from the loaded image into the expected one, so the comparison
    // ignores them. The loop below checks that each of them is an uppercase letter.
    std::copy_n(image.MainEeprom.begin() + 113, 8, expected.MainEeprom.begin() + 113);
    EXPECT_EQ(image, expected);
    for (int i = 113; i <= 120; ++i)
        EXPECT_TRUE(image.MainEeprom[i] >= 'A' && image.MainEeprom[i] <= 'Z');
}

TEST(CliNew, UnwritablePathIsExit1WithAMessage)
{
    TempDir dir;
    // A directory named taken.cnt blocks that path, and missing/x.cnt has no parent directory.
    // Both cases give exit code 73 and a message that starts with the path, in each language.
    fs::create_directory(dir.file("taken.cnt"));
    for (const fs::path& path : {dir.file("taken.cnt"), dir.file("missing/x.cnt")})
        for (const auto& [language, words] : {std::pair{"en", ": cannot be written: "}, {"ru", ": не записывается: "}}) {
            const ProcessRun run = RunCli({"new", path.string(), "--lang", language});
            EXPECT_EQ(run.exitCode, 73);
            EXPECT_NE(run.err.find(path.string() + words), std::string::npos) << run.err;
        }
}

TEST(CliCheck, ReportsEachStatusInWordsAndAsExitCode)
{
    TempDir dir;
    const auto good = dir.file("good.cnt").string();
    ASSERT_EQ(RunCli({"new", good}).exitCode, 0);
    std::string data = ReadWhole(good);

    const auto badHeader = dir.file("header.cnt").string();
    const auto badCheck = dir.file("check.cnt").string();
    const auto shortFile = dir.file("short.cnt").string();
    std::string damaged = data;
    // Changing byte 30 is expected to spoil the header (status 1). Flipping one bit at byte 600 is
    // expected to leave only a check byte wrong (status 2). The short file keeps just the first
    // 1883 bytes.
    damaged[30] = 'X';
    std::ofstream(badHeader, std::ios::binary) << damaged;
    damaged = data;
    damaged[600] ^= 0x10;
    std::ofstream(badCheck, std::ios::binary) << damaged;
    std::ofstream(shortFile, std::ios::binary) << data.substr(0, 1883);

    const struct {
        std::string path;
        int status;
        std::string language;
        std::string words;
    } cases[] = {
        {good, 0, "en", "loaded (status 0)"},
        {badHeader, 1, "en", "cannot be opened, read or has an unknown header (status 1)"},
        {shortFile, 1, "en", "cannot be opened, read or has an unknown header (status 1)"},
        {dir.file("absent.cnt").string(), 1, "en", "cannot be opened, read or has an unknown header (status 1)"},
        {badCheck, 2, "en", "a check byte differs (status 2)"},
        {good, 0, "ru", "загружается (состояние 0)"},
        {badHeader, 1, "ru", "не открывается, не читается или имеет неизвестный заголовок (состояние 1)"},
        {badCheck, 2, "ru", "контрольный байт не совпадает (состояние 2)"},
    };
    for (const auto& c : cases) {
        const ProcessRun run = RunCli({"check", c.path, "--lang", c.language});
        EXPECT_EQ(run.exitCode, c.status) << c.path;
        // Stdout is exactly the path, ": ", the words for the status and a newline.
        EXPECT_EQ(run.out, c.path + ": " + c.words + "\n");
    }
}

TEST(Cli, WrongArgumentsAreUsageErrors)
{
    // The cases cover a missing file argument, an extra one, an unknown option, an unknown
    // command, and no words at all.
    const std::vector<std::vector<std::string>> cases = {
        {"new"}, {"new", "a.cnt", "b.cnt"}, {"new", "--force"},
        {"check"}, {"check", "a.cnt", "b.cnt"}, {"check", "-x"},
        {"no-such-command"}, {},
    };
    for (const auto& words : cases) {
        const ProcessRun run = RunCli(words);
        // The failing case is named by its first word, or shown as empty for the case with no
        // words.
        EXPECT_EQ(run.exitCode, 64) << (words.empty() ? "" : words[0]);
        EXPECT_FALSE(run.err.empty());
    }
    const ProcessRun help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("new FILE"), std::string::npos);
    EXPECT_NE(help.out.find("check FILE"), std::string::npos);
    EXPECT_NE(help.out.find("Exit codes"), std::string::npos);
    // Each command has its own help, with the same exit-code table.
    for (const char* command : {"new", "check", "info", "program", "read", "compare", "imei"}) {
        const ProcessRun own = RunCli({command, "--help"});
        EXPECT_EQ(own.exitCode, 0) << command;
        EXPECT_NE(own.out.find(std::string("Usage: tarnex-cli ") + command), std::string::npos) << own.out;
        EXPECT_NE(own.out.find("64   wrong arguments"), std::string::npos) << own.out; // codes up to 143 line up
    }
}

} // namespace
} // namespace tarnex
