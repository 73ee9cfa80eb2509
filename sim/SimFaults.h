#pragma once
// The emulator's commands and the faults it can put on its replies, chosen by name so
// that tests and installers can ask for exactly one kind of trouble.
#include <cstdint>
#include <optional>
#include <string>

namespace tarnex::sim {

enum class SimCommand {
    Identify,
    WriteMemory,
    ReadMemory,
    EndProgramming,
    WriteEeprom,
    RegisterNetwork,
    SetClock,
    ReadClock,
    ReadInput,
    ReadTouchKey,
    Imei,
    Unknown, // a frame with a good checksum and a command byte no controller knows
    BadFrame, // a line whose checksum does not match: the controller stays silent
};
constexpr int kSimCommandCount = static_cast<int>(SimCommand::BadFrame) + 1;

// Short names used in logs, stats and fault filters: identify, write, read, end, eeprom,
// register, setclock, readclock, input, key, imei, unknown, badframe.
const char* CommandName(SimCommand command);
std::optional<SimCommand> CommandFromName(const std::string& name);

enum class FaultKind {
    NoReply,            // the request is taken in, nothing is answered
    ShortReply,         // the reply loses its final CR
    BadChecksum,        // checksum byte off by one
    WrongEcho,          // first echoed field (or the command byte) altered, checksum valid
    WriteStatus,        // WriteMemory answers status VALUE and stores nothing
    LowercaseHex,       // hex digits of the reply in lower case
    GarbageBeforeReply, // a few stray characters ahead of the reply
    HangupAfter,        // after VALUE answered requests the line is hung up
    StallAfterReply,    // after the VALUE-th reply the line takes nothing more from the program
    CorruptRead,        // ReadMemory data in FROM-TO come back altered, checksum valid
    Delay,              // the reply starts VALUE ms late
};

struct Fault {
    FaultKind kind = FaultKind::NoReply;
    int value = 0;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    int remaining = -1; // replies still to spoil; -1 for no limit
    std::optional<SimCommand> only;
    int seen = 0;       // HangupAfter, StallAfterReply: matching requests answered so far
};

// Text form: NAME[=VALUE] [COUNT] [COMMAND], parts separated by blanks or ':'.
// Examples: "no-reply", "bad-checksum 1", "write-status=7:2:write", "corrupt-read=264-270",
// "hangup-after=10", "stall-after-reply=12 read", "delay=500 1 identify".
std::optional<Fault> ParseFault(const std::string& text, std::string& error);
std::string DescribeFault(const Fault& fault);

// The list of fault names with a line each, for --help.
const char* FaultHelp();

} // namespace tarnex::sim
