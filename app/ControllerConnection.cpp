#include "app/ControllerConnection.h"

#include "app/MainWindow.h"
#include "app/SiteActions.h"
#include "editor/ClockPanel.h"
#include "editor/GeneralPanel.h"
#include "editor/InputPanel.h"
#include "editor/PerimeterPanel.h"
#include "image/Field.h"
#include "image/GeneralFields.h"
#include "image/Records.h"
#include "image/TouchKeyPlacement.h"
#include "image/TreeNodes.h"
#include "link/ui/FormReadWriteAtion.h"
#include "link/ui/ReadData.h"
#include "monitor/ui/LiveMonitor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>

#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace tarnex::app {

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QString TransferChangeName(TransferMode mode)
{
    switch (mode) {
    case tmRead: return ControllerConnection::tr("Чтение из контроллера");
    case tmProgram: return ControllerConnection::tr("Программирование");
    case tmProgramChanges: return ControllerConnection::tr("Программирование изменений");
    case tmCompare: return ControllerConnection::tr("Сравнение с контроллером");
    case tmReadImei: break;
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
    monitor_ = new monitorui::LiveMonitor(form.LineRef(), form.Requests, view, std::move(options), this);
    connect(form.Timer2, &QTimer::timeout, this, &ControllerConnection::StartMonitor);

    // The PIN button asks and warns through the window's dialogs.
    if (auto* general = form.Panel<editor::GeneralPanel>()) {
        general->SetAskSink([&form](const QString& caption, const QString& text) {
            return form.Dialogs().AskYesNo(&form, caption, text);
        });
        general->SetWarningSink([&form](const QString& caption, const QString& text) {
            form.Dialogs().Warning(&form, caption, text);
        });
    }

    const std::pair<QAction*, TransferMode> actions[] = {
        {form.Programm, tmProgram},       {form.ProgrammChanges, tmProgramChanges}, {form.ReadConf, tmRead},
        {form.CompareConf, tmCompare},    {form.ReadIMEI, tmReadImei},
    };
    for (const auto& [action, mode] : actions) {
        connect(action, &QAction::triggered, this, [this, action = action, mode = mode] { RunTransfer(mode, action); });
        action->setEnabled(true);
    }
}

ControllerConnection::~ControllerConnection()
{
    StopMonitor();
}

bool ControllerConnection::RunTransfer(TransferMode mode, QAction* action)
{
    const bool succeeded = Transfer(mode, action, form_.Image);
    // A read replaces the image; programming and comparing normalise parts of it.
    form_.RecordChange(TransferChangeName(mode), form_.SelectedIndex());
    return succeeded;
}

std::optional<ConfigurationImage> ControllerConnection::ReadController(QAction* action)
{
    ConfigurationImage scratch = form_.Image;
    if (!Transfer(tmRead, action, scratch))
        return std::nullopt;
    return scratch;
}

bool ControllerConnection::Transfer(TransferMode mode, QAction* action, ConfigurationImage& target)
{
    if (transferring_)
        return false;
    transferring_ = true;
    if (action != nullptr)
        action->setEnabled(false);
    // The panel on screen goes into the image first; what is programmed or compared is
    // shown again as the transfer sends it.
    const int node = form_.SelectedIndex();
    if (mode != tmReadImei)
        form_.CommitPanel(node);
    if (mode == tmProgram || mode == tmProgramChanges || mode == tmCompare)
        form_.FillPanel(node);

    linkui::TFormReadWriteAtion dialog(&form_);
    linkui::TReadData job(mode, target, &dialog, &form_);
    job.SetJournalContext(ConfigurationFile().toStdString(), imei_.toStdString());
    // A site of the register open in the editor: the transfer checks whose controller it
    // is before writing and keeps what it took as versions of the site.
    SiteActions* sites = form_.findChild<SiteActions*>();
    std::unique_ptr<reg::SiteKeeper> keeper = sites != nullptr ? sites->KeeperForTransfer() : nullptr;
    if (keeper)
        job.SetSiteKeeping(keeper.get(), [sites, dialog = &dialog](const ControllerCheck& check) {
            return sites->ProgramAnotherSitesController(dialog, check);
        });
    // The version comes in its place among the dialog's reports.
    connect(&job, &linkui::TReadData::VersionShown, &dialog,
            [this](const QString& text) { TransferShowedVersion(text); });
    // The job waits for the monitor's exchange in flight; the monitor holds until it ends,
    // and its readings have a gap meanwhile.
    std::future<bool> done = form_.Line().Submit(job);
    inputReadings_.Interrupt(SampleClock::now());
    // The application is leaving in the middle: the transfer stops before the window's
    // exit sequence goes on.
    connect(&dialog, &linkui::TFormReadWriteAtion::Abandoned, &job, [&job, &done] {
        job.Stop();
        done.wait();
    });
    // Returns when the job closes the dialog (or the application is leaving).
    dialog.exec();
    // The job has closed the dialog and is ending; when the loop was ended from
    // outside, this stops it. Either way it no longer touches the image after this.
    job.Stop();
    done.wait();

    if (mode == tmRead && &target == &form_.Image) {
        // A failed read has replaced some blocks too.
        form_.FillPanel(form_.SelectedIndex());
        form_.ImageReplaced();
    }
    if (!job.Imei().empty())
        LearnedImei(QString::fromStdString(job.Imei()));
    // The transfer ended without a version: no controller answered it.
    if (transferIdentifying_)
        ForgetImeiUnlessSameVersion(QString());
    transferIdentifying_ = false;
    // The monitor has the line again; after every transfer it runs, also when none ran
    // before it (a transfer started before Timer2 fired, or with the monitor stopped).
    StartMonitor();
    if (action != nullptr)
        action->setEnabled(true);
    transferring_ = false;
    if (keeper)
        sites->TransferEnded(mode, *keeper, job.Controller(), &target == &form_.Image);
    return job.Succeeded();
}

QString ControllerConnection::ConfigurationFile() const
{
    // The working configuration is default.cnt in the folder the program works in.
    const QString path = form_.ConfigurationFilePath();
    return QDir::current().absoluteFilePath(path.isEmpty() ? QStringLiteral("default.cnt") : path);
}

void ControllerConnection::StartMonitor()
{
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

int ControllerConnection::SelectedNode()
{
    return form_.SelectedIndex();
}

void ControllerConnection::ShowVersion(const std::string& text)
{
    const QString version = Text(text);
    form_.SetStatusText(2, version);
    // The monitor's version: none when no controller answers, and the next one may be
    // another.
    ForgetImeiUnlessSameVersion(version.trimmed());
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

void ControllerConnection::ShowStatusLine(const std::string& text)
{
    form_.SetStatusText(3, Text(text));
}

void ControllerConnection::ShowNetworkState(std::optional<int> state)
{
    if (auto* general = form_.Panel<editor::GeneralPanel>())
        general->ShowNetworkState(state);
}

void ControllerConnection::ShowComputerClock(const std::string& text)
{
    if (auto* clock = form_.Panel<editor::ClockPanel>())
        clock->SetComputerClockText(Text(text));
}

void ControllerConnection::ShowControllerClock(const std::string& text)
{
    if (auto* clock = form_.Panel<editor::ClockPanel>())
        clock->SetControllerClockText(Text(text));
}

std::array<LinkFrameCodec::Byte, 4> ControllerConnection::SimPinBytes()
{
    std::array<LinkFrameCodec::Byte, 4> pin{};
    const auto bytes = Bytes(form_.Image, general::kSimPin.bytes);
    std::copy_n(bytes.begin(), std::min(pin.size(), bytes.size()), pin.begin());
    return pin;
}

void ControllerConnection::TouchKeyRead(const std::string& code, bool newTouch)
{
    // The perimeter panel has been committed and left: the key would be lost there. It
    // is read again at a later cycle on a perimeter node.
    if (LiveFunctionAt(form_.SelectedIndex()) != LiveFunction::TouchKeys)
        return;
    auto* perimeter = form_.Panel<editor::PerimeterPanel>();
    if (perimeter == nullptr)
        return;
    const TouchKeyPlacement placement = PlaceTouchKey(perimeter->KeyCodes(), code, newTouch);
    switch (placement.step) {
    case TouchKeyPlacement::Step::Enter:
        perimeter->SetKey(placement.row, Text(code), Text(placement.name));
        break;
    case TouchKeyPlacement::Step::Warn:
        ShowWarning(Text(KeyCaption()), Text(DuplicateKeyText(code)));
        break;
    case TouchKeyPlacement::Step::Nothing:
        break;
    }
}

void ControllerConnection::ShowWarning(const QString& caption, const QString& text)
{
    // Another modal window (a file dialog, a question) has the keyboard: a box now would
    // take it, and what the operator types there would land in the box. The warning
    // waits until that window has closed; the monitor goes on meanwhile.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        waitingWarning_.emplace(caption, text);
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
    form_.Dialogs().Warning(&form_, caption, text);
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
    ShowWarning(caption, text);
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
