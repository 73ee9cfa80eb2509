#pragma once
// The one owner of the talk with the controller: the live monitor and the transfers
// over the window's port. The four controller actions ask it to run a transfer; it
// stops the monitor first and starts a new one after. It carries the monitor's effects
// to the window and its panels, so that neither the panels nor the monitor know the
// other.
#include "link/TransferEngine.h"
#include "link/TransferRecord.h"
#include "monitor/InputSeries.h"
#include "monitor/MainPanelControl.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QAction;

namespace tarnex::monitorui {
class LiveMonitor;
}
namespace tarnex::linkui {
class TransferLauncher;
}

namespace tarnex::app {

class TForm1;

class ControllerConnection : public QObject, private MonitorView {
    Q_OBJECT
public:
    // A child of `form`, wired to it: Timer2 starts the monitor, every node change
    // tells it, the window's destruction stops it, and the four controller actions are
    // connected and enabled.
    explicit ControllerConnection(TForm1& form, MonitorOptions options = {});
    ~ControllerConnection() override;

    // F5, F6, F7, F10: one transfer behind the modal dialog, the monitor stopped around
    // it. `action` (may be null) is disabled meanwhile. True for the blue outcome.
    bool RunTransfer(TransferMode mode, QAction* action);
    // The controller's configuration, read behind the same dialog into a copy: the
    // window's image is never touched. Nothing when the read did not complete.
    std::optional<ConfigurationImage> ReadController(QAction* action);
    // The same for any transfer, programming only what differs (Ctrl+F5) included.
    bool RunTransfer(TransferAction transfer, QAction* action);

    void StartMonitor();
    void StopMonitor();
    bool MonitorRunning() const;
    monitorui::LiveMonitor& Monitor() const { return *monitor_; }
    linkui::TransferLauncher& Transfers() const { return *launcher_; }
    // The controller's IMEI once a transfer has asked it (F10, programming only what
    // differs); empty when not known. Later transfers that identify the same controller
    // keep it; it is forgotten when no controller answers (the monitor's poll, or a
    // transfer that finds none) or one with another version does.
    const QString& ControllerImei() const { return imei_; }
    // The controller's version as the status bar shows it; empty when none answers.
    QString ControllerVersion() const;
    // Every input reading the monitor made while the window is open.
    const InputSeriesStore& InputReadings() const { return inputReadings_; }

private:
    void NodeChanged();
    void ShowVersion(const QString& text);
    void TransferShowedVersion(const QString& text);
    void LearnedImei(const QString& reply);
    void ForgetImeiUnlessSameVersion(const QString& version);
    // Shows the warning that waited for another modal window to close, unless yet
    // another one is open now.
    void ShowWaitingWarning();
    bool eventFilter(QObject* watched, QEvent* event) override;

    int SelectedNode() override;
    void SetStatusText(int field, const std::string& text) override;
    void ShowNetworkState(std::optional<int> state) override;
    void SetComputerClockText(const std::string& text) override;
    void SetControllerClockText(const std::string& text) override;
    std::array<LinkFrameCodec::Byte, 4> SimPinBytes() override;
    int RowOfKey(const std::string& code) override;
    int FirstFreeKeyRow() override;
    void SetKey(int row, const std::string& code, const std::string& name) override;
    void ShowWarning(const std::string& caption, const std::string& text) override;
    void ShowInputReading(int raw) override;
    void InputRead(int input, std::optional<int> raw) override;
    void PortChanged() override;

    TForm1& form_;
    monitorui::LiveMonitor* monitor_;
    linkui::TransferLauncher* launcher_;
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
