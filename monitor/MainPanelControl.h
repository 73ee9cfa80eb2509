#pragma once
// The live monitor: while the window is open and no transfer runs, one thread talks to
// the controller without pause. Each cycle identifies the controller and shows its
// version and GSM state, then does the live function of the selected tree node (its
// LiveFunction in image/TreeNodes.h): the SIM PIN, the clocks, touch keys held to the
// reader or the present reading of an input. Its pace comes from the port's read
// time-outs; every effect on the window is handed to the window's thread and waited for.
#include "link/LinkCommands.h"
#include "monitor/HandOver.h"
#include "monitor/MonitorRequests.h"
#include "monitor/MonitorView.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tarnex {

// The texts of the monitor. The status line for an open port dialog, a closed or
// failed port, and an unsupported version; a controller that does not answer gets the
// link's ControllerNotFoundText.
std::string PortDialogText();                          // "Настройка COM порта..."
std::string PortNotFoundText(const std::string& port);   // " " + port + " не найден."
std::string UnsupportedVersionText(const std::string& version); // version as shown (DecodeControllerText)
std::string KeyCaption();                              // "Регистрация ключей Touch Memory"
std::string DuplicateKeyText(const std::string& key);


// Enters a key read at the reader into the key table (runs on the window's thread):
// a key already in the table gets the duplicate warning (returns when it is closed)
// when `newTouch` (the key was just put on the reader, not read again while it stays);
// a new one goes into the first empty row with the name "KEY" + row. Nothing happens
// when the table is full or no perimeter node is selected any more (the panel has been
// committed and left, so the key would be lost there; it is read again on a later
// cycle at a perimeter node).
void EnterTouchKey(MonitorView& view, const std::string& key, bool newTouch);

struct MonitorOptions {
    // The pause after a port failure that is not the device going away, before a port
    // whose device cannot be watched is tried again, and the least time of a cycle whose
    // identification failed. A stop request cuts it short. With the port dialog open the
    // monitor waits for it to close (Wake); with the port closed, for its device (the
    // port's WaitForDevice).
    std::chrono::milliseconds idlePause{150};
    // The computer's local date and time; empty for the system clock.
    std::function<std::tm()> localTime;
};

class TMainPanelControl {
public:
    enum class Cycle {
        PortDialog,   // the port dialog is open: no port I/O
        PortClosed,   // the port is not open and would not open, or its device went away
        PortFailed,   // another port operation failed (EComPort) during the cycle
        NoController, // identification failed (no reply, bad reply, wrong version)
        Done,         // identified, and the node's exchange ran
        Stopped,      // a stop request ended the wait for the window
    };

    // All references must outlive the monitor; the view and dispatcher must also
    // outlive any task still queued (see HandOver).
    TMainPanelControl(SerialLine& port, MonitorRequests& requests, MonitorView& view,
                      MonitorDispatcher& dispatcher, MonitorOptions options = {});
    // Terminate, then WaitFor.
    ~TMainPanelControl();
    TMainPanelControl(const TMainPanelControl&) = delete;
    TMainPanelControl& operator=(const TMainPanelControl&) = delete;

    // Starts the thread (once).
    void Start();
    // Any thread. The cycle in flight ends at its next wait for the window, or once
    // its present port exchange is over; a wait for the port's device ends at once.
    void Terminate();
    // Any thread: the port dialog opened or closed. An idle wait that depends on it ends.
    void Wake();
    // Waits for the thread's end. Call it on a thread that does not run the window's
    // tasks only after Terminate (Terminate abandons a pending hand-over).
    void WaitFor();
    bool Running() const { return thread_.joinable(); }

    // One cycle on the calling thread (tests, measurements).
    Cycle RunCycle();

    // The node the present (or last) cycle works for.
    int PolledNodeIndex() const { return polledNode_.load(); }
    // Cycles run so far, of any kind.
    std::uint64_t Cycles() const { return cycles_.load(); }

private:
    void Body();
    Cycle Dispatch();
    // Returns the NetworkState, or nothing when the controller is not usable.
    std::optional<int> PollIdentity();
    Cycle PinExchange();
    Cycle ClockExchange();
    Cycle TouchKeyExchange();
    Cycle InputExchange();
    // One attempt: purge, write, read the reply's length, check.
    ReplyCheck ExchangeOnce(const LinkRequest& request, LinkReply& reply);
    // Hands a task to the window and waits, letting go of the port meanwhile. False
    // when a stop request ended the wait.
    bool Effect(std::function<void()> task);
    // The state line (with the NetworkState it shows, if it shows one) and the version.
    bool ShowStatus(const std::string& state, const std::optional<std::string>& version = std::nullopt,
                    std::optional<int> network = std::nullopt);
    // The port opened (state empty), or it is closed and `state` says why: the window
    // shows it, with no version while closed.
    bool ShowPortChanged(const std::string& state);

    SerialLine& port_;
    MonitorRequests& requests_;
    MonitorView& view_;
    MonitorDispatcher& dispatcher_;
    MonitorOptions options_;
    std::shared_ptr<MonitorStop> stop_ = std::make_shared<MonitorStop>();
    std::unique_lock<std::mutex>* portLock_ = nullptr;
    std::atomic<int> polledNode_{-1};
    // The key the reader held at the last read that got an answer (monitor thread only):
    // reading it again is the same touch, warned about no more. A read that finds no
    // key ends the touch.
    std::optional<std::string> keyAtReader_;
    std::atomic<std::uint64_t> cycles_{0};
    std::thread thread_;
};

} // namespace tarnex
