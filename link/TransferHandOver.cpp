/*
 * Drains the line on the transfer's thread until another thread sets the close flag, then wakes
 * that loop.
 */
#include "link/TransferHandOver.h"

#include "serial/ComPort.h"

namespace tarnex {

void RequestClose(std::atomic<bool>& closeRequested)
{
    closeRequested.store(true);
    closeRequested.notify_all();
}

void DiscardUntilCloseRequested(SerialLine& line, std::atomic<bool>& closeRequested)
{
    bool lineUsable = true;
    while (!closeRequested.load()) {
        if (lineUsable && line.Connected()) {
            char discarded[3];
            try {
                line.Read(discarded, 3);
            } catch (const EComPort&) {
                // After a read failure the port is no longer read.
                lineUsable = false;
            }
            continue;
        }
        // Sleeps until RequestClose sets the flag and notifies.
        closeRequested.wait(false);
    }
}

} // namespace tarnex
