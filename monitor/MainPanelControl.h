#pragma once
// The live monitor: while the window is open and no other job has the line, it talks to
// the controller without pause, as the line owner's recurring job (link/LineOwner.h).
// Each cycle identifies the controller and shows its version and GSM state, then does
// the live function of the selected tree node (its LiveFunction in image/TreeNodes.h):
// the SIM PIN, the clocks, touch keys held to the reader or the present reading of an
// input. Its pace comes from the port's read time-outs; every effect on the window is
// handed to the window's thread and waited for.
#include "link/LineOwner.h"
#include "link/LinkCommands.h"
#include "monitor/MonitorRequests.h"
#include "monitor/MonitorView.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarnex {

// The texts of the monitor. The status line for an open port dialog, a closed or
// failed port, and an unsupported version; a controller that does not answer gets the
// link's ControllerNotFoundText.
std::string PortDialogText();                          // "Настройка COM порта..."
std::string PortNotFoundText(const std::string& port);   // " " + port + " не найден."
std::string UnsupportedVersionText(const std::string& version); // version as shown (DecodeControllerText)

struct MonitorOptions {
    // The pause after a port failure that is not the device going away, before a port
    // whose device cannot be watched is tried again, and the least time of a cycle whose
    // identification failed. A yield request cuts it short. With the port dialog open the
    // monitor waits for it to close (LineOwner::Wake); with the port closed, for its
    // device (the port's WaitForDevice).
    std::chrono::milliseconds idlePause{150};
    // The computer's local date and time; empty for the system clock.
    std::function<std::tm()> localTime;
};

class TMainPanelControl : public RecurringJob {
public:
    enum class Cycle {
        PortDialog,   // the port dialog is open: no port I/O
        PortClosed,   // the port is not open and would not open, or its device went away
        PortFailed,   // another port operation failed (EComPort) during the cycle
        NoController, // identification failed (no reply, bad reply, wrong version)
        Done,         // identified, and the node's exchange ran
        Yielded,      // the line was wanted elsewhere while the cycle waited for the window
    };

    // All references must outlive the monitor; the view and dispatcher must also
    // outlive any task still queued (see HandOver). `port` is the line its owner runs
    // it on.
    TMainPanelControl(SerialLine& port, MonitorRequests& requests, MonitorView& view,
                      WindowDispatcher& dispatcher, MonitorOptions options = {});
    TMainPanelControl(const TMainPanelControl&) = delete;
    TMainPanelControl& operator=(const TMainPanelControl&) = delete;

    // The owner's turn: a cycle, then the wait its kind calls for (the port dialog to
    // close, the port's device to come back, a pause), all cut short by `yield`.
    void Turn(const std::shared_ptr<LineYield>& yield) override;
    // One cycle on the calling thread (tests, measurements), with a yield of its own
    // unless a turn gave one.
    Cycle RunCycle();

    // The node the present (or last) cycle works for.
    int PolledNodeIndex() const { return polledNode_.load(); }
    // Cycles run so far, of any kind.
    std::uint64_t Cycles() const { return cycles_.load(); }

private:
    Cycle Dispatch();
    // Returns the NetworkState, or nothing when the controller is not usable.
    std::optional<int> PollIdentity();
    Cycle PinExchange();
    Cycle ClockExchange();
    Cycle TouchKeyExchange();
    Cycle InputExchange();
    // One attempt: purge, write, read the reply's length, check.
    ReplyCheck ExchangeOnce(const LinkRequest& request, LinkReply& reply);
    // Hands a task to the window and waits. False when a yield request ended the wait.
    bool Effect(std::function<void()> task);
    // A cycle that ended early: yielded when the line is wanted elsewhere, else `kind`.
    Cycle Unless(Cycle kind) const;
    // The state line (with the NetworkState it shows, if it shows one) and the version.
    bool ShowStatus(const std::string& state, const std::optional<std::string>& version = std::nullopt,
                    std::optional<int> network = std::nullopt);
    // The port opened (state empty), or it is closed and `state` says why: the window
    // shows it, with no version while closed.
    bool ShowPortChanged(const std::string& state);

    SerialLine& port_;
    MonitorRequests& requests_;
    MonitorView& view_;
    WindowDispatcher& dispatcher_;
    MonitorOptions options_;
    std::shared_ptr<LineYield> yield_ = std::make_shared<LineYield>();
    std::atomic<int> polledNode_{-1};
    // The key the reader held at the last read that got an answer (the line's thread only):
    // reading it again is the same touch, warned about no more. A read that finds no
    // key ends the touch.
    std::optional<std::string> keyAtReader_;
    std::atomic<std::uint64_t> cycles_{0};
};

} // namespace tarnex
