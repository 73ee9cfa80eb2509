#include "monitor/MainPanelControl.h"

#include "image/Encoders.h"
#include "image/GeneralFields.h"
#include "image/OperatorText.h"
#include "image/Records.h"
#include "image/TreeNodes.h"
#include "link/ControllerText.h"
#include "link/Identification.h"
#include "serial/ComPort.h"
#include "serial/PortTrouble.h"

#include <cstring>
#include <exception>

namespace tarnex {

using LinkFrameCodec::Byte;

namespace {

constexpr int kSimPinLength = 4;

constexpr OperatorText kPortDialog{TARNEX_TEXT("Monitor", "Настройка COM порта..."), "COM port settings..."};
constexpr OperatorText kUnsupportedVersion{TARNEX_TEXT("Monitor", "Версия %1 не поддерживается"),
                                           "Version %1 is not supported"};

std::tm SystemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

std::string PortDialogText()
{
    return Say(kPortDialog);
}

std::string PortNotFoundText(const std::string& port)
{
    return PortStateText(port, PortTrouble::Cause::NoDevice);
}

std::string UnsupportedVersionText(const std::string& version)
{
    return Say(kUnsupportedVersion, {version});
}

TMainPanelControl::TMainPanelControl(SerialLine& port, MonitorRequests& requests, MonitorView& view,
                                     WindowDispatcher& dispatcher, MonitorOptions options)
    : port_(port), requests_(requests), view_(view), dispatcher_(dispatcher), options_(std::move(options))
{
    if (!options_.localTime)
        options_.localTime = &SystemLocalTime;
}

void TMainPanelControl::Turn(const std::shared_ptr<LineYield>& yield)
{
    yield_ = yield;
    const auto begun = std::chrono::steady_clock::now();
    Cycle cycle = Cycle::PortFailed;
    try {
        cycle = RunCycle();
    } catch (...) {
        // Nothing may end the monitor but its owner; the pause below keeps a failure that
        // repeats from spinning.
    }
    switch (cycle) {
    case Cycle::PortDialog:
        // Nothing to do until the dialog closes.
        yield_->PauseUntilKicked();
        break;
    case Cycle::PortClosed:
        // Until the device is back (or its permissions change, or its holder lets go).
        if (!port_.WaitForDevice())
            yield_->Pause(options_.idlePause);
        break;
    case Cycle::PortFailed:
        yield_->Pause(options_.idlePause);
        break;
    case Cycle::NoController: {
        // With a real line this cycle took seconds of read time-outs; a line whose
        // reads return at once (a hung-up device) must not make it spin.
        const auto spent = std::chrono::steady_clock::now() - begun;
        if (spent < options_.idlePause)
            yield_->Pause(std::chrono::duration_cast<std::chrono::milliseconds>(options_.idlePause - spent));
        break;
    }
    case Cycle::Done:
    case Cycle::Yielded:
        break;
    }
}

TMainPanelControl::Cycle TMainPanelControl::RunCycle()
{
    struct Count {
        std::atomic<std::uint64_t>& cycles;
        ~Count() { cycles.fetch_add(1); }
    } count{cycles_};

    polledNode_.store(requests_.SelectedNode.load());
    if (requests_.PortDialogOpen.load()) {
        ShowStatus(PortDialogText());
        return Cycle::PortDialog;
    }
    if (!port_.Connected()) {
        if (!port_.Reopen()) {
            // "занят" or "нет доступа" when that is why it did not open; field 1's
            // tooltip says what to do.
            ShowPortChanged(PortStateText(port_.Port(), CauseOf(port_.LastOpenError())));
            return Cycle::PortClosed;
        }
        // The adapter is back (or was plugged in after the start).
        if (!ShowPortChanged(std::string()))
            return Cycle::Yielded;
    }
    try {
        return Dispatch();
    } catch (const EComPort& e) {
        const PortTrouble::Cause cause = CauseOf(e.WinCode);
        if (cause == PortTrouble::Cause::Vanished || cause == PortTrouble::Cause::NoDevice) {
            // The device went away (hang-up, ENODEV, EIO): close the port so that it can
            // be opened again when the device is back, and show no stale version.
            port_.CloseVanished();
            ShowPortChanged(PortNotFoundText(port_.Port()));
            return Cycle::PortClosed;
        }
        // The port refused an operation: the status line says so, the next cycle tries again.
        ShowStatus(PortNotFoundText(port_.Port()));
        return Cycle::PortFailed;
    }
}

TMainPanelControl::Cycle TMainPanelControl::Dispatch()
{
    switch (LiveFunctionAt(polledNode_.load())) {
    case LiveFunction::SimPin: return PinExchange();
    case LiveFunction::Clocks: return ClockExchange();
    case LiveFunction::TouchKeys: return TouchKeyExchange();
    case LiveFunction::InputReading: return InputExchange();
    case LiveFunction::None: break;
    }
    if (!PollIdentity())
        return Unless(Cycle::NoController);
    return Cycle::Done;
}

bool TMainPanelControl::Effect(std::function<void()> task)
{
    return HandOver(dispatcher_, yield_, std::move(task));
}

TMainPanelControl::Cycle TMainPanelControl::Unless(Cycle kind) const
{
    return yield_->Requested() ? Cycle::Yielded : kind;
}

bool TMainPanelControl::ShowStatus(const std::string& state, const std::optional<std::string>& version,
                                   std::optional<int> network)
{
    MonitorView* view = &view_;
    return Effect([view, state, version, network] {
        view->ShowStatusLine(state);
        view->ShowNetworkState(network);
        if (version)
            view->ShowVersion(*version);
    });
}

bool TMainPanelControl::ShowPortChanged(const std::string& state)
{
    MonitorView* view = &view_;
    const bool closed = !state.empty();
    return Effect([view, state, closed] {
        view->PortChanged();
        if (closed) {
            view->ShowStatusLine(state);
            view->ShowNetworkState(std::nullopt);
            view->ShowVersion(std::string());
        }
    });
}

ReplyCheck TMainPanelControl::ExchangeOnce(const LinkRequest& request, LinkReply& reply)
{
    return Transact(port_, request, reply, 1);
}

std::optional<int> TMainPanelControl::PollIdentity()
{
    const LinkRequest request = MakeIdentify();
    LinkReply reply;
    for (int attempt = 0; attempt < kExchangeAttempts; ++attempt) {
        // A job waiting for the line, or the port dialog open, cuts the retries short.
        if (attempt > 0 && (yield_->Requested() || requests_.PortDialogOpen.load()))
            break;
        // On a quiet line this read waits its whole time-out: the monitor's pace. It
        // also swallows a late reply to an earlier request.
        char discarded = 0;
        port_.Read(&discarded, 1);
        port_.ClearBuffer(true, true);
        port_.Write(request.line.data(), request.length);
        reply.received = port_.Read(reply.line.data(), request.replyLength);
        if (reply.received == request.replyLength && reply.line[static_cast<std::size_t>(request.replyLength - 1)] == '\r')
            break;
    }
    if (!CheckReply(request, reply.line.data(), reply.received, reply.frame.data()).ok()) {
        ShowStatus(ControllerNotFoundText(port_.Port()), std::string());
        return std::nullopt;
    }
    const std::string bytes = IdentifyReplyVersion(reply.frame.data());
    const std::string version = DecodeControllerText(bytes);
    if (bytes != kSupportedVersion) {
        ShowStatus(UnsupportedVersionText(version), version);
        return std::nullopt;
    }
    const int state = reply.frame[1];
    if (!ShowStatus(NetworkStateText(state), version, state))
        return std::nullopt;
    if (state == 0xFF)
        return std::nullopt;
    return state;
}

TMainPanelControl::Cycle TMainPanelControl::PinExchange()
{
    if (!PollIdentity())
        return Unless(Cycle::NoController);
    if (!requests_.TakePinSet())
        return Cycle::Done;
    MonitorView* view = &view_;
    const auto pin = HandOverFor<std::array<Byte, kSimPinLength>>(dispatcher_, yield_, [view] { return view->SimPinBytes(); });
    if (!pin)
        return Cycle::Yielded;
    const auto offset = static_cast<std::uint16_t>(general::kSimPin.bytes.offset);
    LinkReply reply;
    if (!ExchangeOnce(MakeWriteEepromBytes(offset, pin->data(), kSimPinLength), reply).ok())
        return Cycle::Done;
    // Whatever the answer, the effect shows in the network state of later cycles.
    ExchangeOnce(MakeRegisterNetwork(), reply);
    return Cycle::Done;
}

TMainPanelControl::Cycle TMainPanelControl::ClockExchange()
{
    MonitorView* view = &view_;
    const std::tm local = options_.localTime();
    const std::string now = clocks::FormatClockText(
        {local.tm_mday, local.tm_mon + 1, local.tm_year % 100, local.tm_hour, local.tm_min}, local.tm_sec);
    if (!Effect([view, now] { view->ShowComputerClock(now); }))
        return Cycle::Yielded;
    if (!PollIdentity())
        return Unless(Cycle::NoController);

    LinkReply reply;
    clocks::ClockValues set;
    if (requests_.TakeClockSet(set)) {
        const auto byte = [](int value) { return static_cast<Byte>(value); };
        const LinkRequest request =
            MakeSetClock(byte(set.year), byte(set.month), byte(set.day), byte(set.hour), byte(set.minute));
        if (!ExchangeOnce(request, reply).ok())
            return Cycle::Done;
    } else {
        // The operator is typing a time: leave the edit alone.
        if (requests_.ClockEditActive.load())
            return Cycle::Done;
        if (!ExchangeOnce(MakeReadClock(), reply).ok())
            return Cycle::Done;
    }
    // Reply bytes: 1 year, 2 month, 3 day, 4 hour, 5 minute; the seconds are not kept.
    const Byte* f = reply.frame.data();
    const std::string shown = clocks::FormatClockText({f[3], f[2], f[1], f[4], f[5]}, 0);
    return Effect([view, shown] { view->ShowControllerClock(shown); }) ? Cycle::Done : Cycle::Yielded;
}

TMainPanelControl::Cycle TMainPanelControl::TouchKeyExchange()
{
    if (!PollIdentity())
        return Unless(Cycle::NoController);
    LinkReply reply;
    // A lost or damaged reply says nothing of the key: the touch goes on.
    if (!ExchangeOnce(MakeReadTouchKey(), reply).ok())
        return Cycle::Done;
    if (reply.frame[1] == 0) {
        keyAtReader_.reset();
        return Cycle::Done;
    }
    const std::string key = KeyCodeText(&reply.frame[2]);
    const bool newTouch = keyAtReader_ != key;
    keyAtReader_ = key;
    MonitorView* view = &view_;
    return Effect([view, key, newTouch] { view->TouchKeyRead(key, newTouch); }) ? Cycle::Done : Cycle::Yielded;
}

TMainPanelControl::Cycle TMainPanelControl::InputExchange()
{
    if (!PollIdentity())
        return Unless(Cycle::NoController);
    const int node = polledNode_.load();
    LinkReply reply;
    const int input = NodeAt(node)->record;
    const ReplyCheck check = ExchangeOnce(MakeReadInput(input), reply);
    int raw = 0;
    if (check.ok())
        raw = reply.frame[2];
    else if (check.failure != ReplyFailure::NoReply)
        return Cycle::Done; // a damaged reply, or one about another input: dropped
    // The reading belongs to the input the cycle began for: shown only while that
    // input's panel is still the one on screen.
    MonitorView* view = &view_;
    const std::optional<int> read = check.ok() ? std::optional<int>(raw) : std::nullopt;
    return Effect([view, node, raw, input, read] {
               view->InputRead(input, read);
               if (view->SelectedNode() == node)
                   view->ShowInputReading(raw);
           })
               ? Cycle::Done
               : Cycle::Yielded;
}

} // namespace tarnex
