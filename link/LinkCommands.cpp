/*
 * Builds request lines for each controller command, runs the purge, write and read exchange, and
 * validates replies. Each Make function passes the frame head and payload to Framed, which appends
 * the checksum and hex-encodes the bytes with CR. It also records what a good reply must look
 * like: its length, command byte, echoed bytes and whether a status byte follows. Transact runs
 * LinkExchange with that request and then hands the reply to CheckReply. CheckReply decodes the
 * frame and tests it in order: length, checksum, command and echo, then status.
 */
#include "link/LinkCommands.h"

#include <algorithm>
#include <cstring>

namespace tarnex {

namespace {

// Frame bytes in, checksum appended, line encoded.
LinkRequest Framed(std::initializer_list<Byte> head, const Byte* data, int count, int replyLength,
                   Byte replyCode)
{
    // The frame buffer is half the longest request line, enough for a WriteMemory head of five
    // bytes, 13 data bytes and the checksum.
    std::array<Byte, kMaxRequestLine / 2> frame{};
    int n = 0;
    for (const Byte b : head)
        frame[static_cast<std::size_t>(n++)] = b;
    for (int i = 0; i < count; ++i)
        frame[static_cast<std::size_t>(n++)] = data[i];
    // The checksum covers every byte before it. For Identify the frame is {0x21}, and -0x21 mod
    // 256 gives 0xDF, so the line is "21DF" CR.
    frame[static_cast<std::size_t>(n)] = LinkFrameCodec::FrameChecksum(frame.data(), n);
    ++n;

    LinkRequest request;
    request.length = LinkFrameCodec::EncodeFrame(frame.data(), n, request.line.data());
    request.replyLength = replyLength;
    request.replyCode = replyCode;
    return request;
}

// This copies the bytes a good reply must repeat after its command byte, such as address and
// count.
void SetEcho(LinkRequest& request, std::initializer_list<Byte> echo)
{
    request.echoLength = 0;
    for (const Byte b : echo)
        request.echo[static_cast<std::size_t>(request.echoLength++)] = b;
}

// Byte `index` of the address, least significant first: for 0x123456, index 0 gives 0x56, index 1
// gives 0x34 and index 2 gives 0x12. Only three bytes are sent, so bits above 23 are dropped.
Byte AddressByte(std::uint32_t address, int index)
{
    return static_cast<Byte>((address >> (8 * index)) & 0xFFu);
}

// Counts below 1 become 1 and counts above `most` become `most`. With most 13, 0 becomes 1 and 20
// becomes 13. A request therefore always carries at least one byte and never overflows the frame
// buffer.
int ClampCount(int count, int most)
{
    return std::clamp(count, 1, most);
}

} // namespace

LinkRequest MakeIdentify()
{
    return Framed({LinkCommand::Identify}, nullptr, 0, 23, LinkCommand::Identify);
}

LinkRequest MakeWriteMemory(std::uint32_t address, const Byte* data, int count)
{
    count = ClampCount(count, kMaxWriteChunk);
    const Byte a0 = AddressByte(address, 0), a1 = AddressByte(address, 1), a2 = AddressByte(address, 2);
    const auto n = static_cast<Byte>(count);
    LinkRequest request = Framed({LinkCommand::WriteMemory, a0, a1, a2, n}, data, count, 15,
                                 LinkCommand::WriteMemory);
    SetEcho(request, {a0, a1, a2, n});
    // Status is the byte after the four echoed bytes, at frame index 5.
    request.hasStatus = true;
    return request;
}

LinkRequest MakeReadMemory(std::uint32_t address, int count)
{
    count = ClampCount(count, kMaxReadChunk);
    const Byte a0 = AddressByte(address, 0), a1 = AddressByte(address, 1), a2 = AddressByte(address, 2);
    const auto n = static_cast<Byte>(count);
    LinkRequest request = Framed({LinkCommand::ReadMemory, a0, a1, a2, n}, nullptr, 0,
                                 ReadMemoryReplyLength(count), LinkCommand::ReadMemory);
    SetEcho(request, {a0, a1, a2, n});
    return request;
}

LinkRequest MakeEndProgramming()
{
    // A reply length of 0 makes LinkExchange read nothing and Transact skip the checks.
    return Framed({LinkCommand::EndProgramming}, nullptr, 0, 0, 0);
}

LinkRequest MakeWriteEepromBytes(std::uint16_t offset, const Byte* data, int count)
{
    count = ClampCount(count, kMaxWriteChunk);
    const auto lo = static_cast<Byte>(offset & 0xFFu);
    const auto hi = static_cast<Byte>(offset >> 8);
    const auto n = static_cast<Byte>(count);
    LinkRequest request = Framed({LinkCommand::WriteEepromBytes, lo, hi, n}, data, count, 13,
                                 LinkCommand::WriteEepromBytes);
    SetEcho(request, {lo, hi, n});
    return request;
}

LinkRequest MakeRegisterNetwork()
{
    return Framed({LinkCommand::RegisterNetwork}, nullptr, 0, 5, LinkCommand::RegisterNetwork);
}

LinkRequest MakeSetClock(Byte year, Byte month, Byte day, Byte hour, Byte minute)
{
    return Framed({LinkCommand::SetClock, year, month, day, hour, minute}, nullptr, 0, 15,
                  LinkCommand::SetClock);
}

LinkRequest MakeReadClock()
{
    // The reply is expected to carry the SetClock command byte, not ReadClock's.
    return Framed({LinkCommand::ReadClock}, nullptr, 0, 15, LinkCommand::SetClock);
}

LinkRequest MakeReadInput(int input)
{
    // Inputs outside 0-7 are clamped, so 9 asks for input 7.
    const auto n = static_cast<Byte>(std::clamp(input, 0, 7));
    LinkRequest request = Framed({LinkCommand::ReadInput, n}, nullptr, 0, 9, LinkCommand::ReadInput);
    SetEcho(request, {n});
    return request;
}

LinkRequest MakeReadTouchKey()
{
    return Framed({LinkCommand::ReadTouchKey}, nullptr, 0, 23, LinkCommand::ReadTouchKey);
}

LinkRequest MakeImeiRequest()
{
    LinkRequest request;
    // The IMEI command is plain text, not a hex frame, so it has no checksum. framedReply false
    // routes its reply to CheckImeiReply.
    std::memcpy(request.line.data(), "IMEI\r", 5);
    request.length = 5;
    request.replyLength = kImeiReplyLength;
    request.framedReply = false;
    return request;
}

void PurgeBeforeTransfer(SerialLine& line)
{
    // Both queues are cleared first, then a bounded read drops characters that arrive after the
    // purge.
    line.ClearBuffer(true, true);
    char late[kLateReplyDrain];
    line.Read(late, sizeof late);
}

int LinkExchange(SerialLine& line, const char* request, int requestLength, int expectedLength,
                 char* reply, int attempts)
{
    int received = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Purging before every attempt keeps a late reply to an earlier attempt from being read as
        // this one's.
        line.ClearBuffer(true, true);
        line.Write(request, requestLength);
        received = line.Read(reply, expectedLength);
        // Only the character count decides a retry, so a full-length reply with a bad checksum is
        // not retried here. With attempts 0 the loop never runs and the result is 0.
        if (received == expectedLength)
            break;
    }
    return received;
}

bool CheckImeiReply(const char* reply, int received)
{
    // The length test comes first, so the indices 20 and 21 are read only when 22 characters
    // arrived.
    return received == kImeiReplyLength && reply[kImeiTextLength] == '\r' &&
           reply[kImeiTextLength + 1] == '\n';
}

ReplyCheck CheckReply(const LinkRequest& request, const char* reply, int received, Byte* frame)
{
    ReplyCheck check;
    if (!request.framedReply) {
        if (!CheckImeiReply(reply, received))
            check.failure = ReplyFailure::NoReply;
        return check;
    }
    const int expected = request.replyLength;
    // Any reply of at least 5 characters decodes to at least two bytes (command and checksum), so
    // frame[n - 1] and frame[0] below are in range.
    if (expected < 5 || expected > kMaxReplyLine || received != expected ||
        reply[expected - 1] != LinkFrameCodec::kCR) {
        check.failure = ReplyFailure::NoReply;
        return check;
    }
    const int n = LinkFrameCodec::DecodeFrame(reply, received, frame);
    // The checksum is computed over all bytes but the last and compared with the last byte, the
    // one Framed appended on the controller's side.
    if (LinkFrameCodec::FrameChecksum(frame, n - 1) != frame[n - 1]) {
        check.failure = ReplyFailure::BadChecksum;
        return check;
    }
    if (request.hasStatus)
        check.status = frame[1 + request.echoLength];
    bool echoed = frame[0] == request.replyCode;
    for (int i = 0; i < request.echoLength && echoed; ++i)
        echoed = frame[1 + i] == request.echo[static_cast<std::size_t>(i)];
    if (!echoed) {
        check.failure = ReplyFailure::BadEcho;
        return check;
    }
    if (request.hasStatus && check.status != 0)
        check.failure = ReplyFailure::DeviceError;
    return check;
}

ReplyCheck Transact(SerialLine& line, const LinkRequest& request, LinkReply& reply, int attempts)
{
    reply.received = LinkExchange(line, request.line.data(), request.length, request.replyLength,
                                  reply.line.data(), attempts);
    // Requests with no reply have nothing to check and count as success whatever was read.
    if (request.replyLength == 0)
        return {};
    return CheckReply(request, reply.line.data(), reply.received, reply.frame.data());
}

bool SendEndProgramming(SerialLine& line)
{
    const LinkRequest request = MakeEndProgramming();
    // Only the request is written. No reply is read and no retry is made, so the purge is the sole
    // guard against stale input.
    line.ClearBuffer(true, true);
    return line.Write(request.line.data(), request.length) == request.length;
}

const char* ReplyFailureName(ReplyFailure failure)
{
    switch (failure) {
    case ReplyFailure::None: return "None";
    case ReplyFailure::NoReply: return "NoReply";
    case ReplyFailure::BadChecksum: return "BadChecksum";
    case ReplyFailure::BadEcho: return "BadEcho";
    case ReplyFailure::DeviceError: return "DeviceError";
    }
    // Values outside the enumerators fall through the switch to "?".
    return "?";
}

} // namespace tarnex
