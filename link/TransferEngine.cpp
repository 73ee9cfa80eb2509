#include "link/TransferEngine.h"

#include "link/TransferLink.h"
#include "serial/ComPort.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tarnex {

namespace {

using transfer_link::ReplyStatus;

const char kPortNotFound[] = "Указанный COM порт не найден";
const char kIdentifying[] = "Идентификация...";
const char kControllerNotFoundOn[] = "Контроллер не найден на ";
const char kTransferError[] = "Ошибка передачи данных";
const char kTransferErrorCode[] = "Ошибка передачи данных, код ошибки ";
const char kVerifyError[] = "Ошибка в конфигурации контроллера";
const char kProgrammed[] = "Программирование завершено успешно";
const char kRead[] = "Конфигурация считана";
const char kDiffers[] = "Конфигурация контроллера отличается от текущей";
const char kMatches[] = "Конфигурация контроллера соответствует текущей";

// At most this many data bytes go into one WriteMemory and one ReadMemory frame.
constexpr int kWriteChunk = 13;
constexpr int kReadChunk = 255;

// Reply lines, CR included.
constexpr int kIdentifyReplyLength = 23;
constexpr int kWriteReplyLength = 15;
constexpr int ReadReplyLength(int count) { return 2 * count + 13; }
constexpr int kImeiReplyLength = 22;
constexpr int kImeiTextLength = 20;
constexpr int kVersionOffset = 2;
constexpr int kVersionLength = 8;

// Thrown by ThrowIfStopped; ends the transfer like a port failure.
struct TransferStopped {};

std::string BlockLabel(const char* prefix, int blockNumber)
{
    return std::string(prefix) + "[" + std::to_string(blockNumber) + "-й блок] ...";
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string ProgrammingLabel(int blockNumber) { return BlockLabel("Программирование ", blockNumber); }
std::string ReadingBackLabel(int blockNumber) { return BlockLabel("Чтение конфигурации ", blockNumber); }
std::string ReadingLabel(int blockNumber) { return BlockLabel("Чтение ", blockNumber); }

std::string ControllerText(const char* bytes, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b < 0x7F)
            text += static_cast<char>(b);
        else if (b >= 0xC0) // Windows-1251 А..я
            AppendUtf8(text, U'\u0410' + (b - 0xC0));
        else if (b == 0xA8)
            AppendUtf8(text, U'\u0401'); // Ё
        else if (b == 0xB8)
            AppendUtf8(text, U'\u0451'); // ё
        else
            text += '?';
    }
    return text;
}

TransferEngine::TransferEngine(SerialLine& line, ConfigurationImage& image, TransferObserver& observer)
    : line_(line), image_(image), observer_(observer)
{
}

bool TransferEngine::Run(TransferMode mode)
{
    try {
        if (!line_.Connected()) {
            Fail(kPortNotFound);
            return false;
        }
        // Late replies to the stopped live monitor may still be on the way.
        line_.ClearBuffer(true, true);
        char late[15];
        line_.Read(late, 15);
        return RunMode(mode);
    } catch (const EComPort&) {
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
    ThrowIfStopped();
    line_.ClearBuffer(true, true);
    const char endProgramming[] = "36CA\r";
    line_.Write(endProgramming, 5);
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
    char request[5];
    const int requestLength = transfer_link::BuildIdentify(request);
    const int received = Exchange(request, requestLength, kIdentifyReplyLength);
    std::array<Byte, kIdentifyReplyLength / 2> frame{};
    if (transfer_link::CheckIdentify(reply_, received, frame.data()) != ReplyStatus::Ok) {
        Fail(kControllerNotFoundOn + line_.Port());
        return false;
    }
    const char* versionBytes = reinterpret_cast<const char*>(frame.data() + kVersionOffset);
    const int versionLength = static_cast<int>(
        std::find(versionBytes, versionBytes + kVersionLength, '\0') - versionBytes);
    version_ = ControllerText(versionBytes, versionLength);
    observer_.ShowVersion(version_);
    if (std::string_view(versionBytes, static_cast<std::size_t>(versionLength)) != kSupportedVersion) {
        Fail("Контроллер версии " + version_ + " не поддерживается");
        return false;
    }
    return true;
}

bool TransferEngine::WriteBlock(std::uint32_t address, std::span<const Byte> source)
{
    const int length = static_cast<int>(source.size());
    Progress(0, length);
    char request[2 * (kWriteChunk + 6) + 1];
    for (int offset = 0; offset < length;) {
        const int count = std::min(length - offset, kWriteChunk);
        const std::uint32_t chunkAddress = address + static_cast<std::uint32_t>(offset);
        const int requestLength =
            transfer_link::BuildWriteMemory(chunkAddress, source.data() + offset, count, request);
        const int received = Exchange(request, requestLength, kWriteReplyLength);
        int statusByte = 0;
        const ReplyStatus status =
            transfer_link::CheckWriteMemory(reply_, received, chunkAddress, count, statusByte);
        if (status == ReplyStatus::NoReply || status == ReplyStatus::BadChecksum) {
            Fail(kTransferError);
            return false;
        }
        if (status != ReplyStatus::Ok) {
            Fail(kTransferErrorCode + std::to_string(statusByte));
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
    char request[2 * 6 + 1];
    for (int offset = 0; offset < length;) {
        const int count = std::min(length - offset, kReadChunk);
        const std::uint32_t chunkAddress = address + static_cast<std::uint32_t>(offset);
        const int requestLength = transfer_link::BuildReadMemory(chunkAddress, count, request);
        const int received = Exchange(request, requestLength, ReadReplyLength(count));
        // Straight into place: a failed chunk leaves what earlier chunks stored.
        if (transfer_link::CheckReadMemory(reply_, received, chunkAddress, count, destination.data() + offset) !=
            ReplyStatus::Ok) {
            Fail(kTransferError);
            return false;
        }
        offset += count;
        Progress(offset, length);
    }
    return true;
}

bool TransferEngine::RequestImei()
{
    const char request[] = "IMEI\r";
    const int received = Exchange(request, 5, kImeiReplyLength);
    if (received != kImeiReplyLength || reply_[20] != '\r' || reply_[21] != '\n') {
        Fail(kControllerNotFoundOn + line_.Port());
        return false;
    }
    Progress(progressMaximum_, progressMaximum_);
    imei_ = ControllerText(reply_, kImeiTextLength);
    observer_.ShowLabel(imei_, LabelColour::Blue);
    return true;
}

int TransferEngine::Exchange(const char* request, int requestLength, int expectedLength)
{
    ThrowIfStopped();
    return transfer_link::Exchange(line_, request, requestLength, expectedLength, reply_);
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
