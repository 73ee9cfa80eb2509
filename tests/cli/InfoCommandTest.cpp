// tarnex-cli info against tarnex-sim, a silent line and a missing port.
#include "support/PtyPair.h"
#include "support/RunProcess.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// tarnex-cli info with the words given.
tarnex::test::ProcessRun RunInfo(std::vector<std::string> words)
{
    words.insert(words.begin(), "info");
    return tarnex::test::RunCli(words);
}

} // namespace

TEST(InfoCommandTest, SupportedControllerPrintsVersionAndNetworkState)
{
    tarnex::test::SimProcess sim({"--fast", "--network", "3"});
    const tarnex::test::ProcessRun run = RunInfo({"--port", sim.device()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "версия: QK.05.06\nсеть: 3 Регистрация в сети...\n");
    EXPECT_EQ(sim.count("identify"), 1);
    const tarnex::test::ProcessRun english = RunInfo({"--port", sim.device(), "--lang", "en"});
    EXPECT_EQ(english.exitCode, 0) << english.err;
    EXPECT_TRUE(english.out.starts_with("version: QK.05.06\nnetwork: 3 ")) << english.out;
}

TEST(InfoCommandTest, UnsupportedVersionAndSilentLineFailWithTheirTexts)
{
    tarnex::test::SimProcess sim({"--fast", "--version", "QK.05.05"});
    tarnex::test::ProcessRun run = RunInfo({"--port", sim.device()});
    // The result is the command's output, on stdout like the version it follows.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "версия: QK.05.05\nсеть: 4 Зарегистрирован в сети. Ожидание...\n"
                       "Контроллер версии QK.05.05 не поддерживается\n");
    EXPECT_EQ(run.err, "");

    tarnex::test::PtyPair silent;
    run = RunInfo({"--port", silent.slavePath()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Контроллер не найден на " + silent.slavePath() + "\n");
    EXPECT_EQ(run.err, "");
}

// Version bytes come from the line: a terminal must never receive them as controls.
TEST(InfoCommandTest, VersionBytesArePrintedAsCharactersWithControlsEscaped)
{
    const struct {
        std::string version;
        std::string shown;
    } cases[] = {
        {"\x1b]0;X\x07", "\\x1B]0;X\\x07"},
        {"QK\x9b" "2J\x98", "QK›2J\\x98"},
        {"\xc1\xb9", "Б№"},
    };
    for (const auto& c : cases) {
        tarnex::test::SimProcess sim({"--fast", "--version", c.version});
        const tarnex::test::ProcessRun run = RunInfo({"--port", sim.device()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "версия: " + c.shown);
        EXPECT_TRUE(run.out.ends_with("\nКонтроллер версии " + c.shown + " не поддерживается\n")) << run.out;
    }
}

TEST(InfoCommandTest, MissingPortAndWrongArguments)
{
    tarnex::test::ProcessRun run = RunInfo({"--port", "/dev/no-such-tty"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("Указанный COM порт не найден"), std::string::npos);
    EXPECT_NE(run.err.find("tarnex-cli: /dev/no-such-tty: "), std::string::npos); // the tool's own complaint
    EXPECT_EQ(RunInfo({}).exitCode, 64);
    EXPECT_EQ(RunInfo({"--port", "/dev/null", "extra"}).exitCode, 64);
}

// A folder given as the port: the headline says it is no port, the line below says it is
// a folder, both in the chosen language; the system's own English text never shows.
TEST(InfoCommandTest, AFolderGivenAsThePortIsNamedSoInTheChosenLanguage)
{
    tarnex::test::TempDir dir;
    const std::string folder = dir.path().string();
    for (const char* command : {"info", "imei"}) {
        // The result is the command's output; the tool's own complaint goes to stderr.
        tarnex::test::ProcessRun run = tarnex::test::RunCli({command, "--port", folder});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_NE(run.out.find("Указанное устройство не COM порт\n" + folder + " — папка, а не последовательный порт"),
                  std::string::npos)
            << command << ": " << run.out;
        EXPECT_EQ((run.out + run.err).find("Is a directory"), std::string::npos) << command << ": " << run.err;

        run = tarnex::test::RunCli({command, "--port", folder, "--lang", "en"});
        EXPECT_NE(run.out.find("The selected device is not a COM port\n" + folder + " is a folder, not a serial port"),
                  std::string::npos)
            << command << ": " << run.out;
        for (const std::string& stream : {run.out, run.err}) {
            EXPECT_EQ(stream.find("\xD0"), std::string::npos) << command << ": " << stream;
            EXPECT_EQ(stream.find("\xD1"), std::string::npos) << command << ": " << stream;
        }
    }
}
