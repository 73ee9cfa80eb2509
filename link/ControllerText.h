#pragma once
// Text from the controller (version bytes, the IMEI reply) is Windows-1251: every place
// that shows it decodes it here, so the window, the monitor and the command line agree.
#include <string>
#include <string_view>

namespace tarnex {

// The characters the bytes are in Windows-1251, as UTF-8, one character per byte,
// control bytes included. 0x98, the one byte Windows-1251 leaves without a character,
// shows as U+FFFD.
std::string DecodeControllerText(std::string_view bytes);

// The same for a terminal: control bytes (0x00-0x1F, 0x7F and 0x98, which has no
// character) shown as \xNN and a backslash as \\, so bytes from the line can neither
// move the cursor, retitle or clear the operator's terminal nor pass for an escape.
std::string TerminalSafeControllerText(std::string_view bytes);

// The same escapes for text already decoded to UTF-8 (what a file such as the journal
// holds): control characters (U+0000-U+001F, U+007F, and U+0080-U+009F as \u00NN), a
// backslash as \\, and bytes that are no UTF-8 as \xNN. Both functions share one rule.
std::string TerminalSafeText(std::string_view utf8);

} // namespace tarnex
