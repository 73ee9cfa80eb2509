/*
 * Identifies the controller on a serial line. IdentifyController sends one Identify frame through
 * Transact and treats a missing or malformed reply as "not found". Otherwise it reads the state
 * byte and the version bytes from the decoded frame and compares the version with
 * kSupportedVersion. NetworkStateText turns the state byte into status text and sends unknown
 * values to a single row.
 */
#include "link/Identification.h"

#include "image/OperatorText.h"
#include "link/ControllerText.h"
#include "link/LinkCommands.h"
#include "link/TransferResult.h"

namespace tarnex {

namespace {

// By NetworkState; the last for any other byte.
constexpr OperatorText kNetworkStates[] = {
    {TARNEX_TEXT("NetworkState", "Неверный PIN, карта заблокирована"), "Wrong PIN, card blocked"},
    {TARNEX_TEXT("NetworkState", "Неверный PIN, осталась 1 попытка"), "Wrong PIN, 1 attempt left"},
    {TARNEX_TEXT("NetworkState", "Неверный PIN, повторите ввод"), "Wrong PIN, enter it again"},
    {TARNEX_TEXT("NetworkState", "Регистрация в сети..."), "Registering in the network..."},
    {TARNEX_TEXT("NetworkState", "Зарегистрирован в сети. Ожидание..."), "Registered in the network. Waiting..."},
    {TARNEX_TEXT("NetworkState", "Отсутствует SIM карта"), "No SIM card"},
    {TARNEX_TEXT("NetworkState", "Неизвестное состояние"), "Unknown state"},
};
// Index of the last row, which every byte outside 0-5 shares in NetworkStateText.
constexpr int kUnknownState = 6;

} // namespace

std::string NetworkStateText(int state)
{
    // A negative byte or one above 5 takes row 6: state 9 shows "Unknown state", while state 4
    // shows row 4.
    return Say(kNetworkStates[state >= 0 && state < kUnknownState ? state : kUnknownState]);
}

std::string ControllerNotFoundText(const std::string& port)
{
    return ResultText({TransferResultKind::ControllerNotFound, port});
}

std::string IdentifyReplyVersion(const Byte* frame)
{
    std::string version;
    // Reads at most the eight bytes 2-9 and stops at the first zero. "QK.05.06" with no zero gives
    // all eight characters; a zero at byte 5 gives three.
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
    // Any check result other than the three above reaches here, and the frame is read as an
    // Identify reply.
    result.networkState = reply.frame[1];
    result.version = IdentifyReplyVersion(reply.frame.data());
    if (result.version != kSupportedVersion) {
        result.outcome = IdentifyOutcome::Unsupported;
        // The message shows the version decoded from Windows-1251, while result.version keeps the
        // raw bytes.
        result.message = ResultText({TransferResultKind::UnsupportedVersion, DecodeControllerText(result.version)});
        return result;
    }
    result.outcome = IdentifyOutcome::Supported;
    return result;
}

} // namespace tarnex
