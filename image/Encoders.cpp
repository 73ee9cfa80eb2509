/*
 * Converts between panel texts and packed fields of the image: BCD digit strings, zero-ended and
 * padded texts, hexadecimal key codes and "hh:mm" times. Encoders first squeeze the blanks out of
 * the fixed-length masked text with CompactSpaces. Reads and writes go through Bytes, ReadBits and
 * WriteBits on the image.
 */
#include "image/Encoders.h"

#include "image/ClockFields.h"
#include "image/KeyFields.h"

#include <algorithm>

namespace tarnex {

namespace {

constexpr Byte kNoDigit = 0xF;
constexpr Byte kSignMarker = 0xA;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Any non-digit, including a blank or a sign, counts as 0.
unsigned DigitValue(char c)
{
    return IsDigit(c) ? static_cast<unsigned>(c - '0') : 0u;
}

unsigned HexValue(char c)
{
    // Only '0'-'9' and 'A'-'F' carry a value; any other character counts as 0.
    if (IsDigit(c))
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    return 0u;
}

// Nibbles 0xA-0xE never come from our encoders; from a file or a controller they
// show as "1", the first digit of their decimal value 10-14.
char NibbleDigit(unsigned nibble)
{
    return nibble < 10 ? static_cast<char>('0' + nibble) : '1';
}

char CharAt(std::string_view text, std::size_t i)
{
    // Reading past the end gives '\0', so callers can read fixed positions of a short text.
    return i < text.size() ? text[i] : '\0';
}

} // namespace

int CompactSpaces(std::string& text, int n)
{
    // A negative n counts as 0. Example: "1 2 3" with n = 4 keeps "12" from "1 2 ", appends the
    // untouched "3" to give "123", and returns 2.
    const std::size_t window = static_cast<std::size_t>(std::max(n, 0));
    const std::size_t head = std::min(window, text.size());
    std::string compacted;
    compacted.reserve(text.size());
    for (std::size_t i = 0; i < head; ++i)
        if (text[i] != ' ')
            compacted.push_back(text[i]);
    const int count = static_cast<int>(compacted.size());
    compacted.append(text, head, std::string::npos);
    text = std::move(compacted);
    return count;
}

void EncodeBcdDigits(ConfigurationImage& image, BcdField field, std::string_view text)
{
    const auto bytes = Bytes(image, field.bytes);
    const int n = field.bytes.length;
    std::string digits(text);
    const int count = CompactSpaces(digits, 2 * n);

    // Positions past the compacted digits become 0xF, which ends the number when it is decoded.
    const auto nibbleAt = [&](int position) -> unsigned {
        return position < count ? DigitValue(digits[static_cast<std::size_t>(position)]) : kNoDigit;
    };
    for (int i = 0; i < n; ++i) {
        unsigned high = nibbleAt(2 * i);
        // '-' gives the same marker as '+'. Example: "+79" in two bytes gives A7 9F, and decoding
        // gives back "+79".
        if (i == 0 && field.signAllowed && count > 0 && (digits[0] == '+' || digits[0] == '-'))
            high = kSignMarker;
        const unsigned low = nibbleAt(2 * i + 1);
        bytes[static_cast<std::size_t>(i)] = static_cast<Byte>(high << 4 | low);
    }
}

std::string DecodeBcdDigits(const ConfigurationImage& image, BcdField field)
{
    const auto bytes = Bytes(image, field.bytes);
    std::string text;
    for (std::size_t p = 0; p < 2 * bytes.size(); ++p) {
        const Byte byte = bytes[p / 2];
        const unsigned nibble = p % 2 == 0 ? byte >> 4 : byte & 0xFu;
        // The first 0xF ends the text, so any nibbles after it are ignored.
        if (nibble == kNoDigit)
            break;
        if (p == 0 && field.signAllowed && nibble == kSignMarker)
            text.push_back('+');
        else
            text.push_back(NibbleDigit(nibble));
    }
    return text;
}

void WriteTextField(ConfigurationImage& image, ByteRange field, std::string_view text)
{
    // Example: "ON" in 8 bytes writes 'O', 'N', 0x00 and leaves bytes 3-7 as they were. A text as
    // long as the field fills it with no zero.
    const auto bytes = Bytes(image, field);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = CharAt(text, i);
        bytes[i] = static_cast<Byte>(c);
        if (c == '\0')
            break;
    }
}

std::string ReadTextField(const ConfigurationImage& image, ByteRange field)
{
    const auto bytes = Bytes(image, field);
    // With no zero, the whole field is the text.
    const auto end = std::find(bytes.begin(), bytes.end(), Byte{0});
    return std::string(bytes.begin(), end);
}

void WritePaddedTextField(ConfigurationImage& image, ByteRange field, std::string_view text)
{
    const auto bytes = Bytes(image, field);
    std::string chars(text);
    const int count = CompactSpaces(chars, field.length);
    // Drops what CompactSpaces appended after the first field.length characters.
    chars.resize(static_cast<std::size_t>(count));
    // A zero inside the text ends it, as it would end the stored value.
    chars.resize(std::min(chars.size(), chars.find('\0')));
    // Example: "AB C  " in 6 bytes is stored as 'A' 'B' 'C' 00 FF FF.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i < chars.size())
            bytes[i] = static_cast<Byte>(chars[i]);
        else
            bytes[i] = i == chars.size() ? 0x00 : 0xFF;
    }
}

std::string ReadPaddedTextField(const ConfigurationImage& image, ByteRange field)
{
    // Reading stops at the single 0x00, before the 0xFF padding; a full field has no zero and
    // reads whole.
    return ReadTextField(image, field);
}

void EncodeKeyCode(ConfigurationImage& image, int key, std::string_view text)
{
    const auto bytes = Bytes(image, key::Code(key));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<Byte>(HexValue(CharAt(text, 2 * i)) << 4 | HexValue(CharAt(text, 2 * i + 1)));
}

std::string DecodeKeyCode(const ConfigurationImage& image, int key)
{
    const auto bytes = Bytes(image, key::Code(key));
    const auto all = [&](Byte value) {
        return std::all_of(bytes.begin(), bytes.end(), [value](Byte b) { return b == value; });
    };
    // An all-0x00 or all-0xFF record reads as no key.
    if (all(0x00) || all(0xFF))
        return std::string(kEmptyKeyCode);
    return KeyCodeText(bytes.data());
}

std::string KeyCodeText(const Byte* code)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    // Reads as many bytes as a key code holds, so code must point to at least that many.
    for (int i = 0; i < key::Code(0).length; ++i) {
        text.push_back(kHex[code[i] >> 4]);
        text.push_back(kHex[code[i] & 0xF]);
    }
    return text;
}

namespace {

void ClearTimeEntry(ConfigurationImage& image, int entry)
{
    WriteBits(image, clocks::PointHourByte(entry), 0);
    WriteBits(image, clocks::PointTimeMinutes(entry), 0);
}

} // namespace

bool EncodeTimeEntry(ConfigurationImage& image, int entry, std::string_view text)
{
    const char h1 = CharAt(text, 0), h2 = CharAt(text, 1), m1 = CharAt(text, 3), m2 = CharAt(text, 4);
    // The entry is cleared only when all four digit positions are blank; otherwise blanks count as
    // 0.
    if (!IsDigit(h1) && !IsDigit(h2) && !IsDigit(m1) && !IsDigit(m2)) {
        ClearTimeEntry(image, entry);
        return false;
    }
    // Clamped: "2-:7-" stores hours 20 and minutes 70 → 59.
    const unsigned hours = std::min(10 * DigitValue(h1) + DigitValue(h2), 23u);
    const unsigned minutes = std::min(10 * DigitValue(m1) + DigitValue(m2), 59u);
    WriteBits(image, clocks::PointTimeHours(entry), hours);
    WriteBits(image, clocks::PointTimeMinutes(entry), minutes);
    return true;
}

std::pair<std::string, bool> DecodeTimeEntry(ConfigurationImage& image, int entry)
{
    const unsigned hours = ReadBits(image, clocks::PointTimeHours(entry));
    const unsigned minutes = ReadBits(image, clocks::PointTimeMinutes(entry));
    // The stored bit fields can hold values above 23 and 59, and such an entry is cleared here.
    if (hours > 23 || minutes > 59) {
        ClearTimeEntry(image, entry);
        return {"--:--", false};
    }
    // Zero-padded: hours 7 and minutes 5 give "07:05".
    std::string text = "00:00";
    text[0] = static_cast<char>('0' + hours / 10);
    text[1] = static_cast<char>('0' + hours % 10);
    text[3] = static_cast<char>('0' + minutes / 10);
    text[4] = static_cast<char>('0' + minutes % 10);
    return {text, true};
}

} // namespace tarnex
