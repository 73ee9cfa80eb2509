#pragma once
// Requests to the controller, the three-attempt exchange and the reply checks.
// Every framed request is built here with the reply length and the echoes its reply must
// carry, so callers name a command and never assemble bytes themselves.
#include "link/LinkFrameCodec.h"
#include "serial/SerialLine.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarnex {

using LinkFrameCodec::Byte;

namespace LinkCommand {
constexpr Byte ReadMemory = 0x02;
constexpr Byte WriteEepromBytes = 0x11;
constexpr Byte WriteMemory = 0x12;
constexpr Byte Identify = 0x21;
constexpr Byte RegisterNetwork = 0x30;
constexpr Byte SetClock = 0x31;
constexpr Byte ReadClock = 0x32;
constexpr Byte EndProgramming = 0x36;
constexpr Byte ReadInput = 0x34;
constexpr Byte ReadTouchKey = 0x35;
} // namespace LinkCommand

constexpr int kMaxWriteChunk = 13;   // data bytes per WriteMemory frame
constexpr int kMaxReadChunk = 255;   // data bytes per ReadMemory frame
constexpr int kExchangeAttempts = 3;
// The longest lines either way: a 13-byte write (39 characters), a 255-byte read reply.
constexpr int kMaxRequestLine = 2 * (6 + kMaxWriteChunk) + 1;
constexpr int kMaxReplyLine = 2 * (6 + kMaxReadChunk) + 1;
constexpr int kMaxReplyFrame = (kMaxReplyLine - 1) / 2;

// One request line (CR included) and what its reply must look like.
struct LinkRequest {
    std::array<char, kMaxRequestLine> line{};
    int length = 0;
    int replyLength = 0;      // characters, CR included; 0 when no reply is read
    bool framedReply = true;  // false for the plain-text IMEI reply
    Byte replyCode = 0;       // byte 0 of a good reply
    std::array<Byte, 4> echo{}; // bytes 1.. of a good reply (address, count, input number)
    int echoLength = 0;
    bool hasStatus = false;   // WriteMemory: byte 5 is the controller's status, 0 = accepted
};

LinkRequest MakeIdentify();                                                 // 21DF, reply 23
LinkRequest MakeWriteMemory(std::uint32_t address, const Byte* data, int count); // count 1-13, reply 15
LinkRequest MakeReadMemory(std::uint32_t address, int count);               // count 1-255, reply 2n+13
LinkRequest MakeEndProgramming();                                           // 36CA, no reply
// Writes `count` (1-13) bytes at `offset` of MainEeprom; the SIM PIN is 4 bytes at 0x79.
LinkRequest MakeWriteEepromBytes(std::uint16_t offset, const Byte* data, int count); // reply 13
LinkRequest MakeRegisterNetwork();                                          // reply 5
// Plain numbers, not BCD: year 0-99.
LinkRequest MakeSetClock(Byte year, Byte month, Byte day, Byte hour, Byte minute); // reply 15
LinkRequest MakeReadClock();                        // reply 15, carrying 0x31 like SetClock's
LinkRequest MakeReadInput(int input);               // input 0-7, reply 9
LinkRequest MakeReadTouchKey();                     // reply 23
LinkRequest MakeImeiRequest();                      // "IMEI" CR, plain 22-character reply

// Reply lengths for a ReadMemory of n bytes and for the IMEI.
constexpr int ReadMemoryReplyLength(int count) { return 2 * count + 13; }
constexpr int kImeiReplyLength = 22;
constexpr int kImeiTextLength = 20;

// Before a transfer: both queues purged, then up to 15 characters of late traffic (the
// stopped live monitor's last reply may still be on its way) read and dropped.
void PurgeBeforeTransfer(SerialLine& line);
// Characters that read waits for: late replies to the stopped monitor.
constexpr int kLateReplyDrain = 15;

// Up to `attempts` (three unless told) of: purge both queues, write the whole request,
// read up to `expectedLength` characters. Only a wrong count is retried. Returns the
// count of the last read. EComPort from the port passes through.
int LinkExchange(SerialLine& line, const char* request, int requestLength, int expectedLength,
                 char* reply, int attempts = kExchangeAttempts);

enum class ReplyFailure { None, NoReply, BadChecksum, BadEcho, DeviceError };

struct ReplyCheck {
    ReplyFailure failure = ReplyFailure::None;
    // WriteMemory: reply byte 5, the code shown for BadEcho and DeviceError alike.
    int status = 0;
    bool ok() const { return failure == ReplyFailure::None; }
};

// The checks of a reply, in order, stopping at the first failure: length and final CR,
// checksum, command byte and echoes, WriteMemory status. `frame` receives the decoded
// bytes, (replyLength - 1) / 2 of them (at most kMaxReplyFrame), checksum included.
ReplyCheck CheckReply(const LinkRequest& request, const char* reply, int received, Byte* frame);

// The IMEI reply: exactly 22 bytes, CR at 20 and LF at 21.
bool CheckImeiReply(const char* reply, int received);

// One exchange and its checks, with the reply kept for the caller.
struct LinkReply {
    std::array<char, kMaxReplyLine> line{};
    int received = 0;
    std::array<Byte, kMaxReplyFrame> frame{};
};
// EndProgramming: both queues purged, then its request; no reply is read. False when the
// port took less than the whole request (a close abandoned the write). EComPort from the
// port passes through: a write that fails is the only sign that the end did not go out.
bool SendEndProgramming(SerialLine& line);

// The live monitor makes a single attempt (`attempts` 1) where a transfer makes three.
ReplyCheck Transact(SerialLine& line, const LinkRequest& request, LinkReply& reply,
                    int attempts = kExchangeAttempts);

const char* ReplyFailureName(ReplyFailure failure);

} // namespace tarnex
