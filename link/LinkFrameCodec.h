#pragma once
// Frames on the controller line: each byte as two upper-case hex digits (high nibble
// first), then one CR. The last byte of a frame is FrameChecksum over the ones before it.
// Stateless and allocation-free, so any thread may use it.
#include <cstdint>

namespace tarnex::LinkFrameCodec {

using Byte = std::uint8_t;

constexpr char kCR = '\r';

// The low four bits of `value` as "0"-"9" / "A"-"F"; higher bits are ignored.
constexpr char HexDigitOf(unsigned value)
{
    const unsigned nibble = value & 0x0Fu;
    return static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + (nibble - 10));
}

// "0"-"9" and "A"-"F" give 0-15; every other character (lower case included) gives 0,
// which the checksum then catches.
constexpr Byte NibbleOf(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<Byte>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<Byte>(c - 'A' + 10);
    return 0;
}

// Two's complement of the XOR of the first `count` bytes: (256 - x) mod 256, so 0 gives 0.
constexpr Byte FrameChecksum(const Byte* bytes, int count)
{
    Byte x = 0;
    for (int i = 0; i < count; ++i)
        x = static_cast<Byte>(x ^ bytes[i]);
    return static_cast<Byte>(-x);
}

// Writes 2*count digits and a CR into `out`; returns 2*count + 1. The checksum must
// already be the last of the `count` bytes.
int EncodeFrame(const Byte* bytes, int count, char* out);

// Decodes the first length - 1 characters (the final CR is not decoded) in pairs and
// returns (length - 1) / 2, truncated.
int DecodeFrame(const char* line, int length, Byte* out);

} // namespace tarnex::LinkFrameCodec
