#pragma once
// A field's place in the image, written once here and named by the panels, the
// command-line tool and the tests. Plain bit fields are read and written through
// these helpers, read-modify-write: only the field's own bits change.
#include "image/ConfigurationImage.h"

namespace tarnex {

struct BitField {
    AreaId area;
    int byte;     // offset within the area
    int firstBit; // 0 = least significant
    int width;    // 1-8, within one byte

    constexpr unsigned allOnes() const { return (1u << width) - 1u; }
};

// A 16-bit little-endian number at byte, byte + 1.
struct WordField {
    AreaId area;
    int byte;
};

// A run of bytes (text fields, digit fields, key codes).
struct ByteRange {
    AreaId area;
    int offset;
    int length;
};

unsigned ReadBits(const ConfigurationImage& image, BitField field);
// Only the low `width` bits of value are stored.
void WriteBits(ConfigurationImage& image, BitField field, unsigned value);
bool ReadFlag(const ConfigurationImage& image, BitField field);
void WriteFlag(ConfigurationImage& image, BitField field, bool on);

unsigned ReadWord(const ConfigurationImage& image, WordField field);
void WriteWord(ConfigurationImage& image, WordField field, unsigned value);

std::span<Byte> Bytes(ConfigurationImage& image, ByteRange range);
std::span<const Byte> Bytes(const ConfigurationImage& image, ByteRange range);

} // namespace tarnex
