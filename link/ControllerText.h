#pragma once
// Text from the controller (version bytes, the IMEI reply) is Windows-1251: every place
// that shows it decodes it here, so the window, the monitor and the command line agree.
#include "image/Windows1251.h" // TerminalSafeText, for text already decoded

#include <string>
#include <string_view>

namespace tarnex {

// The characters the bytes are in Windows-1251, as UTF-8, one character per byte,
// control bytes included. 0x98, the one byte Windows-1251 leaves without a character,
// shows as U+FFFD.
std::string DecodeControllerText(std::string_view bytes);

// The same for a terminal (TerminalSafeText): control bytes (0x00-0x1F, 0x7F and 0x98,
// which has no character) shown as \xNN and a backslash as \\.
std::string TerminalSafeControllerText(std::string_view bytes);

} // namespace tarnex
