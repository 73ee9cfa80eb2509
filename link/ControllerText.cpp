#include "link/ControllerText.h"

#include "image/Windows1251.h"

#include <cstdio>

namespace tarnex {

namespace {

constexpr unsigned char kUnassigned = 0x98;
constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

} // namespace

std::string DecodeControllerText(std::string_view bytes)
{
    std::string text;
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) != kUnassigned)
            continue;
        text += Windows1251ToUtf8(bytes.substr(plainFrom, i - plainFrom));
        text += kReplacementCharacter;
        plainFrom = i + 1;
    }
    return text + Windows1251ToUtf8(bytes.substr(plainFrom));
}

namespace {

// The one rule of what a terminal must not get as it is: for a character below 0x80 (a
// byte of either text), its escape, or nothing when it may be shown.
std::string EscapeOf(unsigned char c)
{
    if (c == '\\')
        return "\\\\";
    if (c >= 0x20 && c != 0x7F)
        return {};
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    return escaped;
}

std::string ByteEscape(unsigned char byte)
{
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    return escaped;
}

// Bytes of a UTF-8 sequence that starts with `lead`; 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

std::string TerminalSafeControllerText(std::string_view bytes)
{
    std::string shown;
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Windows-1251 has no control characters above 0x7F; 0x98 has no character at all.
        const std::string escape = byte == kUnassigned ? ByteEscape(byte) : byte < 0x80 ? EscapeOf(byte) : "";
        if (escape.empty())
            continue;
        shown += DecodeControllerText(bytes.substr(plainFrom, i - plainFrom)) + escape;
        plainFrom = i + 1;
    }
    return shown + DecodeControllerText(bytes.substr(plainFrom));
}

std::string TerminalSafeText(std::string_view utf8)
{
    std::string shown;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            const std::string escape = EscapeOf(byte);
            shown += escape.empty() ? std::string(1, utf8[i]) : escape;
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(byte);
        bool whole = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            shown += ByteEscape(byte);
            ++i;
            continue;
        }
        const auto second = static_cast<unsigned char>(utf8[i + 1]);
        if (byte == 0xC2 && second <= 0x9F) { // U+0080-U+009F: the C1 controls
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(second));
            shown += escaped;
        } else {
            shown.append(utf8.substr(i, length));
        }
        i += length;
    }
    return shown;
}

} // namespace tarnex
