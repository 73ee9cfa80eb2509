#include "link/ControllerText.h"

#include "image/Windows1251.h"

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
    return TerminalSafeText(Windows1251ToUtf8(bytes));
}

} // namespace tarnex
