// Transfer benchmark: a full program with read-back, a read and a compare through the
// transfer engine against the emulator at the real line rate (4800 baud). For each it
// prints the time from the first request to the result against the line-time model of
// the characters that crossed the line (target ratio <= 1.02), the fixed start-up read
// that swallows late monitor traffic, and the engine thread's CPU time as a share of
// wall time (target < 2 %). --smoke: identification, IMEI and one block read only.
#include "BenchSupport.h"
#include "link/TransferEngine.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string>

using namespace tarnex;
using namespace tarnex::bench;

namespace {

class Quiet : public TransferObserver {
public:
    void ShowLabel(const std::string& text, LabelColour colour) override
    {
        if (colour != LabelColour::Unchanged)
            result = text;
    }
    void ShowProgress(int, int) override {}
    void ShowVersion(const std::string&) override {}
    std::string result;
};

bool Measure(const char* name, TComPort& port, ConfigurationImage& image,
             const std::function<bool(TransferEngine&)>& transfer)
{
    CountingLine line(port);
    Quiet observer;
    TransferEngine engine(line, image, observer);
    const double cpuBefore = ThreadCpuSeconds();
    const auto start = Clock::now();
    const bool ok = transfer(engine);
    const auto end = Clock::now();
    const double cpu = ThreadCpuSeconds() - cpuBefore;

    const auto first = line.firstWrite.value_or(start);
    const double wall = SecondsBetween(start, end);
    const double transferWall = SecondsBetween(first, end);
    const double startup = SecondsBetween(start, first);
    const double model = LineSeconds(line.characters);
    std::printf("  %-8s %6lld chars  model %7.3f s  measured %7.3f s  ratio %.4f  start-up read %.3f s  "
                "CPU %.3f s = %.2f %% of wall  %s\n",
                name, line.characters, model, transferWall, transferWall / model, startup, cpu,
                100.0 * cpu / wall, ok ? "ok" : ("FAILED: " + observer.result).c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = SmokeRun(argc, argv);
    PacedEmulator emulator;
    TComPort& port = emulator.port();
    ConfigurationImage image = PatternImage();

    std::printf("bench_transfer%s: engine against the paced emulator (target ratio <= 1.02, CPU < 2 %%)\n",
                smoke ? " (smoke)" : "");
    bool ok = true;
    if (smoke) {
        ok = Measure("imei", port, image, [](TransferEngine& e) { return e.IdentifyController() && e.RequestImei(); });
        std::array<Byte, 256> block{};
        ok = Measure("block 1", port, image, [&block](TransferEngine& e) { return e.ReadBlock(0, block); }) && ok;
    } else {
        ok = Measure("program", port, image, [](TransferEngine& e) { return e.Run(tmProgram); });
        ConfigurationImage read;
        ok = Measure("read", port, read, [](TransferEngine& e) { return e.Run(tmRead); }) && ok;
        ok = Measure("compare", port, image, [](TransferEngine& e) { return e.Run(tmCompare); }) && ok;
        if (read != image)
            std::printf("  read-back DIFFERS from the programmed image\n");
    }

    emulator.Stop();
    return ok ? 0 : 1;
}
