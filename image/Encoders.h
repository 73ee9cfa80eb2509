#pragma once
// Converters between the texts the panels show and the packed fields of the image.
// Texts here are Windows-1251 bytes in std::string; the window converts to and from
// Unicode at its boundary. Encoders take texts as the masked edits deliver them:
// fixed length, a space in every blank position.
#include "image/Records.h"

#include <string>
#include <string_view>
#include <utility>

namespace tarnex {

// Removes the spaces from the first n characters of text (a shorter text counts as
// padded with spaces to n) and returns how many characters of those n are left.
int CompactSpaces(std::string& text, int n);

// Packed decimal digits, two to a byte, 0xF = no digit, leading 0xA = "+" where allowed.
// The encoder never writes 0xA-0xE otherwise; stored ones (from a file or a controller)
// decode as "1", the first digit of their decimal value.
void EncodeBcdDigits(ConfigurationImage& image, BcdField field, std::string_view text);
std::string DecodeBcdDigits(const ConfigurationImage& image, BcdField field);

// 8-byte TextField: the characters, then one 0x00 if shorter than 8; later bytes kept.
void WriteTextField(ConfigurationImage& image, ByteRange field, std::string_view text);
std::string ReadTextField(const ConfigurationImage& image, ByteRange field);

// Padded text: blanks squeezed out, characters, one 0x00, then 0xFF to the end.
void WritePaddedTextField(ConfigurationImage& image, ByteRange field, std::string_view text);
std::string ReadPaddedTextField(const ConfigurationImage& image, ByteRange field);

// Touch-memory key code: 16 hex digits in bytes 0-7 of key record `key` (0-based).
void EncodeKeyCode(ConfigurationImage& image, int key, std::string_view text);
std::string DecodeKeyCode(const ConfigurationImage& image, int key); // kEmptyKeyCode when empty
// A touch key's code as the key table shows it: its 8 bytes as 16 upper-case
// hexadecimal digits, in the order the reader gives them; a row without a key shows
// kEmptyKeyCode.
std::string KeyCodeText(const Byte* code);
inline constexpr std::string_view kEmptyKeyCode = "                ";

// Test-message time `entry` (0-based) as "hh:mm" with "-" in blank positions.
// Encode: true when a time was stored, false when the entry was cleared.
bool EncodeTimeEntry(ConfigurationImage& image, int entry, std::string_view text);
// Decode: the text and true, or "--:--" and false. An out-of-range stored time is
// cleared in the image at that moment.
std::pair<std::string, bool> DecodeTimeEntry(ConfigurationImage& image, int entry);

} // namespace tarnex
