#include "image/Windows1251.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

TEST(Windows1251, EveryByteSurvivesTheRoundTripThroughUtf8)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWindows1251(Windows1251ToUtf8(all)), all);
}

TEST(Windows1251, LettersAndSignsMapBothWays)
{
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"\xC1", "Б"}, {"\xFF", "я"}, {"\xA8\xB8", "Ёё"}, {"\xB9", "№"}, {"\xAB\xBB", "«»"},
        {"P1 \xCE\xF5\xF0\xE0\xED\xE0", "P1 Охрана"}, {"\x98", "\xC2\x98"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windows1251ToUtf8(c.bytes), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToWindows1251(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(Windows1251, CharactersWithoutAByteAndBrokenUtf8BecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToWindows1251("a\xE2\x82\xBF"), "a?");          // ₿
    EXPECT_EQ(Utf8ToWindows1251("\xF0\x9F\x98\x80x"), "?x");      // emoji
    EXPECT_EQ(Utf8ToWindows1251("\xC3"), "?");                     // cut sequence
    EXPECT_EQ(Utf8ToWindows1251("\x80z"), "?z");                   // stray continuation
    EXPECT_EQ(Utf8ToWindows1251("\xD0z"), "?z");                   // lead without its byte
}

// What a terminal is given of a text from a file or a document: its characters, its
// controls and stray bytes as \xNN, a backslash doubled.
TEST(Windows1251, TerminalSafeTextEscapesControlsStrayBytesAndBackslashes)
{
    const struct {
        std::string utf8;
        std::string shown;
    } cases[] = {
        {"Охрана № 1 ₿", "Охрана № 1 ₿"},
        {"\x1B" "c\x1B]0;X\x07", "\\x1Bc\\x1B]0;X\\x07"},
        {"A\xC2\x98" "B\x7F\t", "A\\x98B\\x7F\\x09"},
        {"\xC2\x9B" "2J", "\\x9B2J"},         // CSI as a C1 control
        {"\x9B" "2J\xD0", "\\x9B2J\\xD0"},   // stray bytes
        {"a\\x1B", "a\\\\x1B"},             // a backslash cannot fake an escape
        {std::string("\0", 1), "\\x00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalSafeText(c.utf8), c.shown) << c.shown;
}

} // namespace
} // namespace tarnex
