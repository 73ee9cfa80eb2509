// The monitor as the recurring job of the line's owner: stopping it never waits on the
// window, tasks that arrive after the stop touch nothing, the idle states do not spin,
// and a job for the line (the port dialog's reopen, a transfer) waits for the exchange
// in flight but never for the window.
#include "monitor/MainPanelControl.h"

#include "MonitorFakes.h"
#include "link/LinkCommands.h"
#include "support/Waiting.h"
#include "image/TreeNodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

using namespace tarnex;
using namespace tarnex::test;
using namespace std::chrono_literals;

namespace {

// A window thread of its own that runs posted tasks in order.
class WindowThread : public WindowDispatcher {
public:
    WindowThread()
        : thread_([this] { Loop(); })
    {
    }
    ~WindowThread() override
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Post(std::function<void()> task) override
    {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_all();
    }

private:
    void Loop()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || !tasks_.empty(); });
            if (tasks_.empty())
                return;
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool quit_ = false;
    std::thread thread_;
};

// Holds every thread that comes to it until the test opens it.
class Gate {
public:
    // Called by the thread to be held.
    void pass()
    {
        std::unique_lock lock(mutex_);
        arrived_ = true;
        arrivedSignal_.notify_all();
        openedSignal_.wait(lock, [this] { return open_; });
    }
    bool waitArrived()
    {
        std::unique_lock lock(mutex_);
        return arrivedSignal_.wait_for(lock, 5s, [this] { return arrived_; });
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        openedSignal_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable arrivedSignal_, openedSignal_;
    bool arrived_ = false;
    bool open_ = false;
};

// A duplicate-key warning that stays open until the test closes it (opens the gate).
class BlockingWarningView : public RecordingView {
public:
    void ShowWarning(const std::string& caption, const std::string& text) override
    {
        closed.pass();
        RecordingView::ShowWarning(caption, text);
    }
    Gate closed;
};

// A monitor started at node 0, on a line where the controller answers Identify.
template <class Line, class Window>
struct StartedMonitor {
    StartedMonitor()
    {
        line.replies[LinkCommand::Identify] = IdentifyReply(4);
        requests.SelectedNode = 0;
        monitor = std::make_unique<TMainPanelControl>(line, requests, view, window);
        owner.SetRecurring(monitor.get());
    }
    Line line;
    MonitorRequests requests;
    RecordingView view;
    Window window;
    std::unique_ptr<TMainPanelControl> monitor;
    LineOwner owner{line};
};

TEST(MonitorThread, StopWhileAHandOverIsQueuedReturnsAndTheTaskTouchesNothing)
{
    ScriptedLine line;
    line.connected = false;
    MonitorRequests requests;
    auto view = std::make_unique<RecordingView>();
    QueueDispatcher window; // the window's thread is busy: nothing runs
    auto monitor = std::make_unique<TMainPanelControl>(line, requests, *view, window);
    LineOwner owner(line);
    owner.SetRecurring(monitor.get());
    ASSERT_TRUE(WaitUntil([&] { return window.queued() == 1; }));

    MustFinishWithin(5000ms, [&] { owner.Stop(); });
    monitor.reset();
    view.reset(); // the window side is gone too when the late task runs
    window.runAll();
    SUCCEED();
}

TEST(MonitorThread, TakingTheMonitorOffTheLineAbandonsItsPendingHandOver)
{
    StartedMonitor<ScriptedLine, QueueDispatcher> m;
    ASSERT_TRUE(WaitUntil([&] { return m.window.queued() == 1; }));
    MustFinishWithin(5000ms, [&] {
        m.owner.SetRecurring(nullptr);
        m.monitor.reset();
    });
    m.window.runAll();
    EXPECT_EQ(m.view.effects, 0);
}

TEST(MonitorThread, StopWhileTheDuplicateMessageIsOpenDoesNotWaitForIt)
{
    ScriptedLine line;
    line.replies[LinkCommand::Identify] = IdentifyReply(4);
    line.replies[LinkCommand::ReadTouchKey] = FrameLine({0x35, 1, 1, 2, 3, 4, 5, 6, 7, 8});
    MonitorRequests requests;
    requests.SelectedNode = NodeOf(PanelKind::Perimeter, 0);
    BlockingWarningView view;
    view.selectedNode = NodeOf(PanelKind::Perimeter, 0);
    view.keys[3] = "0102030405060708";
    {
        WindowThread window;
        TMainPanelControl monitor(line, requests, view, window);
        LineOwner owner(line);
        owner.SetRecurring(&monitor);
        ASSERT_TRUE(view.closed.waitArrived());
        MustFinishWithin(5000ms, [&] { owner.Stop(); });
        view.closed.open(); // the operator closes it after the monitor has gone
    }
    EXPECT_EQ(view.warnings.size(), 1u);
}

// The cycles a monitor on its own thread makes in 450 ms. A 150 ms pause gives about
// 3; spinning would give thousands.
std::uint64_t CyclesIn450Ms(SerialLine& line, MonitorRequests& requests, MonitorView& view)
{
    InlineDispatcher window;
    TMainPanelControl monitor(line, requests, view, window);
    LineOwner owner(line);
    owner.SetRecurring(&monitor);
    std::this_thread::sleep_for(450ms);
    owner.Stop();
    return monitor.Cycles();
}

TEST(MonitorThread, IdleStatesPauseInsteadOfSpinning)
{
    for (bool dialogOpen : {false, true}) {
        ScriptedLine line;
        line.connected = false;
        MonitorRequests requests;
        requests.PortDialogOpen = dialogOpen;
        RecordingView view;
        const std::uint64_t cycles = CyclesIn450Ms(line, requests, view);
        EXPECT_GE(cycles, 1u);
        EXPECT_LE(cycles, 20u);
        EXPECT_TRUE(line.written().empty());
    }
}

TEST(MonitorThread, ALineThatFailsAtOnceDoesNotSpin)
{
    // Reads return nothing at once (a hung-up device), so every identification fails
    // without waiting for a time-out.
    ScriptedLine line;
    MonitorRequests requests;
    requests.SelectedNode = 0;
    RecordingView view;
    EXPECT_LE(CyclesIn450Ms(line, requests, view), 20u);
    EXPECT_EQ(view.status[3], "Контроллер не найден на COM2");
}

TEST(MonitorThread, AJobRunsWhileTheMonitorWaitsForTheWindowAndTheMonitorGoesOnAfter)
{
    StartedMonitor<ScriptedLine, QueueDispatcher> m;
    ASSERT_TRUE(WaitUntil([&] { return m.window.queued() == 1; }));
    MustFinishWithin(5000ms, [&] {
        // The window renames and reopens the port here, waiting for the job.
        EXPECT_TRUE(m.owner.Run([&](SerialLine&) { m.line.clearWritten(); }));
    });
    m.window.runOne(); // the abandoned effect
    EXPECT_EQ(m.view.effects, 0);
    ASSERT_TRUE(WaitUntil([&] { return m.window.queued() == 1; })) << "the monitor's next cycle";
    m.window.runAll();
    EXPECT_EQ(m.view.status[3], "Зарегистрирован в сети. Ожидание...");
    MustFinishWithin(5000ms, [&] { m.owner.Stop(); });
}

// A line whose writes hold until the test lets them go: an exchange in flight.
class HeldLine : public ScriptedLine {
public:
    int Write(const void* buffer, int count) override
    {
        released.pass();
        return ScriptedLine::Write(buffer, count);
    }
    Gate released;
};

TEST(MonitorThread, AJobWaitsForTheExchangeInFlight)
{
    StartedMonitor<HeldLine, InlineDispatcher> m;
    ASSERT_TRUE(m.line.released.waitArrived());

    std::atomic<bool> taken{false};
    std::thread portDialog([&] {
        m.requests.PortDialogOpen = true;
        m.owner.Run([&](SerialLine&) { taken = true; });
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(taken.load());
    m.line.released.open();
    EXPECT_TRUE(WaitUntil([&] { return taken.load(); }));
    portDialog.join();
    // The next cycle begins with the dialog open.
    EXPECT_TRUE(WaitUntil([&] { return m.monitor->Cycles() >= 2; }));
    MustFinishWithin(5000ms, [&] { m.owner.Stop(); });
    EXPECT_EQ(m.view.status[3], "Настройка COM порта...");
}

} // namespace
