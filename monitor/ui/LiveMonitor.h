#pragma once
// The live monitor on the window's line: it makes the monitor the line owner's
// recurring job and runs the effects the monitor hands over on this object's (the
// window's) thread, in order. What the effects change is the MonitorView given here;
// this class knows no window or panel.
#include "link/WindowQueue.h"
#include "monitor/MainPanelControl.h"

#include <QObject>

#include <memory>

namespace tarnex::monitorui {

class LiveMonitor : public QObject {
    Q_OBJECT
public:
    // `line` must stay while the monitor runs and any call below may come: its owner
    // holds it by shared_ptr and stops it before it goes. Requests and view outlive the
    // monitor.
    LiveMonitor(std::weak_ptr<LineOwner> line, MonitorRequests& requests, MonitorView& view,
                MonitorOptions options = {}, QObject* parent = nullptr);
    ~LiveMonitor() override; // Stop()

    // The monitor has the line whenever no other job wants it.
    void Start();
    // The monitor no longer has the line; returns once its cycle in flight has ended.
    // Effects it had handed over and that have not run yet are dropped.
    void Stop();
    // Started, and not held by a job on the line (a transfer).
    bool Running() const;

private:
    std::weak_ptr<LineOwner> line_;
    // The monitor's effects: dropped, not run, if this goes first.
    WindowQueue effects_;
    std::unique_ptr<TMainPanelControl> monitor_;
};

} // namespace tarnex::monitorui
