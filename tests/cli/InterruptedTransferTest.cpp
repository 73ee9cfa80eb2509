// Ctrl-C and SIGTERM while tarnex-cli programs: the first stops the transfer after the
// frame under way, says what the controller holds, journals it and exits 130 or 143;
// a second one ends the program at once.
#include "image/ConfigFile.h"
#include "link/Journal.h"

#include "support/RunProcess.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tarnex {
namespace {

using test::SimProcess;
using test::StartedProcess;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class InterruptedTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
        ConfigurationImage image;
        ApplyDefaults(image);
        image.MainEeprom[200] = 0x5A;
        ASSERT_EQ(SaveConfigFile(image, file).status, 0);
    }

    std::vector<JournalEntry> Journal() const { return ReadJournal(dir.path() / "data" / "tarnex" / "journal.tsv"); }

    test::TempDir dir;
    const std::string file = dir.file("install.cnt").string();
};

TEST_F(InterruptedTransferTest, FirstSignalStopsAfterTheFrameSaysWhatTheControllerHoldsAndJournalsIt)
{
    const struct {
        int signal;
        int exitCode;
        int ports; // two: a series, each port stops
    } cases[] = {{SIGINT, 130, 1}, {SIGTERM, 143, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        std::vector<std::unique_ptr<SimProcess>> sims;
        std::vector<std::string> words{"program", file};
        for (int i = 0; i < c.ports; ++i) {
            // Each write answered late enough for the signal to come in the middle.
            sims.push_back(std::make_unique<SimProcess>(std::vector<std::string>{"--fast", "--quiet", "--fault",
                                                                                  "delay=50 write"}));
            words.insert(words.end(), {"--port", sims.back()->device()});
        }
        const std::size_t journalled = Journal().size();
        StartedProcess cli(TARNEX_CLI_PATH, words);
        ASSERT_TRUE(cli.started());
        for (const auto& sim : sims)
            ASSERT_TRUE(sim->waitForCount("write", 10, 20000));
        std::vector<int> before;
        for (const auto& sim : sims)
            before.push_back(sim->count("write"));

        cli.Signal(c.signal);
        const auto run = cli.Wait();

        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        for (std::size_t i = 0; i < sims.size(); ++i) {
            SimProcess& sim = *sims[i];
            // The frame under way at most, and maybe one that came just before the signal.
            EXPECT_LE(sim.count("write"), before[i] + 2);
            EXPECT_FALSE(sim.waitForCount("end", 1, 300));
            // The result names the state, on its port's line when there are several.
            const auto from = c.ports == 1 ? 0 : run.out.find(sim.device());
            ASSERT_NE(from, std::string::npos) << run.out;
            EXPECT_TRUE(Contains(run.out.substr(from), "Передача прервана")) << run.out;
        }
        EXPECT_TRUE(Contains(run.out, "Контроллер изменён (записано ")) << run.out;
        EXPECT_TRUE(Contains(run.err, "Ctrl-C")) << run.err; // how to end it at once
        const auto journal = Journal();
        ASSERT_EQ(journal.size(), journalled + sims.size());
        for (std::size_t i = journalled; i < journal.size(); ++i)
            EXPECT_TRUE(Contains(journal[i].result, "Передача прервана")) << journal[i].result;
    }
}

TEST_F(InterruptedTransferTest, SecondSignalEndsTheProgramAtOnce)
{
    // The first read-back waits for a reply that never comes in time: three long attempts.
    SimProcess sim({"--fast", "--quiet", "--fault", "delay=1000000 read"});
    StartedProcess cli(TARNEX_CLI_PATH, {"program", file, "--port", sim.device()});
    ASSERT_TRUE(sim.waitForCount("read", 1, 20000));

    cli.Signal(SIGINT);
    ASSERT_TRUE(cli.WaitForError("Ctrl-C")); // the first is taken: two at once would count as one
    cli.Signal(SIGINT);
    const auto run = cli.Wait();

    EXPECT_EQ(run.exitCode, 130);
    EXPECT_FALSE(Contains(run.out, "Передача прервана")) << run.out; // it did not wait for the frame
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(sim.count("end"), 0);
}

} // namespace
} // namespace tarnex
