#pragma once
// The controller and the image speak Windows-1251; the window, the terminal and JSON
// speak Unicode (UTF-8 in std::string). Every conversion between the two goes through
// here, so the window, the command-line tool and the catalogue agree on every byte; so
// does the one way text is made safe for a terminal.
#include <string>
#include <string_view>

namespace tarnex {

// Each byte as its Windows-1251 character. 0x98 has no character; it becomes the C1
// control U+0098 so that a text holding it survives being shown and stored back.
std::string Windows1251ToUtf8(std::string_view bytes);

// Each character as its Windows-1251 byte; characters Windows-1251 has no byte for
// (and malformed UTF-8 sequences) become '?'.
std::string Utf8ToWindows1251(std::string_view utf8);

// The Unicode code point of one Windows-1251 byte.
char32_t Windows1251CodePoint(unsigned char byte);

// A UTF-8 text as it may reach a terminal: control characters (C0, DEL and the C1
// controls, among them U+0098 of byte 0x98) as \xNN, a backslash as \\, and a byte that
// starts no well-formed character as \xNN. So text from a file, a document or the line
// can neither move the cursor, retitle or clear the operator's terminal nor pass for an
// escape. Every other character stays as it is.
std::string TerminalSafeText(std::string_view utf8);

} // namespace tarnex
