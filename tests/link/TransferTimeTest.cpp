// The time left of a transfer against the line-time model of the frames that really
// followed: each transfer runs against tarnex-sim on a counting line, and at every report
// the clock must say exactly the line time of the characters still to come.
#include "link/TransferTime.h"

#include "link/SafeProgramming.h"
#include "support/ForwardingLine.h"

#include "support/OpenPort.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarnex {
namespace {

using test::SimPort;

class CountingLine : public ForwardingLine {
public:
    using ForwardingLine::ForwardingLine;
    int Read(void* buffer, int count) override { return Count(ForwardingLine::Read(buffer, count)); }
    int Write(const void* buffer, int count) override { return Count(ForwardingLine::Write(buffer, count)); }

    int characters = 0;

private:
    int Count(int n)
    {
        characters += n;
        return n;
    }
};

struct Sample {
    int characters; // on the line when the report came
    TransferEstimate estimate;
    int plans;      // announced so far
    bool labelled;  // a step label has come: the drain before the first one is over
};

class ClockObserver : public TransferObserver {
public:
    explicit ClockObserver(const CountingLine& line) : line_(line) {}

    void ShowLabel(const std::string&, LabelColour colour) override
    {
        clock.Label(colour);
        labelled_ = true;
        Take();
    }
    void ShowProgress(int position, int) override
    {
        clock.Progress(position);
        Take();
    }
    void ShowVersion(const std::string&) override {}
    void ShowPlan(const TransferPlan& plan) override
    {
        clock.Plan(plan);
        ++plans;
        Take();
    }

    TransferClock clock;
    std::vector<Sample> samples;
    int plans = 0;

private:
    void Take() { samples.push_back({line_.characters, clock.Estimate(), plans, labelled_}); }
    const CountingLine& line_;
    bool labelled_ = false;
};

struct Case {
    const char* name;
    std::function<bool(SerialLine&, ConfigurationImage&, TransferObserver&)> run;
    // The image against the emulator's (its defaults unless told), before the run.
    std::function<void(ConfigurationImage&, SerialLine& port)> arrange;
    int plans;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

bool RunMode(TransferMode mode, SerialLine& line, ConfigurationImage& image, TransferObserver& observer)
{
    return TransferEngine(line, image, observer).Run(mode);
}

// A program for a site of the register: the IMEI asked, the controller read before it
// is written.
bool RunProgramOfASite(SerialLine& line, ConfigurationImage& image, TransferObserver& observer)
{
    TransferEngine engine(line, image, observer);
    ConfigurationImage before;
    engine.AskImeiAfterIdentifying(true);
    engine.ReadBeforeProgramming(&before);
    return engine.Run(tmProgram) && engine.ReadBefore();
}

bool RunSafe(SerialLine& line, ConfigurationImage& image, TransferObserver& observer)
{
    return SafeProgramming(line, image, observer, nullptr).Run().succeeded();
}

class Quiet : public TransferObserver {
public:
    void ShowLabel(const std::string&, LabelColour) override {}
    void ShowProgress(int, int) override {}
    void ShowVersion(const std::string&) override {}
};

void ReadFirst(ConfigurationImage& image, SerialLine& port)
{
    Quiet quiet;
    ASSERT_TRUE(TransferEngine(port, image, quiet).Run(tmRead));
}

void EditTwoBlocks(ConfigurationImage& image, SerialLine&)
{
    image.ModemEeprom[30] ^= 0x5A;       // block 4, one chunk
    image.TouchKeyEeprom[100] ^= 0x5A;   // block 5, two ranges far apart
    image.TouchKeyEeprom[700] ^= 0x5A;
}

class TimeLeft : public ::testing::TestWithParam<Case> {};

TEST_P(TimeLeft, EqualsTheLineTimeOfTheFramesStillToCome)
{
    const Case& c = GetParam();
    SimPort sim;
    CountingLine line(sim.port);
    ConfigurationImage image;
    ApplyDefaults(image);
    NormaliseFlashSaveArea(image.FlashSaveArea);
    if (c.arrange)
        c.arrange(image, sim.port);
    ClockObserver observer(line);

    ASSERT_TRUE(c.run(line, image, observer));
    ASSERT_EQ(observer.plans, c.plans);

    const int total = line.characters;
    int shownPercent = 0;
    for (std::size_t i = 0; i < observer.samples.size(); ++i) {
        const Sample& s = observer.samples[i];
        SCOPED_TRACE("report " + std::to_string(i));
        // The operator's percent never goes back, not even when a second plan comes.
        EXPECT_GE(s.estimate.percent, shownPercent);
        shownPercent = s.estimate.percent;
        if (i + 1 == observer.samples.size()) {
            EXPECT_TRUE(s.estimate.finished);
            EXPECT_EQ(s.estimate.percent, 100);
            break;
        }
        EXPECT_TRUE(s.estimate.known);
        EXPECT_LT(s.estimate.percent, 100);
        const double actual = LineSeconds(total - s.characters) + (s.labelled ? 0 : LateReplyDrainSeconds());
        // Safe programming's first plan assumes every byte differs until the blocks are
        // read: too long then, never too short.
        if (s.plans == c.plans)
            EXPECT_NEAR(s.estimate.secondsLeft, actual, 1e-9);
        else
            EXPECT_GE(s.estimate.secondsLeft, actual);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, TimeLeft,
    ::testing::Values(
        Case{"Program", [](auto& l, auto& i, auto& o) { return RunMode(tmProgram, l, i, o); }, nullptr, 1},
        Case{"Read", [](auto& l, auto& i, auto& o) { return RunMode(tmRead, l, i, o); }, nullptr, 1},
        Case{"Compare", [](auto& l, auto& i, auto& o) { return RunMode(tmCompare, l, i, o); }, ReadFirst, 1},
        Case{"Imei", [](auto& l, auto& i, auto& o) { return RunMode(tmReadImei, l, i, o); }, nullptr, 1},
        Case{"ProgramOfASite", RunProgramOfASite, nullptr, 1},
        Case{"SafeProgrammingOfTwoBlocks", RunSafe, EditTwoBlocks, 2},
        Case{"SafeProgrammingOfNothing", RunSafe, nullptr, 2}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(ProgressLine, NamesTheBlockThePercentAndTheSecondsRoundedUp)
{
    const struct {
        TransferEstimate estimate;
        std::string line;
    } cases[] = {
        {{false, false, 0, 0, 0}, ""},
        {{true, false, 0, 0, 25.0}, "0 % · осталось ≈ 25 с"},
        {{true, false, 3, 46, 12.01}, "Блок 3 из 5 · 46 % · осталось ≈ 13 с"},
        {{true, false, 5, 99, 0.02}, "Блок 5 из 5 · 99 % · осталось ≈ 1 с"},
        {{true, false, 1, 2, 75.5}, "Блок 1 из 5 · 2 % · осталось ≈ 1 мин 16 с"},
        {{true, false, 2, 20, 60.0}, "Блок 2 из 5 · 20 % · осталось ≈ 1 мин 0 с"},
        {{true, false, 2, 20, 59.0}, "Блок 2 из 5 · 20 % · осталось ≈ 59 с"},
        {{true, true, 5, 100, 0}, "Блок 5 из 5 · 100 %"},
        // A red result: where the transfer stopped, and no time left to wait for.
        {{true, false, 4, 71, 0, true}, "Блок 4 из 5 · 71 %"},
        {{true, false, 0, 3, 0, true}, "3 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine(c.estimate), c.line);
}

TEST(TransferClock, ARedResultStopsTheClockWhereTheTransferWas)
{
    TransferClock clock;
    clock.Plan(PlanTransfer(tmRead));
    for (int label = 0; label < 4; ++label) // identification, blocks 1-3
        clock.Label(LabelColour::Unchanged);
    clock.Progress(255);
    const TransferEstimate running = clock.Estimate();
    ASSERT_EQ(running.block, 3);
    ASSERT_GT(running.secondsLeft, 0);

    clock.Label(LabelColour::Red);
    const TransferEstimate stopped = clock.Estimate();
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.finished);
    EXPECT_EQ(stopped.block, 3);
    EXPECT_EQ(stopped.percent, running.percent);
    EXPECT_EQ(stopped.secondsLeft, 0);
    EXPECT_EQ(ProgressLine(stopped), "Блок 3 из 5 · " + std::to_string(running.percent) + " %");
}

} // namespace
} // namespace tarnex
