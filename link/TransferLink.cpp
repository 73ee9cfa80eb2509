/*
 * Builds and checks the link frames for identify, write memory and read memory. Each frame gets a
 * checksum byte and is encoded by LinkFrameCodec; a reply must have the exact expected length, end
 * in CR, carry a good checksum and, for memory commands, echo the command, address and count.
 * Exchange sends a request and reads, trying up to three times until the expected length arrives.
 */
#include "link/TransferLink.h"

#include "link/LinkFrameCodec.h"

#include <algorithm>
#include <array>

namespace tarnex::transfer_link {

namespace {

using LinkFrameCodec::FrameChecksum;

constexpr Byte kIdentify = 0x21;
constexpr Byte kWriteMemory = 0x12;
constexpr Byte kReadMemory = 0x02;

int Encode(Byte* frame, int count, char* out)
{
    // The checksum goes right after the `count` bytes, so every frame buffer needs one spare byte.
    frame[count] = FrameChecksum(frame, count);
    return LinkFrameCodec::EncodeFrame(frame, count + 1, out);
}

void PutAddress(Byte* frame, std::uint32_t address)
{
    // Low byte first, 24 bits: 0x012345 gives 45, 23, 01; higher bits are dropped.
    frame[1] = static_cast<Byte>(address & 0xFF);
    frame[2] = static_cast<Byte>((address >> 8) & 0xFF);
    frame[3] = static_cast<Byte>((address >> 16) & 0xFF);
}

// Length, final CR and checksum; on success frame holds the decoded bytes.
ReplyStatus CheckFrame(const char* reply, int received, int expected, Byte* frame)
{
    // A short or long reply, or one without its final CR, counts as no reply.
    if (received != expected || reply[expected - 1] != LinkFrameCodec::kCR)
        return ReplyStatus::NoReply;
    const int bytes = LinkFrameCodec::DecodeFrame(reply, received, frame);
    // The last decoded byte is the checksum over the ones before it.
    if (FrameChecksum(frame, bytes - 1) != frame[bytes - 1])
        return ReplyStatus::BadChecksum;
    return ReplyStatus::Ok;
}

bool EchoMatches(const Byte* frame, Byte command, std::uint32_t address, int count)
{
    Byte expected[5] = {command, 0, 0, 0, static_cast<Byte>(count)};
    PutAddress(expected, address);
    return std::equal(expected, expected + 5, frame);
}

} // namespace

int Exchange(SerialLine& line, const char* request, int requestLength, int expectedLength, char* reply)
{
    int received = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Both buffers are cleared each attempt so bytes left from a failed attempt are not read
        // as the reply.
        line.ClearBuffer(true, true);
        line.Write(request, requestLength);
        received = line.Read(reply, expectedLength);
        if (received == expectedLength)
            break;
    }
    // The last attempt's count; the caller compares it with the expected length.
    return received;
}

int BuildIdentify(char* out)
{
    Byte frame[2] = {kIdentify};
    return Encode(frame, 1, out);
}

int BuildWriteMemory(std::uint32_t address, const Byte* data, int count, char* out)
{
    // Room for the 5-byte header, 13 data bytes and the checksum, so `count` must be 13 or less.
    std::array<Byte, 6 + 13> frame{};
    frame[0] = kWriteMemory;
    PutAddress(frame.data(), address);
    frame[4] = static_cast<Byte>(count);
    std::copy_n(data, count, frame.begin() + 5);
    return Encode(frame.data(), 5 + count, out);
}

int BuildReadMemory(std::uint32_t address, int count, char* out)
{
    Byte frame[6] = {kReadMemory};
    PutAddress(frame, address);
    frame[4] = static_cast<Byte>(count);
    return Encode(frame, 5, out);
}

ReplyStatus CheckIdentify(const char* reply, int received, Byte* frame)
{
    // An identify reply is 23 characters.
    const ReplyStatus status = CheckFrame(reply, received, 23, frame);
    if (status == ReplyStatus::Ok && frame[0] != kIdentify)
        return ReplyStatus::BadEcho;
    return status;
}

ReplyStatus CheckWriteMemory(const char* reply, int received, std::uint32_t address, int count, int& statusByte)
{
    std::array<Byte, 7> frame{};
    // A write reply is 15 characters, with the status byte after the 5-byte echo.
    const ReplyStatus status = CheckFrame(reply, received, 15, frame.data());
    if (status != ReplyStatus::Ok)
        return status;
    // Set before the echo check, so the caller gets the status byte even with BadEcho.
    statusByte = frame[5];
    if (!EchoMatches(frame.data(), kWriteMemory, address, count))
        return ReplyStatus::BadEcho;
    return statusByte == 0 ? ReplyStatus::Ok : ReplyStatus::DeviceError;
}

ReplyStatus CheckReadMemory(const char* reply, int received, std::uint32_t address, int count, Byte* data)
{
    std::array<Byte, 6 + 255> frame{};
    // The reply length grows with the count: 13 bytes expect 39 characters; the buffer fits up to
    // 255 data bytes.
    const ReplyStatus status = CheckFrame(reply, received, 2 * count + 13, frame.data());
    if (status != ReplyStatus::Ok)
        return status;
    if (!EchoMatches(frame.data(), kReadMemory, address, count))
        return ReplyStatus::BadEcho;
    // The data follows the 5-byte echo.
    std::copy_n(frame.begin() + 5, count, data);
    return ReplyStatus::Ok;
}

} // namespace tarnex::transfer_link
