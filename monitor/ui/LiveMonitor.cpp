#include "monitor/ui/LiveMonitor.h"

namespace tarnex::monitorui {

LiveMonitor::LiveMonitor(std::weak_ptr<LineOwner> line, MonitorRequests& requests, MonitorView& view,
                         MonitorOptions options, QObject* parent)
    : QObject(parent), line_(std::move(line))
{
    setObjectName(QStringLiteral("LiveMonitor"));
    WindowDispatcher& dispatcher = *this;
    if (const auto owner = line_.lock())
        monitor_ = std::make_unique<TMainPanelControl>(owner->Line(), requests, view, dispatcher, std::move(options));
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
    if (const auto owner = line_.lock(); owner && owner->Recurring() == monitor_.get())
        owner->SetRecurring(nullptr);
}

bool LiveMonitor::Running() const
{
    const auto owner = line_.lock();
    return owner && monitor_ && owner->Recurring() == monitor_.get() && !owner->Busy();
}

void LiveMonitor::Post(std::function<void()> task)
{
    // Queued to this object: dropped, not run, if it is destroyed first.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

} // namespace tarnex::monitorui
