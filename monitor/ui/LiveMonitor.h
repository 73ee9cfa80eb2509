#pragma once
// The window's side of the live monitor: starts and stops the monitor thread for the
// main window, carries out its effects on the window's thread (status bar, clock edits,
// key table, input reading) and keeps it told which tree node is selected.
#include "monitor/MainPanelControl.h"

#include <QObject>

#include <memory>

namespace tarnex::app {
class TForm1;
}

namespace tarnex::monitorui {

class TLiveMonitor : public QObject, private MonitorView, private MonitorDispatcher {
    Q_OBJECT
public:
    // A child of `form`; the form must stop it (Stop) before its port, image and flags
    // go, which its destructor does through the monitor hooks.
    explicit TLiveMonitor(app::TForm1& form, MonitorOptions options = {});
    ~TLiveMonitor() override;

    // A new monitor thread, unless one runs.
    void Start();
    // Asks the thread to end, waits for it and destroys it. Effects it had handed over
    // and that have not run yet are dropped.
    void Stop();
    bool Running() const { return static_cast<bool>(thread_); }
    // The running thread, or null.
    TMainPanelControl* Thread() const { return thread_.get(); }

    // After every node change: the monitor's idea of the selected node, and the input
    // panel's labels.
    void NodeChanged();

private:
    int SelectedNode() override;
    void SetStatusText(int field, const std::string& text) override;
    void SetComputerClockText(const std::string& text) override;
    void SetControllerClockText(const std::string& text) override;
    std::array<LinkFrameCodec::Byte, 4> SimPinBytes() override;
    std::string KeyCodeAt(int row) override;
    void SetKey(int row, const std::string& code, const std::string& name) override;
    void ShowWarning(const std::string& caption, const std::string& text) override;
    void ShowInputReading(int raw) override;
    void Post(std::function<void()> task) override;

    app::TForm1& form_;
    MonitorOptions options_;
    std::unique_ptr<TMainPanelControl> thread_;
};

// Creates the monitor for `form` and connects it: Timer2 starts it, the window's
// destruction stops it, every node change tells it. Returns it (owned by the form).
TLiveMonitor* AttachLiveMonitor(app::TForm1& form, MonitorOptions options = {});

} // namespace tarnex::monitorui
