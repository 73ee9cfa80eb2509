#pragma once
// Window tests: the event loop runs while a test waits for what the window shows.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace tarnex::test {

// Processes events until `predicate` holds (true) or `limitMs` has passed (false).
template <class Predicate>
bool ProcessUntil(Predicate predicate, int limitMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace tarnex::test
