/*
 * Runs a TMainPanelControl built on the line owner's line as that owner's recurring job. A socket
 * notifier on the effects queue's descriptor wakes this object's thread, which then runs the
 * effects the monitor posted.
 */
#include "monitor/ui/LiveMonitor.h"

#include <QSocketNotifier>

namespace tarnex::monitorui {

LiveMonitor::LiveMonitor(std::weak_ptr<LineOwner> line, MonitorRequests& requests, MonitorView& view,
                         MonitorOptions options, QObject* parent)
    : QObject(parent), line_(std::move(line))
{
    setObjectName(QStringLiteral("LiveMonitor"));
    // When the queue's descriptor turns readable, RunPosted runs the posted effects on the thread
    // of this object, the notifier's parent.
    auto* wake = new QSocketNotifier(effects_.WakeDescriptor(), QSocketNotifier::Read, this);
    connect(wake, &QSocketNotifier::activated, this, [this] { effects_.RunPosted(); });
    // If the line is already gone, no monitor is made: Start and Stop then do nothing, and Running
    // reports false.
    if (const auto owner = line_.lock())
        monitor_ = std::make_unique<TMainPanelControl>(owner->Line(), requests, view, effects_, std::move(options));
}

LiveMonitor::~LiveMonitor()
{
    Stop();
}

void LiveMonitor::Start()
{
    if (const auto owner = line_.lock(); owner && monitor_)
        owner->SetRecurring(monitor_.get());
}

void LiveMonitor::Stop()
{
    // The job is cleared only while it is still this monitor, so a job set by someone else
    // meanwhile is left in place.
    if (const auto owner = line_.lock(); owner && owner->Recurring() == monitor_.get())
        owner->SetRecurring(nullptr);
}

bool LiveMonitor::Running() const
{
    const auto owner = line_.lock();
    return owner && monitor_ && owner->Recurring() == monitor_.get() && !owner->Busy();
}

} // namespace tarnex::monitorui
