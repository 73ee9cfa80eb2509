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

std::string TerminalSafeControllerText(std::string_view bytes)
{
    std::string shown;
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x20 && byte != 0x7F && byte != kUnassigned && byte != '\\')
            continue;
        shown += DecodeControllerText(bytes.substr(plainFrom, i - plainFrom));
        if (byte == '\\') {
            shown += "\\\\";
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
        plainFrom = i + 1;
    }
    return shown + DecodeControllerText(bytes.substr(plainFrom));
}

} // namespace tarnex
