#pragma once
// Everything the window does with the controller, joined in one place: the live monitor
// as the window's line's recurring job, with its effects on the status bar and the
// panels (the monitor's view), and the transfers behind the modal dialog, as jobs on the
// same line: the panel committed and filled, the dialog, the panel filled after a read,
// the action disabled meanwhile. Neither the panels nor the monitor know the other.
#include "image/ConfigurationImage.h"
#include "link/TransferEngine.h"
#include "monitor/InputSeries.h"
#include "monitor/MainPanelControl.h"
#include "monitor/MonitorView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QAction;

namespace tarnex::monitorui {
class LiveMonitor;
}

namespace tarnex::app {

class TForm1;

class ControllerConnection : public QObject, public MonitorView {
    Q_OBJECT
public:
    // A child of `form`, wired to it: Timer2 starts the monitor, the controller actions
    // are connected and enabled. The window's destruction stops its line, the monitor's
    // turn and a transfer under way with it.
    explicit ControllerConnection(TForm1& form, MonitorOptions options = {});
    ~ControllerConnection() override;

    // F5, Ctrl+F5, F6, F7, F10: one transfer behind the modal dialog, a job on the
    // window's line (it waits for the monitor's exchange in flight; the monitor holds
    // until it ends). `action` (may be null) is disabled meanwhile. True for the blue
    // outcome. A second call while one runs does nothing.
    bool RunTransfer(TransferMode mode, QAction* action);
    // The controller's configuration, read behind the same dialog into a copy: the
    // window's image is never touched. Nothing when the read did not complete.
    std::optional<ConfigurationImage> ReadController(QAction* action);

    void StartMonitor();
    // Returns once the monitor's cycle in flight has ended; nothing talks on the port
    // after that until StartMonitor (or a transfer) does.
    void StopMonitor();
    bool MonitorRunning() const;
    monitorui::LiveMonitor& Monitor() const { return *monitor_; }
    // The controller's IMEI once a transfer has asked it (F10, programming only what
    // differs); empty when not known. Later transfers that identify the same controller
    // keep it; it is forgotten when no controller answers (the monitor's poll, or a
    // transfer that finds none) or one with another version does.
    const QString& ControllerImei() const { return imei_; }
    // The controller's version as the status bar shows it; empty when none answers.
    QString ControllerVersion() const;
    // Every input reading the monitor made while the window is open.
    const InputSeriesStore& InputReadings() const { return inputReadings_; }

    // The monitor's view: on the window's thread, from the tasks it hands over.
    int SelectedNode() override;
    void ShowStatusLine(const std::string& text) override;
    void ShowVersion(const std::string& text) override;
    void ShowNetworkState(std::optional<int> state) override;
    void ShowComputerClock(const std::string& text) override;
    void ShowControllerClock(const std::string& text) override;
    std::array<LinkFrameCodec::Byte, 4> SimPinBytes() override;
    void TouchKeyRead(const std::string& code, bool newTouch) override;
    void ShowInputReading(int raw) override;
    void InputRead(int input, std::optional<int> raw) override;
    void PortChanged() override;

private:
    bool Transfer(TransferMode mode, QAction* action, ConfigurationImage& target);
    // The configuration file the image belongs to, for the journal.
    QString ConfigurationFile() const;
    void TransferShowedVersion(const QString& text);
    void LearnedImei(const QString& reply);
    void ForgetImeiUnlessSameVersion(const QString& version);
    // A warning box, unless another modal window has the keyboard: then it waits for
    // that window to close.
    void ShowWarning(const QString& caption, const QString& text);
    // Shows the warning that waited for another modal window to close, unless yet
    // another one is open now.
    void ShowWaitingWarning();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TForm1& form_;
    monitorui::LiveMonitor* monitor_;
    bool transferring_ = false;
    InputSeriesStore inputReadings_;
    QString imei_;
    QString imeiVersion_; // the version the controller with imei_ gave
    bool transferIdentifying_ = false; // a transfer cleared the version and none came yet
    // A monitor warning that came while another modal window was open: it waits for
    // that window to close (a later warning replaces it).
    std::optional<std::pair<QString, QString>> waitingWarning_;
    QPointer<QWidget> blockingModal_;
};

} // namespace tarnex::app
