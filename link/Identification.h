#pragma once
// Identification of the controller before a transfer: one Identify exchange (three
// attempts on a wrong length), then the version check. The texts are those the transfer
// dialog shows in red.
#include "link/LinkFrameCodec.h"
#include "serial/SerialLine.h"

#include <string>

namespace tarnex {

inline constexpr char kSupportedVersion[] = "QK.05.06";

// Reply byte 1 of Identify: the modem and SIM state.
enum class NetworkState : int {
    PinBlocked = 0,      // wrong PIN, card blocked
    PinOneTryLeft = 1,
    PinRetry = 2,
    Registering = 3,
    Registered = 4,
    NoSimCard = 5,
};

// The status bar text for a state byte; any value outside 0-5 is "Неизвестное состояние".
std::string NetworkStateText(int state);

// "Контроллер не найден на " + port: no reply, or not our controller.
std::string ControllerNotFoundText(const std::string& port);

// The version text of a decoded Identify reply: bytes 2-9, ending early at a zero byte.
std::string IdentifyReplyVersion(const LinkFrameCodec::Byte* frame);

enum class IdentifyOutcome {
    Supported,   // the version is kSupportedVersion
    NotFound,    // no reply, bad checksum, or byte 0 not 0x21
    Unsupported, // a well-formed reply with another version text
};

struct Identification {
    IdentifyOutcome outcome = IdentifyOutcome::NotFound;
    std::string version;   // reply bytes 2-9 as sent (DecodeControllerText shows them), ending early at a zero byte; empty if not found
    int networkState = -1; // reply byte 1, or -1 when no valid reply came
    std::string message;   // the red text (UTF-8) for NotFound and Unsupported; empty when supported

    bool supported() const { return outcome == IdentifyOutcome::Supported; }
};

// `portName` goes into "Контроллер не найден на " + portName. EComPort passes through.
Identification IdentifyController(SerialLine& line, const std::string& portName);

} // namespace tarnex
