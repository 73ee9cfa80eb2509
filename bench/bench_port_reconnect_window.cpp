// The window with its live monitor while there is no controller to talk to, and the
// way back: the process's CPU time as a share of one core with the port closed from the
// start and after the device vanished (target < 0.1 % each), and the time from the
// device's return (the emulator's link made again) to the first identification shown in
// the status bar, against the 1 s target. The emulator is paced at the real line rate.
// --smoke: one second per idle state.
#include "BenchSupport.h"
#include "app/ControllerConnection.h"
#include "app/MainWindow.h"
#include "sim/ControllerSim.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

using namespace tarnex;
using namespace tarnex::bench;
namespace fs = std::filesystem;

namespace {

// The emulator on its own thread with a link to its pty, as `tarnex-sim --link` makes.
class LinkedEmulator {
public:
    explicit LinkedEmulator(const fs::path& link) : link_(link)
    {
        sim::SimSettings settings;
        settings.quiet = true;
        controller_ = std::make_unique<sim::ControllerSim>(settings);
        const std::string device = controller_->OpenPty();
        thread_ = std::thread([this] { controller_->Run(); });
        fs::create_symlink(device, link_);
    }
    // Pulled: the link goes and the line hangs up.
    ~LinkedEmulator()
    {
        std::error_code ec;
        fs::remove(link_, ec);
        controller_->Stop();
        thread_.join();
        controller_.reset();
    }

private:
    fs::path link_;
    std::unique_ptr<sim::ControllerSim> controller_;
    std::thread thread_;
};

// Runs the window's message loop until `done` (looked at every 20 ms) or `limitMs`;
// true when done.
template <class Done>
bool ProcessUntil(Done done, int limitMs = 10000)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(20);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

// The process's CPU share while the message loop runs with nothing to do for `seconds`.
double IdleCpuShare(double seconds)
{
    const auto begun = Clock::now();
    const double cpu = ProcessCpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return (ProcessCpuSeconds() - cpu) / SecondsBetween(begun, Clock::now());
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = SmokeRun(argc, argv);
    const double idleSeconds = smoke ? 1.0 : 10.0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir work;
    fs::current_path(work.path().toStdString()); // the working files go there
    const fs::path link = fs::path(work.path().toStdString()) / "tarnex-pty";
    const QString version = QStringLiteral("QK.05.06");

    app::WindowOptions options;
    options.portOverride = link.string();
    app::TForm1 form(std::move(options));
    new app::ControllerConnection(form);
    auto status = [&](int field) { return form.StatusText(field); };

    int result = 0;
    // Never opened: the monitor waits for the device.
    ProcessUntil([&] { return status(3).contains(QStringLiteral("не найден")); });
    const double closedShare = IdleCpuShare(idleSeconds);

    auto emulator = std::make_unique<LinkedEmulator>(link);
    const auto plugged = Clock::now();
    if (!ProcessUntil([&] { return status(2) == version; }))
        result = 1;
    const double firstSeconds = SecondsBetween(plugged, Clock::now());

    emulator.reset();
    if (!ProcessUntil([&] { return status(1) == QStringLiteral("NC"); }))
        result = 1;
    const double vanishedShare = IdleCpuShare(idleSeconds);

    emulator = std::make_unique<LinkedEmulator>(link);
    const auto back = Clock::now();
    if (!ProcessUntil([&] { return status(2) == version; }))
        result = 1;
    const double backSeconds = SecondsBetween(back, Clock::now());
    emulator.reset();

    std::printf("window cpu with the port closed from the start: %.4f %% of one core over %.0f s (target < 0.1 %%)\n",
                100 * closedShare, idleSeconds);
    std::printf("window cpu after the device vanished:           %.4f %% of one core over %.0f s (target < 0.1 %%)\n",
                100 * vanishedShare, idleSeconds);
    std::printf("device plugged in after the start to identified: %.0f ms, %.2f of the 1 s target\n",
                1000 * firstSeconds, firstSeconds);
    std::printf("device back to identified:                       %.0f ms, %.2f of the 1 s target\n",
                1000 * backSeconds, backSeconds);
    return result;
}
