// The input chart's cost while the live monitor polls an input at the real line rate
// (4800 baud): the window thread's CPU time with the chart window shown, less the same
// without it, as a share of one core (target < 0.5 %). The chart holds five minutes of
// readings with some gaps, as after an operator has watched the input for a while.
// --smoke: two seconds each.
#include "BenchSupport.h"
#include "image/TreeNodes.h"
#include "monitor/InputSeries.h"
#include "monitor/ui/InputChartWindow.h"
#include "monitor/ui/LiveMonitor.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace tarnex;
using namespace tarnex::bench;

namespace {

constexpr int kInput = 2;

// The window's side as the chart needs it: the readings go to the store.
class RecordingView : public MonitorView {
public:
    explicit RecordingView(InputSeriesStore& store) : store_(store) {}

    int SelectedNode() override { return NodeOf(PanelKind::Input, kInput); }
    void ShowStatusLine(const std::string&) override {}
    void ShowVersion(const std::string&) override {}
    void ShowComputerClock(const std::string&) override {}
    void ShowControllerClock(const std::string&) override {}
    std::array<LinkFrameCodec::Byte, 4> SimPinBytes() override { return {}; }
    void TouchKeyRead(const std::string&, bool) override {}
    void ShowInputReading(int) override {}
    void InputRead(int input, std::optional<int> raw) override
    {
        if (raw)
            store_.Record(input, SampleClock::now(), *raw);
        ++readings;
    }

    int readings = 0;

private:
    InputSeriesStore& store_;
};

// Five minutes at the monitor's pace (about 2.7 readings a second), a gap every minute.
void FillHistory(InputSeriesStore& store)
{
    const auto now = SampleClock::now();
    const auto step = std::chrono::milliseconds(370);
    int n = 0;
    for (auto at = now - std::chrono::minutes(5); at < now; at += step, ++n) {
        if (n % 160 == 159)
            store.Interrupt(at);
        store.Record(kInput, at, 100 + (n * 7) % 60);
    }
}

struct Run {
    double cpuShare = 0;
    int readings = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = SmokeRun(argc, argv);
    const auto length = smoke ? std::chrono::milliseconds(2000) : std::chrono::milliseconds(10000);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    PacedEmulator emulator;
    InputSeriesStore store;
    FillHistory(store);
    RecordingView view(store);
    MonitorRequests requests;
    requests.SelectedNode = NodeOf(PanelKind::Input, kInput);
    input::InputDisplay display;
    display.multiplier = 10;
    display.lower = 50;
    display.upper = 200;
    display.rule = 0;

    const auto measure = [&](bool withChart) {
        std::unique_ptr<monitorui::InputChartWindow> chart;
        if (withChart) {
            chart = std::make_unique<monitorui::InputChartWindow>(store, [&](int) { return display; });
            chart->ShowInput(kInput);
            chart->show();
            QApplication::processEvents();
        }
        const auto line = std::make_shared<LineOwner>(emulator.port());
        monitorui::LiveMonitor monitor(line, requests, view);
        const int before = view.readings;
        monitor.Start();
        QTimer::singleShot(length, &app, &QCoreApplication::quit);
        const double cpu = ThreadCpuSeconds();
        QApplication::exec();
        Run run;
        run.cpuShare = (ThreadCpuSeconds() - cpu) / std::chrono::duration<double>(length).count();
        monitor.Stop();
        line->Stop();
        run.readings = view.readings - before;
        return run;
    };

    const Run without = measure(false);
    const Run with = measure(true);
    std::printf("input chart while the monitor reads an input at the line rate, %.0f s each\n",
                std::chrono::duration<double>(length).count());
    std::printf("  window thread without the chart  %6.3f %% of a core (%d readings)\n", 100 * without.cpuShare,
                without.readings);
    std::printf("  window thread with the chart     %6.3f %% of a core (%d readings, %zu samples kept)\n",
                100 * with.cpuShare, with.readings, store.Series(kInput).Size());
    std::printf("the chart adds %.3f %% of one core (target < 0.5 %%)\n", 100 * (with.cpuShare - without.cpuShare));
    emulator.Stop();
    return with.readings > 0 ? 0 : 1;
}
