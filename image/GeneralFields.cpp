/*
 * Reads and writes the general panel's balance-control fields and checks SMS-code characters one
 * byte at a time. The balance request is stored as three bare ASCII digits and shown wrapped in
 * "*" and "#". The key word is zero-terminated text with an extra terminator byte after its field.
 * The threshold arrives as text and is parsed into a value clamped to 16 bits.
 */
#include "image/GeneralFields.h"

#include "image/Windows1251.h"

#include <algorithm>

namespace tarnex::general {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool IsSmsCodeCharacter(unsigned char byte)
{
    // In the ASCII half only digits and Latin letters pass; punctuation, spaces and control bytes
    // are refused.
    if (byte < 0x80)
        return IsDigit(static_cast<char>(byte)) || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    // The high half's letters: the Cyrillic block, and the micro sign.
    const char32_t c = Windows1251CodePoint(byte);
    return (c >= 0x0400 && c <= 0x04FF) || c == 0x00B5;
}

std::string ReadBalanceRequest(const ConfigurationImage& image)
{
    const auto code = Bytes(image, kBalanceRequestCode);
    // The stored bytes are used as they stand; bytes '1','0','0' give "*100#".
    return '*' + std::string(code.begin(), code.end()) + '#';
}

void WriteBalanceRequest(ConfigurationImage& image, std::string_view shown)
{
    std::string_view code = kDefaultBalanceRequestCode;
    // Only the positions are checked: "*123#" and "x123y" both give "123", and characters past the
    // fifth are ignored. A shorter text or a non-digit gives "100".
    if (shown.size() >= 5 && IsDigit(shown[1]) && IsDigit(shown[2]) && IsDigit(shown[3]))
        code = shown.substr(1, 3);
    std::copy(code.begin(), code.end(), Bytes(image, kBalanceRequestCode).begin());
}

std::string ReadBalanceKeyWord(const ConfigurationImage& image)
{
    const auto field = Bytes(image, kBalanceKeyWord);
    return std::string(field.begin(), std::find(field.begin(), field.end(), Byte{0}));
}

void WriteBalanceKeyWord(ConfigurationImage& image, std::string_view word)
{
    auto field = Bytes(image, kBalanceKeyWord);
    // Zero-filling first leaves no remnant of a longer old word; a word over 8 bytes is cut, and
    // byte 151 is zeroed so even an 8-byte word ends in a zero.
    std::fill(field.begin(), field.end(), Byte{0});
    std::copy_n(word.begin(), std::min(word.size(), field.size()), field.begin());
    WriteBits(image, kBalanceKeyWordEnd, 0);
}

unsigned BalanceThresholdOfText(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // An empty text or a lone sign.
    if (i == text.size())
        return 0;
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return 0;
        // Capping at 65536 on every digit keeps the accumulator from overflowing on long inputs
        // while still marking it as over the limit; "70000" stops at 65536 and returns 65535.
        value = std::min<unsigned long long>(value * 10 + static_cast<unsigned>(text[i] - '0'), kBalanceThresholdMax + 1ULL);
    }
    if (negative)
        return 0;
    return static_cast<unsigned>(std::min<unsigned long long>(value, kBalanceThresholdMax));
}

} // namespace tarnex::general
