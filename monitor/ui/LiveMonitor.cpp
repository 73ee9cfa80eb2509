#include "monitor/ui/LiveMonitor.h"

namespace tarnex::monitorui {

LiveMonitor::LiveMonitor(SerialLine& port, MonitorRequests& requests, MonitorView& view, MonitorOptions options,
                           QObject* parent)
    : QObject(parent), port_(port), requests_(requests), view_(view), options_(std::move(options))
{
    setObjectName(QStringLiteral("LiveMonitor"));
}

LiveMonitor::~LiveMonitor()
{
    Stop();
}

void LiveMonitor::Start()
{
    if (thread_)
        return;
    MonitorDispatcher& dispatcher = *this;
    thread_ = std::make_unique<TMainPanelControl>(port_, requests_, view_, dispatcher, options_);
    thread_->Start();
}

void LiveMonitor::Stop()
{
    if (!thread_)
        return;
    // Terminate first: it frees the thread from any wait for this (the window's) thread.
    thread_->Terminate();
    thread_->WaitFor();
    thread_.reset();
}

void LiveMonitor::Wake()
{
    if (thread_)
        thread_->Wake();
}

void LiveMonitor::Post(std::function<void()> task)
{
    // Queued to this object: dropped, not run, if it is destroyed first.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

} // namespace tarnex::monitorui
