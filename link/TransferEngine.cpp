/*
 * Runs the four engine transfers. Run checks the port, announces the plan, purges the line and
 * passes control to Program, Read, Compare or ReadImei, each built from the public steps. A step
 * that fails ends the transfer through Finish, which stores the result, shows it and returns
 * whether it is the blue outcome, so a false return is handed straight up. Every request goes
 * through Transact, which checks the stop flag first; a set flag throws TransferStopped, which Run
 * turns into Interrupted with the bytes accepted so far. A port failure thrown as EComPort becomes
 * TransferError.
 */
#include "link/TransferEngine.h"

#include "image/OperatorText.h"
#include "link/ControllerText.h"
#include "link/Identification.h"
#include "link/LinkCommands.h"
#include "link/TransferTime.h"
#include "serial/ComPort.h"
#include "serial/PortTrouble.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tarnex {

namespace {

using Kind = TransferResultKind;

constexpr OperatorText kIdentifying{TARNEX_TEXT("TransferStep", "Идентификация..."), "Identification..."};
constexpr OperatorText kProgramming{TARNEX_TEXT("TransferStep", "Программирование [%1-й блок] ..."),
                                    "Programming [block %1] ..."};
constexpr OperatorText kReadingBack{TARNEX_TEXT("TransferStep", "Чтение конфигурации [%1-й блок] ..."),
                                    "Reading the configuration [block %1] ..."};
constexpr OperatorText kReading{TARNEX_TEXT("TransferStep", "Чтение [%1-й блок] ..."), "Reading [block %1] ..."};

} // namespace

std::string IdentifyingLabel() { return Say(kIdentifying); }
std::string ProgrammingLabel(int blockNumber) { return Say(kProgramming, {std::to_string(blockNumber)}); }
std::string ReadingBackLabel(int blockNumber) { return Say(kReadingBack, {std::to_string(blockNumber)}); }
std::string ReadingLabel(int blockNumber) { return Say(kReading, {std::to_string(blockNumber)}); }

std::string PortTroubleDetail(const SerialLine& line, int error)
{
    // Error 0 means the port failed to open; that and a vanished device get the line's trouble
    // text, and any other cause gets none.
    if (error != 0 && CauseOf(error) != PortTrouble::Cause::Vanished)
        return {};
    return line.TroubleText(error);
}

TransferResult PortClosedResult(const SerialLine& line)
{
    // PortNotFound stays for the None, NoDevice and Vanished causes.
    Kind kind = Kind::PortNotFound;
    switch (CauseOf(line.LastOpenError())) {
    case PortTrouble::Cause::Busy: kind = Kind::PortBusy; break;
    case PortTrouble::Cause::NoAccess: kind = Kind::PortNoAccess; break;
    case PortTrouble::Cause::NotSerial: kind = Kind::PortNotSerial; break;
    case PortTrouble::Cause::Other: kind = Kind::PortUnusable; break;
    case PortTrouble::Cause::None:
    case PortTrouble::Cause::NoDevice:
    case PortTrouble::Cause::Vanished: break;
    }
    return {kind, {}, 0, PortTroubleDetail(line)};
}

TransferEngine::TransferEngine(SerialLine& line, ConfigurationImage& image, TransferObserver& observer)
    : line_(line), image_(image), observer_(observer)
{
}

bool TransferEngine::Run(TransferMode mode)
{
    // Refused before the port is even checked, so no plan is shown and nothing is sent.
    if (mode == tmProgramChanges)
        return Finish({Kind::TransferError}); // SafeProgramming's, not the engine's
    try {
        if (!line_.Connected())
            return Finish(PortClosedResult(line_));
        // These are the same conditions Introduce and Program act on, so the plan lists the IMEI
        // frames and the read before writing exactly when they will be sent.
        observer_.ShowPlan(PlanTransfer(mode, askImei_ && (mode == tmProgram || mode == tmRead),
                                        mode == tmProgram && before_ != nullptr));
        PurgeBeforeTransfer(line_);
        switch (mode) {
        case tmProgram: return Program();
        case tmRead: return Read();
        case tmCompare: return Compare();
        case tmReadImei: return ReadImei();
        case tmProgramChanges: break;
        }
        // A mode value outside the enum falls through to here and returns false with no result
        // shown.
        return false;
    } catch (const EComPort& e) {
        return Finish({Kind::TransferError, {}, 0, PortTroubleDetail(line_, e.WinCode)});
    } catch (const TransferStopped&) {
    }
    // Reached only after TransferStopped; accepted_ lets the result say how much the controller
    // already took.
    return Finish(InterruptedResult(accepted_));
}

bool TransferEngine::Program()
{
    if (!Introduce())
        return false;
    if (before_ != nullptr) {
        // Runs after Introduce, so only once the gate has let the program go on; readBefore_ is
        // set only when all five blocks came.
        if (!ReadWhole(*before_))
            return false;
        readBefore_ = true;
    }
    // Normalised before writing, so both the blocks written and the read-back comparison use the
    // normalised run-time word.
    NormaliseFlashSaveArea(image_.FlashSaveArea);
    for (const AreaInfo& block : kTransferBlocks) {
        observer_.ShowLabel(ProgrammingLabel(block.transferBlock), LabelColour::Unchanged);
        // Each block is written and read back before the next; the first mismatch ends with
        // VerifyError, leaving later blocks unwritten and sending no EndProgramming.
        if (!WriteBlock(block.controllerAddress, image_.area(block.id)))
            return false;
        observer_.ShowLabel(ReadingBackLabel(block.transferBlock), LabelColour::Unchanged);
        if (!ReadBlock(block.controllerAddress, working_.area(block.id)))
            return false;
        if (!AreaEquals(image_, working_, block.id))
            return Finish({Kind::VerifyError});
    }
    // The end of programming is sent only after all five blocks verified; if it fails, its own
    // EndNotSent result stays.
    return EndProgramming() && Finish({Kind::Programmed});
}

bool TransferEngine::Introduce()
{
    observer_.ShowLabel(IdentifyingLabel(), LabelColour::Unchanged);
    if (!IdentifyController())
        return false;
    // A failed IMEI reply does not stop the transfer; imei_ keeps its earlier value and the gate
    // sees that.
    if (askImei_)
        AskImei();
    return PassGate();
}

bool TransferEngine::Read()
{
    if (!Introduce())
        return false;
    return ReadWhole(image_) && Finish({Kind::Read});
}

bool TransferEngine::ReadWhole(ConfigurationImage& into)
{
    for (const AreaInfo& block : kTransferBlocks) {
        observer_.ShowLabel(ReadingLabel(block.transferBlock), LabelColour::Unchanged);
        if (!ReadBlock(block.controllerAddress, working_.area(block.id)))
            return false;
        // Each block lands in working_ first and is copied only once complete, so a failed read
        // leaves `into` with just the earlier blocks.
        CopyArea(into, working_, block.id);
    }
    return true;
}

bool TransferEngine::Compare()
{
    observer_.ShowLabel(IdentifyingLabel(), LabelColour::Unchanged);
    if (!IdentifyController())
        return false;
    // Unlike a read, a compare asks neither the IMEI nor the gate.
    NormaliseFlashSaveArea(image_.FlashSaveArea);
    for (const AreaInfo& block : kTransferBlocks) {
        observer_.ShowLabel(ReadingBackLabel(block.transferBlock), LabelColour::Unchanged);
        if (!ReadBlock(block.controllerAddress, working_.area(block.id)))
            return false;
        // The controller's run-time word changes all the time; it is no difference.
        if (block.id == AreaId::FlashSave)
            NormaliseFlashSaveArea(working_.FlashSaveArea);
        // The first differing block ends the compare; the later blocks are not read.
        if (!AreaEquals(image_, working_, block.id))
            return Finish({Kind::Differs});
    }
    return Finish({Kind::Matches});
}

bool TransferEngine::ReadImei()
{
    observer_.ShowLabel(IdentifyingLabel(), LabelColour::Unchanged);
    // The gate is asked only after a good IMEI reply; RequestImei has already shown the Imei
    // result, and a gate result replaces it.
    return IdentifyController() && RequestImei() && PassGate();
}

bool TransferEngine::PassGate()
{
    if (gate_ == nullptr)
        return true;
    // No value means go on; a value becomes the transfer's result.
    std::optional<TransferResult> stop = gate_->ControllerNamed(imei_);
    // The gate may have waited for the operator while a stop came.
    ThrowIfStopped();
    if (!stop)
        return true;
    Finish(std::move(*stop));
    return false;
}

bool TransferEngine::IdentifyController()
{
    // A single blank clears the version field while identifying.
    observer_.ShowVersion(" ");
    ThrowIfStopped();
    const Identification id = tarnex::IdentifyController(line_, line_.Port());
    if (id.outcome == IdentifyOutcome::NotFound)
        return Finish({Kind::ControllerNotFound, line_.Port()});
    version_ = DecodeControllerText(id.version);
    observer_.ShowVersion(version_);
    // An unsupported controller still has its version shown, and its raw version bytes are kept in
    // sentBytes.
    if (!id.supported()) {
        TransferResult refused{Kind::UnsupportedVersion, version_};
        refused.sentBytes = id.version;
        return Finish(std::move(refused));
    }
    return true;
}

bool TransferEngine::WriteBlock(std::uint32_t address, std::span<const Byte> source)
{
    const int length = static_cast<int>(source.size());
    Progress(0, length);
    for (int offset = 0; offset < length;) {
        // With a 13-byte limit a 30-byte block goes as 13, 13 and 4 bytes at offsets 0, 13 and 26.
        const int count = std::min(length - offset, kMaxWriteChunk);
        const ReplyCheck check = Transact(
            MakeWriteMemory(address + static_cast<std::uint32_t>(offset), source.data() + offset, count));
        // No reply or a bad checksum is a link failure; any other failed check is a refusal
        // carrying the status code.
        if (check.failure == ReplyFailure::NoReply || check.failure == ReplyFailure::BadChecksum)
            return Finish({Kind::TransferError});
        if (!check.ok())
            return Finish({Kind::WriteRefused, std::to_string(check.status)});
        offset += count;
        // Counted only after an accepted reply, so Interrupted and the journal count what the
        // controller took.
        accepted_ += count;
        Progress(offset, length);
    }
    return true;
}

bool TransferEngine::ReadBlock(std::uint32_t address, std::span<Byte> destination)
{
    const int length = static_cast<int>(destination.size());
    Progress(0, length);
    for (int offset = 0; offset < length;) {
        const int count = std::min(length - offset, kMaxReadChunk);
        // The destination keeps what earlier chunks stored.
        if (!Transact(MakeReadMemory(address + static_cast<std::uint32_t>(offset), count)).ok())
            return Finish({Kind::TransferError});
        // Reply bytes: command, address (3), count, then the data.
        std::copy_n(reply_.frame.begin() + 5, count, destination.begin() + offset);
        offset += count;
        Progress(offset, length);
    }
    return true;
}

bool TransferEngine::RequestImei()
{
    if (!Transact(MakeImeiRequest()).ok())
        return Finish({Kind::ControllerNotFound, line_.Port()});
    // Fills the bar to whatever maximum was last set, as the IMEI read has no blocks of its own.
    Progress(progressMaximum_, progressMaximum_);
    TransferResult read{Kind::Imei};
    // Takes exactly kImeiTextLength characters of the reply line.
    read.sentBytes.assign(reply_.line.data(), kImeiTextLength);
    read.argument = imei_ = DecodeControllerText(read.sentBytes);
    return Finish(std::move(read));
}

std::string TransferEngine::AskImei()
{
    // A failed reply leaves imei_ unchanged.
    if (Transact(MakeImeiRequest()).ok())
        imei_ = DecodeControllerText(std::string_view(reply_.line.data(), kImeiTextLength));
    return imei_;
}

bool TransferEngine::EndProgramming()
{
    // Checked here because this send does not go through Transact.
    ThrowIfStopped();
    // The controller does not answer: a write that fails is all that can be seen.
    try {
        // A false return gives EndNotSent with no detail; a thrown port failure adds the line's
        // detail.
        if (SendEndProgramming(line_))
            return true;
        return Finish(EndNotSentResult({}));
    } catch (const EComPort& e) {
        return Finish(EndNotSentResult(PortTroubleDetail(line_, e.WinCode)));
    }
}

ReplyCheck TransferEngine::Transact(const LinkRequest& request)
{
    ThrowIfStopped();
    // Every request passes the stop check, so a stop takes effect only between frames.
    return tarnex::Transact(line_, request, reply_);
}

bool TransferEngine::Finish(TransferResult result)
{
    result_ = std::move(result);
    observer_.ShowResult(result_);
    // Succeeded on the kind alone decides blue or red.
    return Succeeded(result_.kind);
}

void TransferEngine::Progress(int position, int maximum)
{
    // Kept so RequestImei can fill the bar to the same maximum.
    progressMaximum_ = maximum;
    observer_.ShowProgress(position, maximum);
}

void TransferEngine::ThrowIfStopped() const
{
    if (stop_ != nullptr && stop_->load())
        throw TransferStopped{};
}

} // namespace tarnex
