// tarnex-cli info against tarnex-sim, a silent line and a missing port.
#include "support/PtyPair.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

struct InfoRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

InfoRun RunInfo(const std::vector<std::string>& words)
{
    tarnex::test::TempDir capture;
    const auto outPath = capture.file("out");
    const auto errPath = capture.file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{TARNEX_CLI_PATH, "info"};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (auto& w : all)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    InfoRun run;
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, TARNEX_CLI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    return run;
}

} // namespace

TEST(InfoCommandTest, SupportedControllerPrintsVersionAndNetworkState)
{
    tarnex::test::SimProcess sim({"--fast", "--network", "3"});
    const InfoRun run = RunInfo({"--port", sim.device()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "version: QK.05.06\nnetwork: 3 Регистрация в сети...\n");
    EXPECT_EQ(sim.count("identify"), 1);
}

TEST(InfoCommandTest, UnsupportedVersionAndSilentLineFailWithTheirTexts)
{
    tarnex::test::SimProcess sim({"--fast", "--version", "QK.05.05"});
    InfoRun run = RunInfo({"--port", sim.device()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("version: QK.05.05"), std::string::npos);
    EXPECT_EQ(run.err, "Контроллер версии QK.05.05 не поддерживается\n");

    tarnex::test::PtyPair silent;
    run = RunInfo({"--port", silent.slavePath()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Контроллер не найден на " + silent.slavePath() + "\n");
    EXPECT_TRUE(run.out.empty());
}

TEST(InfoCommandTest, MissingPortAndWrongArguments)
{
    InfoRun run = RunInfo({"--port", "/dev/no-such-tty"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Указанный COM порт не найден"), std::string::npos);
    EXPECT_EQ(RunInfo({}).exitCode, 64);
    EXPECT_EQ(RunInfo({"--port", "/dev/null", "extra"}).exitCode, 64);
}
