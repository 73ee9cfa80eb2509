// Controller text as the window and the terminal show it: one Windows-1251 character per
// byte, and nothing from the line that can drive a terminal.
#include "link/ControllerText.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnex {
namespace {

struct TextCase {
    std::string bytes;
    std::string window;
    std::string terminal;
};

TEST(ControllerTextTest, EachByteIsItsWindows1251CharacterAndTheTerminalSeesNoControls)
{
    const TextCase cases[] = {
        {"QK.05.06", "QK.05.06", "QK.05.06"},
        {"<b>Q</b>", "<b>Q</b>", "<b>Q</b>"},
        {"QK.05.0\xC1", "QK.05.0Б", "QK.05.0Б"},
        {"\xB9\xAB\xBB\xC0\xFF\xA8\xB8\x96", "№«»АяЁё–", "№«»АяЁё–"},
        {"IMEI 35209900176148?", "IMEI 35209900176148?", "IMEI 35209900176148?"},
        {"\x98", "\uFFFD", "\\x98"},
        {std::string("A\0B", 3), std::string("A\0B", 3), "A\\x00B"},
        {"\x1B]0;owned\x07", "\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},
        {"\r\n\x7F", "\r\n\x7F", "\\x0D\\x0A\\x7F"},
        {"a\\x1B", "a\\x1B", "a\\\\x1B"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeControllerText(c.bytes), c.window) << c.window;
        EXPECT_EQ(TerminalSafeControllerText(c.bytes), c.terminal) << c.terminal;
    }
}

// Text already decoded (a journal's columns, a file name): control characters of both
// ranges, a backslash and bytes that are no UTF-8 become escapes; the rest stays.
TEST(ControllerTextTest, TerminalSafeTextEscapesControlsOfDecodedText)
{
    const struct {
        std::string text;
        std::string terminal;
    } cases[] = {
        {"Программирование: 26 байт", "Программирование: 26 байт"},
        {"\x1B" "c", "\\x1Bc"},
        {"a\tb\r\n", "a\\x09b\\x0D\\x0A"},
        {"\xC2\x9B" "2J", "\\x9B2J"},       // U+009B, the one-character CSI, by its code
        {"\xC2\xA0\xEF\xBF\xBD", "\xC2\xA0\xEF\xBF\xBD"}, // no-break space, U+FFFD: printable
        {"\xFF\xD0", "\\xFF\\xD0"},        // no UTF-8: each byte escaped
        {"C:\\x", "C:\\\\x"},
        {"\x7F", "\\x7F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalSafeText(c.text), c.terminal) << c.terminal;
}

TEST(ControllerTextTest, TwentyBytesAreTwentyCharacters)
{
    std::string bytes;
    for (int b = 0x85; b <= 0x98; ++b) // the upper half's symbols, up to the unassigned 0x98
        bytes += static_cast<char>(b);
    const std::string text = DecodeControllerText(bytes);
    int characters = 0;
    for (char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_EQ(characters, 20);
    EXPECT_EQ(text.find('?'), std::string::npos);
}

} // namespace
} // namespace tarnex
