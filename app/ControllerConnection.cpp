#include "app/ControllerConnection.h"

#include "app/MainWindow.h"
#include "editor/ClockPanel.h"
#include "editor/GeneralPanel.h"
#include "editor/InputPanel.h"
#include "editor/PerimeterPanel.h"
#include "image/Field.h"
#include "image/GeneralFields.h"
#include "image/Records.h"
#include "link/ui/TransferLauncher.h"
#include "monitor/ui/LiveMonitor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>

#include <utility>

namespace tarnex::app {

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QString TransferChangeName(TransferAction transfer)
{
    switch (transfer) {
    case TransferAction::Read: return ControllerConnection::tr("Чтение из контроллера");
    case TransferAction::Program: return ControllerConnection::tr("Программирование");
    case TransferAction::SafeProgram: return ControllerConnection::tr("Программирование изменений");
    case TransferAction::Compare: return ControllerConnection::tr("Сравнение с контроллером");
    case TransferAction::Imei: break;
    }
    return ControllerConnection::tr("Показать IMEI");
}

// The IMEI in an IMEI reply text ("IMEI 352099001761481"): its digits, or the text as it
// came when it has fewer than an IMEI's 15.
QString ImeiOf(const QString& reply)
{
    QString digits;
    for (const QChar c : reply)
        if (c.isDigit())
            digits += c;
    return digits.size() >= 15 ? digits : reply.trimmed();
}

} // namespace

ControllerConnection::ControllerConnection(TForm1& form, MonitorOptions options)
    : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("ControllerConnection"));
    MonitorView& view = *this;
    monitor_ = new monitorui::LiveMonitor(form.ComPort1, form.Requests, view, std::move(options), this);
    form.SetLiveMonitorHooks({[this] { StartMonitor(); }, [this] { StopMonitor(); }, [this] { monitor_->Wake(); }});
    form.SetLiveDisplayRefresh([this] { NodeChanged(); });
    form.Requests.SelectedNode.store(form.SelectedIndex());

    linkui::TransferHooks hooks;
    hooks.stopMonitor = [this] {
        // A transfer started before the first monitor was due: that start comes after the
        // transfer instead, never during it.
        form_.Timer2->stop();
        StopMonitor();
    };
    hooks.startMonitor = [this] {
        // The transfer ended without a version: no controller answered it.
        if (transferIdentifying_)
            ForgetImeiUnlessSameVersion(QString());
        transferIdentifying_ = false;
        StartMonitor();
    };
    hooks.commitPanel = [this] { form_.CommitPanel(form_.SelectedIndex()); };
    hooks.fillPanel = [this] {
        form_.FillPanel(form_.SelectedIndex());
        form_.ImageReplaced(); // a read replaced the image
    };
    hooks.showVersion = [this](const QString& text) { TransferShowedVersion(text); };
    hooks.learnedImei = [this](const QString& text) { LearnedImei(text); };
    hooks.configurationFile = [this] {
        // The working configuration is default.cnt in the folder the program works in.
        const QString path = form_.ConfigurationFilePath();
        return QDir::current().absoluteFilePath(path.isEmpty() ? QStringLiteral("default.cnt") : path);
    };
    hooks.knownImei = [this] { return imei_; };
    launcher_ = new linkui::TransferLauncher(&form, form.Image, form.ComPort1, std::move(hooks));

    // The PIN button asks and warns through the window's dialogs.
    if (auto* general = form.Panel<editor::GeneralPanel>()) {
        general->setAskSink([&form](const QString& caption, const QString& text) {
            return form.Dialogs().askYesNo(&form, caption, text);
        });
        general->setWarningSink([&form](const QString& caption, const QString& text) {
            form.Dialogs().warning(&form, caption, text);
        });
    }

    const std::pair<QAction*, TransferAction> actions[] = {
        {form.Programm, TransferAction::Program},
        {form.ProgrammChanges, TransferAction::SafeProgram},
        {form.ReadConf, TransferAction::Read},
        {form.CompareConf, TransferAction::Compare},
        {form.ReadIMEI, TransferAction::Imei},
    };
    for (const auto& [action, transfer] : actions) {
        connect(action, &QAction::triggered, this,
                [this, action = action, transfer = transfer] { RunTransfer(transfer, action); });
        action->setEnabled(true);
    }
}

ControllerConnection::~ControllerConnection()
{
    StopMonitor();
}

bool ControllerConnection::RunTransfer(TransferMode mode, QAction* action)
{
    return RunTransfer(ActionOf(mode), action);
}

bool ControllerConnection::RunTransfer(TransferAction transfer, QAction* action)
{
    const bool succeeded = launcher_->Launch(transfer, action);
    // A read replaces the image; programming and comparing normalise parts of it.
    form_.RecordChange(TransferChangeName(transfer), form_.SelectedIndex());
    return succeeded;
}

std::optional<ConfigurationImage> ControllerConnection::ReadController(QAction* action)
{
    ConfigurationImage scratch = form_.Image;
    if (!launcher_->ReadInto(scratch, action))
        return std::nullopt;
    return scratch;
}

void ControllerConnection::StartMonitor()
{
    form_.Requests.SelectedNode.store(form_.SelectedIndex());
    monitor_->Start();
}

void ControllerConnection::StopMonitor()
{
    monitor_->Stop();
    inputReadings_.Interrupt(SampleClock::now());
}

bool ControllerConnection::MonitorRunning() const
{
    return monitor_->Running();
}

void ControllerConnection::NodeChanged()
{
    form_.Requests.SelectedNode.store(form_.SelectedIndex());
    if (auto* inputs = form_.Panel<editor::InputPanel>())
        inputs->UpdateInputLabels();
}

int ControllerConnection::SelectedNode()
{
    return form_.SelectedIndex();
}

void ControllerConnection::ShowVersion(const QString& text)
{
    form_.SetStatusText(2, text);
    // The monitor's version: none when no controller answers, and the next one may be
    // another.
    ForgetImeiUnlessSameVersion(text.trimmed());
}

void ControllerConnection::TransferShowedVersion(const QString& text)
{
    form_.SetStatusText(2, text);
    // A transfer clears the version while it identifies the controller: that says
    // nothing of which controller it is, the version it then gets does.
    transferIdentifying_ = text.trimmed().isEmpty();
    if (!transferIdentifying_)
        ForgetImeiUnlessSameVersion(text.trimmed());
}

void ControllerConnection::LearnedImei(const QString& reply)
{
    imei_ = ImeiOf(reply);
    imeiVersion_ = ControllerVersion();
}

void ControllerConnection::ForgetImeiUnlessSameVersion(const QString& version)
{
    if (!version.isEmpty() && version == imeiVersion_)
        return;
    imei_.clear();
    imeiVersion_.clear();
}

QString ControllerConnection::ControllerVersion() const
{
    return form_.StatusText(2).trimmed();
}

void ControllerConnection::SetStatusText(int field, const std::string& text)
{
    if (field == 2) {
        ShowVersion(Text(text));
        return;
    }
    form_.SetStatusText(field, Text(text));
}

void ControllerConnection::ShowNetworkState(std::optional<int> state)
{
    if (auto* general = form_.Panel<editor::GeneralPanel>())
        general->showNetworkState(state);
}

void ControllerConnection::SetComputerClockText(const std::string& text)
{
    if (auto* clock = form_.Panel<editor::ClockPanel>())
        clock->setComputerClockText(Text(text));
}

void ControllerConnection::SetControllerClockText(const std::string& text)
{
    if (auto* clock = form_.Panel<editor::ClockPanel>())
        clock->setControllerClockText(Text(text));
}

std::array<LinkFrameCodec::Byte, 4> ControllerConnection::SimPinBytes()
{
    std::array<LinkFrameCodec::Byte, 4> pin{};
    const auto bytes = Bytes(form_.Image, general::kSimPin.bytes);
    std::copy_n(bytes.begin(), std::min(pin.size(), bytes.size()), pin.begin());
    return pin;
}

int ControllerConnection::RowOfKey(const std::string& code)
{
    if (auto* perimeter = form_.Panel<editor::PerimeterPanel>())
        return perimeter->rowOfKey(Text(code));
    return 0;
}

int ControllerConnection::FirstFreeKeyRow()
{
    if (auto* perimeter = form_.Panel<editor::PerimeterPanel>())
        return perimeter->firstFreeKeyRow();
    return 0;
}

void ControllerConnection::SetKey(int row, const std::string& code, const std::string& name)
{
    if (auto* perimeter = form_.Panel<editor::PerimeterPanel>())
        perimeter->setKey(row, Text(code), Text(name));
}

void ControllerConnection::ShowWarning(const std::string& caption, const std::string& text)
{
    // Another modal window (a file dialog, a question) has the keyboard: a box now would
    // take it, and what the operator types there would land in the box. The warning
    // waits until that window has closed; the monitor goes on meanwhile.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        waitingWarning_.emplace(Text(caption), Text(text));
        if (blockingModal_ != modal) {
            if (blockingModal_)
                blockingModal_->removeEventFilter(this);
            blockingModal_ = modal;
            modal->installEventFilter(this);
            // A window deleted while shown may go without a Hide event.
            connect(modal, &QObject::destroyed, this, &ControllerConnection::ShowWaitingWarning,
                    static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
        }
        return;
    }
    form_.Dialogs().warning(&form_, Text(caption), Text(text));
}

bool ControllerConnection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == blockingModal_ && event->type() == QEvent::Hide) {
        blockingModal_->removeEventFilter(this);
        blockingModal_ = nullptr;
        // After the closing window has let go of the keyboard.
        QMetaObject::invokeMethod(this, &ControllerConnection::ShowWaitingWarning, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ControllerConnection::ShowWaitingWarning()
{
    // Also called for windows closed long ago: the warning is shown only when no other
    // modal window is open now, else it waits again.
    if (!waitingWarning_)
        return;
    const auto [caption, text] = *std::exchange(waitingWarning_, std::nullopt);
    ShowWarning(caption.toStdString(), text.toStdString());
}

void ControllerConnection::ShowInputReading(int raw)
{
    if (auto* inputs = form_.Panel<editor::InputPanel>())
        inputs->ShowReading(raw);
}

void ControllerConnection::PortChanged()
{
    form_.UpdatePortStatus();
}

void ControllerConnection::InputRead(int input, std::optional<int> raw)
{
    if (raw)
        inputReadings_.Record(input, SampleClock::now(), *raw);
    else
        inputReadings_.Interrupt(SampleClock::now());
}

} // namespace tarnex::app
