#include "link/ControllerText.h"

#include "image/Windows1251.h"

#include <cstdio>

namespace tarnex {

std::string DecodeControllerText(std::string_view bytes)
{
    return Windows1251ToUtf8(bytes);
}

std::string TerminalSafeControllerText(std::string_view bytes)
{
    std::string shown;
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x20 && byte != 0x7F && byte != 0x98)
            continue;
        shown += DecodeControllerText(bytes.substr(plainFrom, i - plainFrom));
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
        plainFrom = i + 1;
    }
    return shown + DecodeControllerText(bytes.substr(plainFrom));
}

} // namespace tarnex
