#pragma once
// SIGTERM, SIGINT and SIGHUP end the program through the same exit sequence as closing
// the window: the handler only writes a byte to a pipe; a QSocketNotifier reads it on
// the GUI thread and runs the callback there.
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace tarnex::app {

class ExitSignals : public QObject {
    Q_OBJECT
public:
    // One instance per process; installs the handlers.
    explicit ExitSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~ExitSignals() override;

private:
    void OnReadable();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    bool fired_ = false;
};

} // namespace tarnex::app
