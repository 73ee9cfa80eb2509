/*
 * Locates and runs the controller emulator as a child process and learns the device it serves from
 * the first line it prints. Start waits at most 5 s for the process to start, then at most 5 s
 * more for that line. A missing or blank line stops the emulator and fails. Stop first closes its
 * input, then escalates to terminate and kill. The destructor calls Stop, so the emulator never
 * outlives its DemoController.
 */
#include "app/DemoMode.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarnex::app {

QString DemoEmulatorProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/tarnex-sim");
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString found = QStandardPaths::findExecutable(QStringLiteral("tarnex-sim"));
    // With no executable found, the bare name is returned and Start's error message names it.
    return found.isEmpty() ? QStringLiteral("tarnex-sim") : found;
}

DemoController::~DemoController()
{
    Stop();
}

bool DemoController::Start(QString& error, const QString& program)
{
    // Paced at 4800 baud like the real line; no frame log on the terminal. Its standard
    // input is the control channel: closing it ends the emulator.
    process_.setProgram(program);
    process_.setArguments({QStringLiteral("--demo"), QStringLiteral("--quiet")});
    // Standard error goes straight to ours. Standard output is kept for reading the device name.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(5000)) {
        error = QStringLiteral("cannot start the controller emulator %1: %2").arg(program, process_.errorString());
        return false;
    }
    // One deadline covers every wait, so output arriving in pieces cannot stretch the wait past 5
    // s.
    const QDeadlineTimer deadline(5000);
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            error = QStringLiteral("the controller emulator %1 did not name its device").arg(program);
            Stop();
            return false;
        }
    }
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed().toStdString();
    if (device_.empty()) {
        error = QStringLiteral("the controller emulator %1 did not name its device").arg(program);
        Stop();
        return false;
    }
    return true;
}

void DemoController::Stop()
{
    // Returning here makes repeated calls (a failed Start, then the destructor) harmless.
    if (process_.state() == QProcess::NotRunning)
        return;
    // Closing its input is how the emulator is asked to end. Signals follow only if it lingers, so
    // a stop waits at most 7 s.
    process_.closeWriteChannel();
    if (process_.waitForFinished(3000))
        return;
    process_.terminate();
    if (!process_.waitForFinished(2000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

} // namespace tarnex::app
