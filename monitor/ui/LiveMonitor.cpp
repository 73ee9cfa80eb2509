#include "monitor/ui/LiveMonitor.h"

#include "app/MainWindow.h"
#include "editor/ClockPanel.h"
#include "editor/InputPanel.h"
#include "editor/PerimeterPanel.h"
#include "image/Field.h"
#include "image/Records.h"

#include <QProgressBar>

namespace tarnex::monitorui {

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

TLiveMonitor::TLiveMonitor(app::TForm1& form, MonitorOptions options)
    : QObject(&form), form_(form), options_(std::move(options))
{
    setObjectName(QStringLiteral("LiveMonitor"));
    form_.Requests.SelectedNode.store(form_.SelectedIndex());
}

TLiveMonitor::~TLiveMonitor()
{
    Stop();
}

void TLiveMonitor::Start()
{
    if (thread_)
        return;
    form_.Requests.SelectedNode.store(form_.SelectedIndex());
    MonitorView& view = *this;
    MonitorDispatcher& dispatcher = *this;
    thread_ = std::make_unique<TMainPanelControl>(form_.ComPort1, form_.Requests, view, dispatcher, options_);
    thread_->Start();
}

void TLiveMonitor::Stop()
{
    if (!thread_)
        return;
    // Terminate first: it frees the thread from any wait for this (the window's) thread.
    thread_->Terminate();
    thread_->WaitFor();
    thread_.reset();
}

void TLiveMonitor::NodeChanged()
{
    form_.Requests.SelectedNode.store(form_.SelectedIndex());
    if (auto* inputs = qobject_cast<editor::InputPanel*>(form_.PanelFor(editor::InputPanel::kFirstPanel)))
        inputs->UpdateInputLabels();
}

void TLiveMonitor::Post(std::function<void()> task)
{
    // Queued to this object: dropped, not run, if it is destroyed first.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

int TLiveMonitor::SelectedNode()
{
    return form_.SelectedIndex();
}

void TLiveMonitor::SetStatusText(int field, const std::string& text)
{
    form_.SetStatusText(field, Text(text));
}

void TLiveMonitor::SetComputerClockText(const std::string& text)
{
    if (auto* clock = qobject_cast<editor::ClockPanel*>(form_.PanelFor(editor::ClockPanel::kPanelNumber)))
        clock->setComputerClockText(Text(text));
}

void TLiveMonitor::SetControllerClockText(const std::string& text)
{
    if (auto* clock = qobject_cast<editor::ClockPanel*>(form_.PanelFor(editor::ClockPanel::kPanelNumber)))
        clock->setControllerClockText(Text(text));
}

std::array<LinkFrameCodec::Byte, 4> TLiveMonitor::SimPinBytes()
{
    std::array<LinkFrameCodec::Byte, 4> pin{};
    const auto bytes = Bytes(form_.Image, kSimPin.bytes);
    std::copy_n(bytes.begin(), std::min(pin.size(), bytes.size()), pin.begin());
    return pin;
}

std::string TLiveMonitor::KeyCodeAt(int row)
{
    if (auto* perimeter = qobject_cast<editor::PerimeterPanel*>(form_.PanelFor(editor::PerimeterPanel::kFirstPanel)))
        return perimeter->keyCodeAt(row).toStdString();
    return {};
}

void TLiveMonitor::SetKey(int row, const std::string& code, const std::string& name)
{
    if (auto* perimeter = qobject_cast<editor::PerimeterPanel*>(form_.PanelFor(editor::PerimeterPanel::kFirstPanel)))
        perimeter->setKey(row, Text(code), Text(name));
}

void TLiveMonitor::ShowWarning(const std::string& caption, const std::string& text)
{
    form_.Dialogs().warning(&form_, Text(caption), Text(text));
}

void TLiveMonitor::ShowInputReading(int raw)
{
    auto* inputs = qobject_cast<editor::InputPanel*>(form_.PanelFor(editor::InputPanel::kFirstPanel));
    if (!inputs)
        return;
    inputs->ProgressBarCurrentVal()->setValue(raw);
    inputs->UpdateInputLabels();
    inputs->UpdateCurrentValueColour();
}

TLiveMonitor* AttachLiveMonitor(app::TForm1& form, MonitorOptions options)
{
    auto* monitor = new TLiveMonitor(form, std::move(options));
    form.SetLiveMonitorHooks({[monitor] { monitor->Start(); }, [monitor] { monitor->Stop(); }});
    form.SetLiveDisplayRefresh([monitor] { monitor->NodeChanged(); });
    return monitor;
}

} // namespace tarnex::monitorui
