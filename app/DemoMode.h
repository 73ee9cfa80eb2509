#pragma once
// Demonstration mode (tarnex --demo): the program talks to tarnex-sim instead of a
// controller. The emulator runs as a child process on a pseudo-terminal, paced like the
// real line, with a sample configuration, a running clock, drifting inputs and a touch
// key held to its reader now and then; it ends with the program.
#include <QProcess>
#include <QString>

#include <string>

namespace tarnex::app {

// tarnex-sim beside the program's own file, else the one found on PATH.
QString DemoEmulatorProgram();

class DemoController {
public:
    DemoController() = default;
    ~DemoController(); // Stop()
    DemoController(const DemoController&) = delete;
    DemoController& operator=(const DemoController&) = delete;

    // Starts the emulator and waits (up to 5 s) for it to name its device. False, with
    // a message for the terminal, when it cannot be started.
    bool Start(QString& error, const QString& program = DemoEmulatorProgram());
    // Ends the emulator: end of its control input, then a signal if it lingers.
    void Stop();

    // The pseudo-terminal the window's port is to open.
    const std::string& Device() const { return device_; }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    qint64 ProcessId() const { return process_.processId(); }

private:
    QProcess process_;
    std::string device_;
};

} // namespace tarnex::app
