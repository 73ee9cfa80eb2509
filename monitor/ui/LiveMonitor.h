#pragma once
// The window's side of the monitor thread: starts and stops it, and runs the effects it
// hands over on this object's (the window's) thread, in order. What the effects change
// is the MonitorView given here; this class knows no window or panel.
#include "monitor/MainPanelControl.h"

#include <QObject>

#include <memory>

namespace tarnex::monitorui {

class LiveMonitor : public QObject, private MonitorDispatcher {
    Q_OBJECT
public:
    // Port, requests and view must outlive the monitor; its owner stops it (Stop) before
    // they go.
    LiveMonitor(SerialLine& port, MonitorRequests& requests, MonitorView& view, MonitorOptions options = {},
                 QObject* parent = nullptr);
    ~LiveMonitor() override;

    // A new monitor thread, unless one runs.
    void Start();
    // Asks the thread to end, waits for it and destroys it. Effects it had handed over
    // and that have not run yet are dropped.
    void Stop();
    bool Running() const { return static_cast<bool>(thread_); }
    // The port dialog opened or closed: an idle thread looks again.
    void Wake();
    // The running thread, or null.
    TMainPanelControl* Thread() const { return thread_.get(); }

private:
    void Post(std::function<void()> task) override;

    SerialLine& port_;
    MonitorRequests& requests_;
    MonitorView& view_;
    MonitorOptions options_;
    std::unique_ptr<TMainPanelControl> thread_;
};

} // namespace tarnex::monitorui
