#include "link/TransferEngine.h"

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

const char kPortNotFound[] = "Указанный COM порт не найден";
const char kIdentifying[] = "Идентификация...";
const char kTransferError[] = "Ошибка передачи данных";
const char kTransferErrorCode[] = "Ошибка передачи данных, код ошибки ";
const char kVerifyError[] = "Ошибка в конфигурации контроллера";
const char kProgrammed[] = "Программирование завершено успешно";
const char kRead[] = "Конфигурация считана";
const char kDiffers[] = "Конфигурация контроллера отличается от текущей";
const char kMatches[] = "Конфигурация контроллера соответствует текущей";

// Thrown by ThrowIfStopped; ends the transfer like a port failure.
struct TransferStopped {};

std::string BlockLabel(const char* prefix, int blockNumber)
{
    return std::string(prefix) + "[" + std::to_string(blockNumber) + "-й блок] ...";
}

} // namespace

std::string ProgrammingLabel(int blockNumber) { return BlockLabel("Программирование ", blockNumber); }
std::string ReadingBackLabel(int blockNumber) { return BlockLabel("Чтение конфигурации ", blockNumber); }
std::string ReadingLabel(int blockNumber) { return BlockLabel("Чтение ", blockNumber); }

std::string WithPortTrouble(const std::string& headline, const SerialLine& line, int error)
{
    if (error != 0 && CauseOf(error) != PortTrouble::Cause::Vanished)
        return headline;
    const std::string trouble = line.TroubleText(error);
    return trouble.empty() ? headline : headline + "\n" + trouble;
}

TransferEngine::TransferEngine(SerialLine& line, ConfigurationImage& image, TransferObserver& observer)
    : line_(line), image_(image), observer_(observer)
{
}

bool TransferEngine::Run(TransferMode mode)
{
    try {
        if (!line_.Connected()) {
            Fail(WithPortTrouble(kPortNotFound, line_));
            return false;
        }
        observer_.ShowPlan(PlanTransfer(mode));
        PurgeBeforeTransfer(line_);
        return RunMode(mode);
    } catch (const EComPort& e) {
        Fail(WithPortTrouble(kTransferError, line_, e.WinCode));
        return false;
    } catch (const TransferStopped&) {
    }
    Fail(kTransferError);
    return false;
}

bool TransferEngine::RunMode(TransferMode mode)
{
    switch (mode) {
    case tmProgram: return Program();
    case tmRead: return Read();
    case tmCompare: return Compare();
    case tmReadImei: return ReadImei();
    }
    return false;
}

bool TransferEngine::Program()
{
    observer_.ShowLabel(kIdentifying, LabelColour::Unchanged);
    if (!IdentifyController())
        return false;
    NormaliseFlashSaveArea(image_.FlashSaveArea);
    for (const AreaInfo& block : kTransferBlocks) {
        observer_.ShowLabel(ProgrammingLabel(block.transferBlock), LabelColour::Unchanged);
        if (!WriteBlock(block.controllerAddress, image_.area(block.id)))
            return false;
        observer_.ShowLabel(ReadingBackLabel(block.transferBlock), LabelColour::Unchanged);
        if (!ReadBlock(block.controllerAddress, working_.area(block.id)))
            return false;
        if (!AreaEquals(image_, working_, block.id)) {
            Fail(kVerifyError);
            return false;
        }
    }
    Transact(MakeEndProgramming()); // purge and send; the controller does not answer
    observer_.ShowLabel(kProgrammed, LabelColour::Blue);
    return true;
}

bool TransferEngine::Read()
{
    observer_.ShowLabel(kIdentifying, LabelColour::Unchanged);
    if (!IdentifyController())
        return false;
    for (const AreaInfo& block : kTransferBlocks) {
        observer_.ShowLabel(ReadingLabel(block.transferBlock), LabelColour::Unchanged);
        if (!ReadBlock(block.controllerAddress, working_.area(block.id)))
            return false;
        CopyArea(image_, working_, block.id);
    }
    observer_.ShowLabel(kRead, LabelColour::Blue);
    return true;
}

bool TransferEngine::Compare()
{
    observer_.ShowLabel(kIdentifying, LabelColour::Unchanged);
    if (!IdentifyController())
        return false;
    NormaliseFlashSaveArea(image_.FlashSaveArea);
    for (const AreaInfo& block : kTransferBlocks) {
        observer_.ShowLabel(ReadingBackLabel(block.transferBlock), LabelColour::Unchanged);
        if (!ReadBlock(block.controllerAddress, working_.area(block.id)))
            return false;
        // The controller's run-time word changes all the time; it is no difference.
        if (block.id == AreaId::FlashSave)
            NormaliseFlashSaveArea(working_.FlashSaveArea);
        if (!AreaEquals(image_, working_, block.id)) {
            Fail(kDiffers);
            return false;
        }
    }
    observer_.ShowLabel(kMatches, LabelColour::Blue);
    return true;
}

bool TransferEngine::ReadImei()
{
    observer_.ShowLabel(kIdentifying, LabelColour::Unchanged);
    return IdentifyController() && RequestImei();
}

bool TransferEngine::IdentifyController()
{
    observer_.ShowVersion(" ");
    ThrowIfStopped();
    const Identification id = tarnex::IdentifyController(line_, line_.Port());
    if (id.outcome == IdentifyOutcome::NotFound) {
        Fail(id.message);
        return false;
    }
    version_ = DecodeControllerText(id.version);
    observer_.ShowVersion(version_);
    if (!id.supported()) {
        Fail(id.message);
        return false;
    }
    return true;
}

bool TransferEngine::WriteBlock(std::uint32_t address, std::span<const Byte> source)
{
    const int length = static_cast<int>(source.size());
    Progress(0, length);
    for (int offset = 0; offset < length;) {
        const int count = std::min(length - offset, kMaxWriteChunk);
        const ReplyCheck check = Transact(
            MakeWriteMemory(address + static_cast<std::uint32_t>(offset), source.data() + offset, count));
        if (check.failure == ReplyFailure::NoReply || check.failure == ReplyFailure::BadChecksum) {
            Fail(kTransferError);
            return false;
        }
        if (!check.ok()) {
            Fail(kTransferErrorCode + std::to_string(check.status));
            return false;
        }
        offset += count;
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
        if (!Transact(MakeReadMemory(address + static_cast<std::uint32_t>(offset), count)).ok()) {
            Fail(kTransferError); // the destination keeps what earlier chunks stored
            return false;
        }
        // Reply bytes: command, address (3), count, then the data.
        std::copy_n(reply_.frame.begin() + 5, count, destination.begin() + offset);
        offset += count;
        Progress(offset, length);
    }
    return true;
}

bool TransferEngine::RequestImei()
{
    if (!Transact(MakeImeiRequest()).ok()) {
        Fail(ControllerNotFoundText(line_.Port()));
        return false;
    }
    Progress(progressMaximum_, progressMaximum_);
    imei_ = DecodeControllerText(std::string_view(reply_.line.data(), kImeiTextLength));
    observer_.ShowLabel(imei_, LabelColour::Blue);
    return true;
}

ReplyCheck TransferEngine::Transact(const LinkRequest& request)
{
    ThrowIfStopped();
    return tarnex::Transact(line_, request, reply_);
}

void TransferEngine::Fail(const std::string& text)
{
    observer_.ShowLabel(text, LabelColour::Red);
}

void TransferEngine::Progress(int position, int maximum)
{
    progressMaximum_ = maximum;
    observer_.ShowProgress(position, maximum);
}

void TransferEngine::ThrowIfStopped() const
{
    if (stop_ != nullptr && stop_->load())
        throw TransferStopped{};
}

} // namespace tarnex
