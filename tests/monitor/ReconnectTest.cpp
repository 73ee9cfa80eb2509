// A device that goes away and comes back while the monitor runs: the port is closed, the
// window is told (field 1 "NC", no stale version), the monitor waits without cycling, and
// when the same device appears again (the same path, or the adapter's stable link under
// another ttyUSB number) the port is reopened and the monitor identifies the controller.
#include "monitor/MainPanelControl.h"

#include "MonitorFakes.h"
#include "serial/ComPort.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>

using namespace tarnex;
using namespace tarnex::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The monitor thread writes it (effects run inline there); the test reads it.
class SharedView : public RecordingView {
public:
    void SetStatusText(int field, const std::string& text) override
    {
        std::lock_guard lock(mutex_);
        RecordingView::SetStatusText(field, text);
    }
    void PortChanged() override
    {
        std::lock_guard lock(mutex_);
        ++portChanges_;
    }
    std::string field(int f)
    {
        std::lock_guard lock(mutex_);
        return status[f];
    }
    int portChanges()
    {
        std::lock_guard lock(mutex_);
        return portChanges_;
    }

private:
    std::mutex mutex_;
    int portChanges_ = 0;
};

// The monitor on the line's thread at the identification node, over `line`.
struct RunningMonitor {
    explicit RunningMonitor(SerialLine& port, bool portDialogOpen = false) : line(port)
    {
        requests.SelectedNode = 0;
        requests.PortDialogOpen = portDialogOpen;
        owner.SetRecurring(&monitor);
    }
    // A stop ends any wait of the monitor's at once.
    void stop(std::chrono::milliseconds limit)
    {
        MustFinishWithin(limit, [&] { owner.Stop(); });
    }

    SerialLine& line;
    MonitorRequests requests;
    SharedView view;
    InlineDispatcher window;
    TMainPanelControl monitor{line, requests, view, window};
    LineOwner owner{line};
};

std::unique_ptr<SimProcess> StartSim()
{
    return std::make_unique<SimProcess>(std::vector<std::string>{"--fast", "--quiet"});
}

} // namespace

TEST(Reconnect, AVanishedDeviceIsClosedAndReopenedWhenItComesBack)
{
    for (const bool byStableLink : {false, true}) {
        SCOPED_TRACE(byStableLink ? "the adapter's stable link" : "the same path");
        TempDir dir;
        const fs::path link = dir.file("tarnex-pty");
        const fs::path byId = dir.path() / "serial" / "by-id";
        const fs::path stable = byId / "usb-FTDI_FT232R_USB_UART_A10K5XYZ-if00-port0";
        fs::create_directories(byId);

        auto sim = StartSim();
        fs::create_symlink(sim->device(), link);
        if (byStableLink)
            fs::create_symlink(sim->device(), stable);
        TComPort port;
        port.StableLinkFolder = byId.string();
        port.SetPort(link.string());
        port.Open();
        EXPECT_EQ(port.Identity(), byStableLink ? stable.string() : std::string());

        RunningMonitor running(port);
        SharedView& view = running.view;
        ASSERT_TRUE(WaitUntil([&] { return view.field(2) == "QK.05.06"; }));

        // Pulled: the line hangs up and the links go.
        sim.reset();
        fs::remove(link);
        fs::remove(stable);
        ASSERT_TRUE(WaitUntil([&] { return !port.Connected() && view.portChanges() >= 1; }));
        EXPECT_EQ(view.field(2), "");
        EXPECT_EQ(view.field(3), " " + link.string() + " не найден.");
        // It waits for the device instead of cycling.
        std::this_thread::sleep_for(100ms);
        const auto cycles = running.monitor.Cycles();
        std::this_thread::sleep_for(400ms);
        EXPECT_LE(running.monitor.Cycles() - cycles, 1u);

        // Plugged back in: the emulator's link made again, or the adapter under another
        // name with its stable link.
        const int changesWhileAway = view.portChanges();
        sim = StartSim();
        if (byStableLink) {
            fs::create_symlink(sim->device(), dir.file("ttyUSB1"));
            fs::create_symlink(sim->device(), stable);
        } else {
            fs::create_symlink(sim->device(), link);
        }
        ASSERT_TRUE(WaitUntil([&] { return view.field(2) == "QK.05.06"; }));
        EXPECT_TRUE(port.Connected());
        EXPECT_EQ(port.Port(), link.string()); // the operator's choice stays as it was
        EXPECT_GT(view.portChanges(), changesWhileAway);
        EXPECT_GE(sim->count("identify"), 1);
        running.stop(5000ms);
    }
}

// The port dialog opened and closed while the port was open wakes the monitor twice
// with nobody waiting for a device; a pulled adapter afterwards still leaves it waiting.
TEST(Reconnect, WakeUpsWhileThePortWasOpenDoNotKeepAPulledPortCycling)
{
    TempDir dir;
    const fs::path link = dir.file("tarnex-pty");
    auto sim = StartSim();
    fs::create_symlink(sim->device(), link);
    TComPort port;
    port.SetPort(link.string());
    port.Open();
    RunningMonitor running(port);
    SharedView& view = running.view;
    ASSERT_TRUE(WaitUntil([&] { return view.field(2) == "QK.05.06"; }));

    running.requests.PortDialogOpen = true;
    running.owner.Wake();
    ASSERT_TRUE(WaitUntil([&] { return view.field(3) == "Настройка COM порта..."; }));
    running.requests.SelectedNode = 10;
    running.requests.PortDialogOpen = false;
    running.owner.Wake();
    ASSERT_TRUE(WaitUntil([&] { return view.field(3) != "Настройка COM порта..."; }));

    sim.reset();
    fs::remove(link);
    ASSERT_TRUE(WaitUntil([&] { return !port.Connected() && view.portChanges() >= 1; }));
    std::this_thread::sleep_for(100ms);
    const auto cycles = running.monitor.Cycles();
    std::this_thread::sleep_for(400ms);
    EXPECT_LE(running.monitor.Cycles() - cycles, 1u);
    running.stop(2000ms);
}

TEST(Reconnect, APortThatNeverOpenedOpensWhenItsDeviceAppears)
{
    TempDir dir;
    const fs::path link = dir.file("tarnex-pty");
    TComPort port;
    port.SetPort(link.string());
    EXPECT_THROW(port.Open(), EComPort);

    RunningMonitor running(port);
    SharedView& view = running.view;
    ASSERT_TRUE(WaitUntil([&] { return view.field(3) == " " + link.string() + " не найден."; }));
    const int changesWhileAway = view.portChanges();
    EXPECT_GE(changesWhileAway, 1); // field 1's tooltip says why

    auto sim = StartSim();
    fs::create_symlink(sim->device(), link);
    ASSERT_TRUE(WaitUntil([&] { return view.field(2) == "QK.05.06"; }));
    EXPECT_GT(view.portChanges(), changesWhileAway);

    // A stop ends the wait for a device at once.
    sim.reset();
    fs::remove(link);
    ASSERT_TRUE(WaitUntil([&] { return !port.Connected(); }));
    running.stop(2000ms);
}

TEST(Reconnect, WithThePortDialogOpenTheMonitorWaitsForItToClose)
{
    ScriptedLine line;
    line.connected = false;
    RunningMonitor running(line, true);
    SharedView& view = running.view;
    ASSERT_TRUE(WaitUntil([&] { return view.field(3) == "Настройка COM порта..."; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_LE(running.monitor.Cycles(), 2u);

    running.requests.PortDialogOpen = false;
    running.owner.Wake();
    ASSERT_TRUE(WaitUntil([&] { return view.field(3) == " COM2 не найден."; }));
    running.stop(2000ms);
}
