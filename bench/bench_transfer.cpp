// Transfer benchmark: a full program with read-back, a read and a compare through the
// transfer engine against the emulator at the real line rate (4800 baud). For each it
// prints the time from the first request to the result against the line-time model of
// the characters that crossed the line (target ratio <= 1.02), the fixed start-up read
// that swallows late monitor traffic, and the engine thread's CPU time as a share of
// wall time (target < 2 %). --smoke: identification, IMEI and one block read only.
#include "link/TransferEngine.h"
#include "serial/ComPort.h"
#include "sim/ControllerSim.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <thread>

using namespace tarnex;
using Clock = std::chrono::steady_clock;

namespace {

double ThreadCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return secs(usage.ru_utime) + secs(usage.ru_stime);
}

// Counts the characters both ways and notes when the first request went out.
class CountingLine : public SerialLine {
public:
    explicit CountingLine(SerialLine& inner) : inner_(inner) {}
    bool Connected() const override { return inner_.Connected(); }
    std::string Port() const override { return inner_.Port(); }
    int Read(void* buffer, int count) override
    {
        const int n = inner_.Read(buffer, count);
        characters += n;
        return n;
    }
    int Write(const void* buffer, int count) override
    {
        if (!firstWrite)
            firstWrite = Clock::now();
        characters += count;
        return inner_.Write(buffer, count);
    }
    void ClearBuffer(bool input, bool output) override { inner_.ClearBuffer(input, output); }

    long long characters = 0;
    std::optional<Clock::time_point> firstWrite;

private:
    SerialLine& inner_;
};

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

constexpr double kCharSeconds = 10.0 / 4800.0; // start, 8 data and stop bits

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
    const double wall = std::chrono::duration<double>(end - start).count();
    const double transferWall = std::chrono::duration<double>(end - first).count();
    const double startup = std::chrono::duration<double>(first - start).count();
    const double model = static_cast<double>(line.characters) * kCharSeconds;
    std::printf("  %-8s %6lld chars  model %7.3f s  measured %7.3f s  ratio %.4f  start-up read %.3f s  "
                "CPU %.3f s = %.2f %% of wall  %s\n",
                name, line.characters, model, transferWall, transferWall / model, startup, cpu,
                100.0 * cpu / wall, ok ? "ok" : ("FAILED: " + observer.result).c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;

    sim::SimSettings settings;
    settings.quiet = true;
    sim::ControllerSim controller(settings);
    TComPort port;
    port.SetPort(controller.OpenPty());
    std::thread line([&] { controller.Run(); });
    port.Open();

    ConfigurationImage image;
    ApplyDefaults(image);
    for (std::size_t i = 0; i < image.TouchKeyEeprom.size(); ++i)
        image.TouchKeyEeprom[i] = static_cast<Byte>(i * 7 + 3);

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

    port.Close();
    controller.Stop();
    line.join();
    return ok ? 0 : 1;
}
