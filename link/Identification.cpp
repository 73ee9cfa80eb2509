#include "link/Identification.h"

#include "link/ControllerText.h"
#include "link/LinkCommands.h"
#include "link/TransferResult.h"

namespace tarnex {

std::string NetworkStateText(int state)
{
    switch (state) {
    case 0: return "Неверный PIN, карта заблокирована";
    case 1: return "Неверный PIN, осталась 1 попытка";
    case 2: return "Неверный PIN, повторите ввод";
    case 3: return "Регистрация в сети...";
    case 4: return "Зарегистрирован в сети. Ожидание...";
    case 5: return "Отсутствует SIM карта";
    default: return "Неизвестное состояние";
    }
}

std::string ControllerNotFoundText(const std::string& port)
{
    return ResultText({TransferResultKind::ControllerNotFound, port});
}

std::string IdentifyReplyVersion(const Byte* frame)
{
    std::string version;
    for (int i = 2; i <= 9 && frame[i] != 0; ++i)
        version += static_cast<char>(frame[i]);
    return version;
}

Identification IdentifyController(SerialLine& line, const std::string& portName)
{
    Identification result;
    LinkReply reply;
    const ReplyCheck check = Transact(line, MakeIdentify(), reply);
    // A reply with another command byte is no controller of ours: "not found", as for
    // silence, rather than a version complaint.
    if (check.failure == ReplyFailure::NoReply || check.failure == ReplyFailure::BadChecksum ||
        check.failure == ReplyFailure::BadEcho) {
        result.outcome = IdentifyOutcome::NotFound;
        result.message = ControllerNotFoundText(portName);
        return result;
    }
    result.networkState = reply.frame[1];
    result.version = IdentifyReplyVersion(reply.frame.data());
    if (result.version != kSupportedVersion) {
        result.outcome = IdentifyOutcome::Unsupported;
        result.message = ResultText({TransferResultKind::UnsupportedVersion, DecodeControllerText(result.version)});
        return result;
    }
    result.outcome = IdentifyOutcome::Supported;
    return result;
}

} // namespace tarnex
