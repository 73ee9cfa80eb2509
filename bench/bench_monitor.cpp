// Live monitor benchmark: the monitor thread polls the emulator at the real line rate
// (4800 baud) for a fixed time at each kind of tree node. Prints the cycles per second
// against what the pacing allows (the 305 ms pacing read plus the line time of the
// cycle's exchanges; target ratio >= 0.97), the monitor thread's CPU time as a share of
// one core while it polls (target < 1 %), and the process's while the port will not open
// (target < 0.1 %; bench_port_reconnect_window measures the whole window).
// --smoke: one node for two seconds and a short closed-port run.
#include "BenchSupport.h"
#include "monitor/MainPanelControl.h"

#include <cstdio>
#include <mutex>
#include <vector>

using namespace tarnex;
using namespace tarnex::bench;

namespace {

constexpr double kPacingReadMs = 300.0 + 5.0; // one character: constant + multiplier

// Effects run on the line's own thread, so each status line marks the end of one
// cycle's identification with the wall time and the thread's CPU time.
class TimingView : public MonitorView, public WindowDispatcher {
public:
    struct Mark {
        Clock::time_point at;
        double cpu;
    };

    int SelectedNode() override { return node; }
    void ShowStatusLine(const std::string& text) override
    {
        std::lock_guard lock(mutex);
        marks.push_back({Clock::now(), ThreadCpuSeconds()});
        last = text;
    }
    void ShowVersion(const std::string&) override {}
    void ShowComputerClock(const std::string&) override {}
    void ShowControllerClock(const std::string&) override {}
    std::array<LinkFrameCodec::Byte, 4> SimPinBytes() override { return {0x12, 0x34, 0xFF, 0xFF}; }
    void TouchKeyRead(const std::string&, bool) override {}
    void ShowInputReading(int) override {}
    void Post(std::function<void()> task) override { task(); }

    int node = 0;
    std::mutex mutex;
    std::vector<Mark> marks;
    std::string last;
};

struct Run {
    double cyclesPerSecond = 0;
    double cpuShare = 0;
    int cycles = 0;
    std::string status;
};

Run Measure(SerialLine& line, int node, std::chrono::milliseconds length)
{
    MonitorRequests requests;
    requests.SelectedNode = node;
    TimingView view;
    view.node = node;
    {
        // The monitor as the window runs it: the recurring job of the line's owner.
        TMainPanelControl monitor(line, requests, view, view);
        LineOwner owner(line);
        owner.SetRecurring(&monitor);
        std::this_thread::sleep_for(length);
        owner.Stop();
    }
    Run run;
    std::lock_guard lock(view.mutex);
    run.status = view.last;
    // From the first mark to the last: whole cycles only, start-up left out.
    if (view.marks.size() >= 3) {
        const auto& first = view.marks[1];
        const auto& last = view.marks.back();
        const double seconds = SecondsBetween(first.at, last.at);
        run.cycles = static_cast<int>(view.marks.size()) - 2;
        run.cyclesPerSecond = run.cycles / seconds;
        run.cpuShare = (last.cpu - first.cpu) / seconds;
    }
    return run;
}

struct NodeCase {
    int node;
    const char* what;
    int lineChars; // characters on the line per cycle besides identification, both ways
};

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = SmokeRun(argc, argv);
    const auto length = smoke ? std::chrono::milliseconds(2000) : std::chrono::milliseconds(8000);

    PacedEmulator emulator;
    TComPort& port = emulator.port();

    const std::vector<NodeCase> all{
        {0, "identification only", 0},
        {10, "clock (ReadClock)", 5 + 15},
        {12, "touch keys (ReadTouchKey)", 5 + 23},
        {17, "input (ReadInput)", 7 + 9},
    };
    const std::vector<NodeCase> nodes = smoke ? std::vector<NodeCase>{all[3]} : all;
    const double identifyMs = (5 + 23) * kCharMs;

    int status = 0;
    double worstRatio = 10, worstCpu = 0;
    std::printf("live monitor against the paced emulator, %.0f s per node\n",
                std::chrono::duration<double>(length).count());
    for (const NodeCase& c : nodes) {
        const Run run = Measure(port, c.node, length);
        const double allowedMs = kPacingReadMs + identifyMs + c.lineChars * kCharMs;
        const double allowed = 1000.0 / allowedMs;
        const double ratio = run.cyclesPerSecond / allowed;
        worstRatio = std::min(worstRatio, ratio);
        worstCpu = std::max(worstCpu, run.cpuShare);
        std::printf("  node %2d, %-26s %3d cycles, %.3f/s; pacing allows %.3f/s (%.1f ms a cycle): ratio %.3f; "
                    "cpu %.2f %% of a core  [%s]\n",
                    c.node, c.what, run.cycles, run.cyclesPerSecond, allowed, allowedMs, ratio, 100 * run.cpuShare,
                    run.status.c_str());
        if (run.cycles == 0)
            status = 1;
    }
    std::printf("cycles per second against the pacing: worst ratio %.3f (target >= 0.97)\n", worstRatio);
    std::printf("cpu while polling the controller: worst %.2f %% of one core (target < 1 %%)\n", 100 * worstCpu);

    // A port that will not open: the monitor waits for its device instead of cycling.
    port.Close();
    port.SetPort("/nonexistent/ttyUSB9");
    const auto closedLength = smoke ? std::chrono::milliseconds(1500) : std::chrono::milliseconds(5000);
    const double cpuBefore = ProcessCpuSeconds();
    const Run closed = Measure(port, 0, closedLength);
    const double closedShare = (ProcessCpuSeconds() - cpuBefore) / std::chrono::duration<double>(closedLength).count();
    std::printf("cpu with the port closed: %.4f %% of one core (the whole process) over %.1f s [%s] "
                "(target < 0.1 %%)\n",
                100 * closedShare, std::chrono::duration<double>(closedLength).count(), closed.status.c_str());

    emulator.Stop();
    return status;
}
