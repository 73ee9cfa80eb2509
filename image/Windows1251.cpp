/*
 * Converts text between Windows-1251 bytes and UTF-8, and makes UTF-8 printable on a terminal. A
 * 128-entry table gives the code points of bytes 0x80-0xFF; ASCII maps to itself. Decoding looks
 * each byte up and encodes it as UTF-8. Encoding parses the UTF-8 and maps each code point back
 * through a reverse table that is built on first use. TerminalSafeText parses UTF-8 the same way,
 * copies kept runs in one piece and escapes controls, backslashes and bytes that start no
 * well-formed character.
 */
#include "image/Windows1251.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace tarnex {

namespace {

// Unicode of the bytes 0x80-0xFF (0x98 -> U+0098, see the header).
constexpr std::array<char16_t, 128> kHighHalf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Writes one to three bytes. Nothing at or above U+10000 reaches it, because the table holds
// char16_t values and ASCII stays below 0x80. U+0410 gives 0xC0|0x10 = 0xD0, then 0x80|0x10 =
// 0x90.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The reverse table is indexed by code point, with 0x2200 slots. Every slot is '?' except the 128
// high-half characters. The static initialiser runs once, even under concurrent first calls.
// U+0410 sits at table position 64 and so gives 0x80 + 64 = 0xC0. A code point at or above 0x2200,
// or one the table lacks, gives '?'.
char ByteOf(char32_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    // Every character of the high half is below U+2200: one table, built once.
    static const auto bytes = [] {
        std::array<char, 0x2200> table;
        table.fill('?');
        for (std::size_t i = 0; i < kHighHalf.size(); ++i)
            table[kHighHalf[i]] = static_cast<char>(0x80 + i);
        return table;
    }();
    return c < bytes.size() ? bytes[c] : '?';
}

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte no sequence starts with.
int SequenceLength(unsigned char lead)
{
    // Four-byte leads are accepted here. Their code points are 0x10000 or more, so ByteOf turns
    // them into '?'.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// The character a well-formed UTF-8 sequence at `at` holds and its length, or a length
// of 0 when no well-formed sequence starts there.
std::pair<char32_t, int> CharacterAt(std::string_view utf8, std::size_t at)
{
    // The caller guarantees at < utf8.size().
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const int length = SequenceLength(lead);
    if (length == 0 || at + static_cast<std::size_t>(length) > utf8.size())
        return {0, 0};
    // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For D0 90: 0xD0 & 0x1F = 0x10, then (0x10 << 6) | 0x10 = 0x410.
    char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (next & 0x3Fu);
    }
    return {c, length};
}

// Covers C0, DEL and C1, which includes U+0098 decoded from byte 0x98.
bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::string TerminalSafeText(std::string_view utf8)
{
    std::string shown;
    shown.reserve(utf8.size());
    std::size_t plainFrom = 0;
    // plainFrom marks the start of the run not yet copied. Kept characters only advance i and are
    // appended in bulk when an escape or the end is reached.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            ++i; // plain ASCII, the most of what is shown
            continue;
        }
        const auto [c, length] = CharacterAt(utf8, i);
        if (length > 0 && !IsControl(c) && c != '\\') {
            i += static_cast<std::size_t>(length);
            continue;
        }
        // The pending run must be flushed before the escape so the output keeps the input's order.
        shown.append(utf8.substr(plainFrom, i - plainFrom));
        if (length > 0 && c == '\\') {
            shown += "\\\\";
        } else {
            // A control character by its code (below 0x100), a stray byte by its value.
            const unsigned code = length > 0 ? static_cast<unsigned>(c) : static_cast<unsigned char>(utf8[i]);
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
            shown += escaped;
        }
        // After a malformed byte, decoding restarts at the next byte. So E2 41 becomes "\xE2A".
        i += length > 0 ? static_cast<std::size_t>(length) : 1;
        plainFrom = i;
    }
    // Copies the run after the last escape, or the whole text when nothing was escaped.
    shown.append(utf8.substr(plainFrom));
    return shown;
}

char32_t Windows1251CodePoint(unsigned char byte)
{
    // Byte 0x98 maps to U+0098 through the table. Every other high byte maps to its Windows-1251
    // character.
    return byte < 0x80 ? char32_t{byte} : char32_t{kHighHalf[byte - 0x80u]};
}

std::string Windows1251ToUtf8(std::string_view bytes)
{
    std::string text;
    // Cyrillic takes two UTF-8 bytes per byte; a few punctuation marks take three, which may grow
    // the string past this.
    text.reserve(bytes.size() * 2);
    for (char c : bytes)
        AppendUtf8(text, Windows1251CodePoint(static_cast<unsigned char>(c)));
    return text;
}

std::string Utf8ToWindows1251(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = SequenceLength(lead);
        // A bad lead or a sequence cut off by the end gives one '?' per byte, and decoding resumes
        // at the next byte.
        if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
            bytes += '?';
            ++i;
            continue;
        }
        char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        bool wellFormed = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                wellFormed = false;
                break;
            }
            c = (c << 6) | (next & 0x3Fu);
        }
        // A bad continuation byte also gives a single '?' and a restart one byte on. The bytes
        // after the lead are then decoded on their own.
        if (!wellFormed) {
            bytes += '?';
            ++i;
            continue;
        }
        bytes += ByteOf(c);
        i += static_cast<std::size_t>(length);
    }
    return bytes;
}

} // namespace tarnex
