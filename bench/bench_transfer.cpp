// Transfer benchmark: a full program with read-back, a read and a compare through the
// transfer engine against the emulator at the real line rate (4800 baud). For each it
// prints the time from the first request to the result against the line-time model of
// the characters that crossed the line (target ratio <= 1.02), the fixed start-up read
// that swallows late monitor traffic, and the engine thread's CPU time as a share of
// wall time (target < 2 %). Then programming only what differs after a one-field edit,
// as a share of the full program's time (target <= 0.45), and four controllers
// programmed at once, each on its own thread and emulator, as a ratio of the wall time
// to one controller's (target <= 1.05) with the CPU share of each port's thread; and
// programming only what differs with its whole read at the end (--verify-all) as a
// ratio to the plain one.
// --smoke: identification, IMEI and one block read only.
#include "BenchSupport.h"
#include "image/ConnectionFields.h"
#include "image/Records.h"
#include "link/SafeProgramming.h"
#include "link/TransferEngine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

struct Timing {
    bool ok = false;
    double seconds = 0; // from the first request to the result
    double wall = 0;    // the whole transfer, start-up read included
    double cpu = 0;     // the transfer thread's CPU time
};

Timing Measure(const char* name, SerialLine& port, const std::function<bool(SerialLine&, Quiet&)>& transfer)
{
    CountingLine line(port);
    Quiet observer;
    const double cpuBefore = ThreadCpuSeconds();
    const auto start = Clock::now();
    const bool ok = transfer(line, observer);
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
    return {ok, transferWall, wall, cpu};
}

Timing MeasureMode(const char* name, SerialLine& port, ConfigurationImage& image, TransferMode mode)
{
    return Measure(name, port, [&image, mode](SerialLine& line, Quiet& observer) {
        TransferEngine engine(line, image, observer);
        return engine.Run(mode);
    });
}

// A backup folder of its own, removed at the end.
class ScratchBackups {
public:
    ScratchBackups()
    {
        char pattern[] = "/tmp/bench_transfer-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        root_ = made != nullptr ? made : "/tmp/bench_transfer-backups";
        store_ = std::make_unique<BackupStore>(root_);
    }
    ~ScratchBackups()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const BackupStore* store() const { return store_.get(); }

private:
    std::filesystem::path root_;
    std::unique_ptr<BackupStore> store_;
};

// Full program of `image` into four paced emulators at once, each on its own thread.
bool MeasureSeries(const ConfigurationImage& image, double oneControllerSeconds)
{
    constexpr int kPorts = 4;
    std::array<std::unique_ptr<PacedEmulator>, kPorts> emulators;
    for (auto& e : emulators)
        e = std::make_unique<PacedEmulator>();
    std::array<Timing, kPorts> timings{};
    std::array<double, kPorts> walls{};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int i = 0; i < kPorts; ++i)
        threads.emplace_back([&, i] {
            ConfigurationImage own = image;
            const double cpuBefore = ThreadCpuSeconds();
            const auto begun = Clock::now();
            Quiet observer;
            TransferEngine engine(emulators[static_cast<std::size_t>(i)]->port(), own, observer);
            timings[static_cast<std::size_t>(i)].ok = engine.Run(tmProgram);
            walls[static_cast<std::size_t>(i)] = SecondsBetween(begun, Clock::now());
            timings[static_cast<std::size_t>(i)].cpu = ThreadCpuSeconds() - cpuBefore;
        });
    for (auto& t : threads)
        t.join();
    const double wall = SecondsBetween(start, Clock::now());
    bool ok = true;
    double worstShare = 0;
    for (int i = 0; i < kPorts; ++i) {
        ok = ok && timings[static_cast<std::size_t>(i)].ok;
        worstShare = std::max(worstShare, 100.0 * timings[static_cast<std::size_t>(i)].cpu / walls[static_cast<std::size_t>(i)]);
    }
    std::printf("  series   %d controllers programmed at once: wall %.3f s = %.4f x one controller's %.3f s "
                "(target <= 1.05)  CPU per port <= %.2f %% of wall  %s\n",
                kPorts, wall, wall / oneControllerSeconds, oneControllerSeconds, worstShare, ok ? "ok" : "FAILED");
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
        ok = Measure("imei", port, [&image](SerialLine& line, Quiet& observer) {
                 TransferEngine engine(line, image, observer);
                 return engine.IdentifyController() && engine.RequestImei();
             }).ok;
        std::array<Byte, 256> block{};
        ok = Measure("block 1", port, [&image, &block](SerialLine& line, Quiet& observer) {
                 TransferEngine engine(line, image, observer);
                 return engine.ReadBlock(0, block);
             }).ok && ok;
        emulator.Stop();
        return ok ? 0 : 1;
    }

    const Timing program = MeasureMode("program", port, image, tmProgram);
    ok = program.ok;
    ConfigurationImage read;
    ok = MeasureMode("read", port, read, tmRead).ok && ok;
    ok = MeasureMode("compare", port, image, tmCompare).ok && ok;
    if (read != image)
        std::printf("  read-back DIFFERS from the programmed image\n");

    // One phone number edited: the controller holds the image programmed above.
    const ScratchBackups backups;
    auto number = Bytes(image, connection::Phone(0).bytes);
    std::fill(number.begin(), number.end(), Byte{0x99});
    const Timing safe = Measure("changed", port, [&image, &backups](SerialLine& line, Quiet& observer) {
        SafeProgramming programming(line, image, observer, backups.store());
        return programming.Run().outcome == SafeProgramOutcome::Programmed;
    });
    ok = safe.ok && ok;
    std::printf("  changed-only after a one-field edit: %.3f s = %.4f of the full program's %.3f s (target <= 0.45)\n",
                safe.seconds, safe.seconds / program.seconds, program.seconds);

    // The same edit of another number, with the whole read at the end (--verify-all).
    auto other = Bytes(image, connection::Phone(1).bytes);
    std::fill(other.begin(), other.end(), Byte{0x99});
    const Timing verified = Measure("verified", port, [&image, &backups](SerialLine& line, Quiet& observer) {
        SafeProgramming programming(line, image, observer, backups.store());
        programming.VerifyAllAtTheEnd(true);
        return programming.Run().outcome == SafeProgramOutcome::Programmed;
    });
    ok = verified.ok && ok;
    std::printf("  changed-only --verify-all after a one-field edit: %.3f s = %.4f x changed-only's %.3f s "
                "(the whole read it adds: %.3f s)\n",
                verified.seconds, verified.seconds / safe.seconds, safe.seconds, verified.seconds - safe.seconds);
    emulator.Stop();

    ok = MeasureSeries(image, program.wall) && ok;
    return ok ? 0 : 1;
}
