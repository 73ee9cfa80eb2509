/*
 * Reads and writes fields of a ConfigurationImage by area and byte offset: bit fields inside one
 * byte, 16-bit little-endian words, and runs of bytes. Every access first checks that the field
 * lies inside its area and throws std::out_of_range when it does not. The word helpers get that
 * check by going through Bytes.
 */
#include "image/Field.h"

#include <stdexcept>
#include <string>

namespace tarnex {

namespace {

// A field outside its area is a mistake in a field table, never the operator's input:
// it stops with an exception instead of touching memory beyond the area.
void CheckPlace(AreaId area, int offset, int length)
{
    // The sum is taken in long, so offset 10 with length 4 in a 12-byte area gives 14 > 12 and
    // throws.
    const auto size = static_cast<long>(AreaSize(area));
    if (offset < 0 || length < 0 || static_cast<long>(offset) + length > size)
        throw std::out_of_range("field at byte " + std::to_string(offset) + " (+" +
                                std::to_string(length) + ") lies outside its area");
}

void CheckBits(BitField field)
{
    CheckPlace(field.area, field.byte, 1);
    if (field.firstBit < 0 || field.width < 1 || field.firstBit + field.width > 8)
        throw std::out_of_range("bit field does not fit in one byte");
}

} // namespace

unsigned ReadBits(const ConfigurationImage& image, BitField field)
{
    CheckBits(field);
    const unsigned byte = image.area(field.area)[static_cast<std::size_t>(field.byte)];
    // With firstBit 3 and width 2, byte 0x18 shifts to 3, and allOnes() = 3 keeps 3.
    return (byte >> field.firstBit) & field.allOnes();
}

void WriteBits(ConfigurationImage& image, BitField field, unsigned value)
{
    CheckBits(field);
    Byte& byte = image.area(field.area)[static_cast<std::size_t>(field.byte)];
    // The mask covers only the field's bits: firstBit 3 and width 2 give 0x18. Writing 1 clears
    // bits 3-4 and sets 0x08, and the other six bits stay as they were.
    const unsigned mask = field.allOnes() << field.firstBit;
    byte = static_cast<Byte>((byte & ~mask) | ((value << field.firstBit) & mask));
}

bool ReadFlag(const ConfigurationImage& image, BitField field)
{
    return ReadBits(image, field) != 0;
}

void WriteFlag(ConfigurationImage& image, BitField field, bool on)
{
    // A set flag stores all its bits, so a two-bit flag is written as 3. Any nonzero bits read
    // back as true.
    WriteBits(image, field, on ? field.allOnes() : 0u);
}

unsigned ReadWord(const ConfigurationImage& image, WordField field)
{
    const auto bytes = Bytes(image, ByteRange{field.area, field.byte, 2});
    // Low byte first: 0x34 then 0x12 reads as 0x1234.
    return static_cast<unsigned>(bytes[0]) | (static_cast<unsigned>(bytes[1]) << 8);
}

void WriteWord(ConfigurationImage& image, WordField field, unsigned value)
{
    const auto bytes = Bytes(image, ByteRange{field.area, field.byte, 2});
    bytes[0] = static_cast<Byte>(value & 0xFFu);
    bytes[1] = static_cast<Byte>((value >> 8) & 0xFFu);
}

std::span<Byte> Bytes(ConfigurationImage& image, ByteRange range)
{
    CheckPlace(range.area, range.offset, range.length);
    return image.area(range.area).subspan(static_cast<std::size_t>(range.offset),
                                          static_cast<std::size_t>(range.length));
}

std::span<const Byte> Bytes(const ConfigurationImage& image, ByteRange range)
{
    CheckPlace(range.area, range.offset, range.length);
    return image.area(range.area).subspan(static_cast<std::size_t>(range.offset),
                                          static_cast<std::size_t>(range.length));
}

} // namespace tarnex
