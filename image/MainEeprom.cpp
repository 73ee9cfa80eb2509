// Defaults of MainEeprom: the general settings, 8 inputs, 7 outputs, 4 perimeters.
// Bits the defaults do not name keep their value (in a fresh image they are 1).
#include "image/AreaDefaults.h"
#include "image/Encoders.h"
#include "image/Records.h"

#include <cerrno>
#include <random>
#include <sys/random.h>

namespace tarnex {

namespace {

void SetBits(ConfigurationImage& image, int byte, int firstBit, int width, unsigned value)
{
    WriteBits(image, BitField{AreaId::Main, byte, firstBit, width}, value);
}

void SetByte(ConfigurationImage& image, int byte, Byte value)
{
    image.MainEeprom[static_cast<std::size_t>(byte)] = value;
}

void FillRandom(unsigned char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::getrandom(buffer + done, size - done, 0);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            // No getrandom(2) (very old kernel): the library's own non-deterministic source.
            std::random_device device;
            for (; done < size; ++done)
                buffer[done] = static_cast<unsigned char>(device() & 0xFFu);
        }
    }
}

} // namespace

std::string RandomCapitalLetters(std::size_t count)
{
    // 234 = 9 * 26: bytes at or above it are drawn again, so that every letter is
    // equally likely.
    constexpr unsigned kLimit = 26 * (256 / 26);
    std::string letters;
    letters.reserve(count);
    unsigned char pool[64];
    while (letters.size() < count) {
        FillRandom(pool, sizeof pool);
        for (unsigned char b : pool) {
            if (letters.size() == count)
                break;
            if (b < kLimit)
                letters.push_back(static_cast<char>('A' + b % 26));
        }
    }
    return letters;
}

void ApplyMainDefaults(ConfigurationImage& image)
{
    for (int input = 0; input < InputRecord::kCount; ++input) {
        const int at = InputRecord::Offset(input);
        for (int b = 0; b <= 3; ++b)
            SetByte(image, at + b, 0x00);
        SetBits(image, at + 4, 0, 6, 0);
        SetByte(image, at + 5, 0x00);
        SetBits(image, at + 6, 0, 6, 0);
        WriteBits(image, InputLowerThreshold(input), 0x55);
        WriteBits(image, InputUpperThreshold(input), 0xAA);
        SetBits(image, at + 9, 0, 3, 0);
        WriteWord(image, InputScaleMultiplier(input), input < 2 ? 15 : 5);
    }

    for (int output = 0; output < OutputRecord::kCount; ++output) {
        const int at = OutputRecord::Offset(output);
        SetByte(image, at, 0x00);
        SetBits(image, at + 1, 0, 4, 0);
    }

    // GSM/SMS flags: bits 0-2 on, bits 3-4 off.
    SetBits(image, 110, 0, 3, 0x7);
    SetBits(image, 110, 3, 2, 0);

    EncodeBcdDigits(image, kDtmfAccessCode, "5963");
    const std::string code = RandomCapitalLetters(static_cast<std::size_t>(kSmsAccessCode.length));
    auto smsCode = Bytes(image, kSmsAccessCode);
    for (std::size_t i = 0; i < smsCode.size(); ++i)
        smsCode[i] = static_cast<Byte>(code[i]);
    EncodeBcdDigits(image, kSimPin, "");
    EncodeBcdDigits(image, kSmsCentreNumber, "");

    // Power and indication: 134 = 3 | 1 << 3 | 4 << 4 | 1 << 7, 135 = 20 | 1 << 7.
    SetByte(image, 134, 0xCB);
    SetByte(image, 135, 0x94);
    SetBits(image, 142, 0, 2, 0);
    SetBits(image, 142, 2, 1, 1);

    // "Баланс:" in Windows-1251 and its terminating zero; byte 151 is left alone.
    static constexpr Byte kBalance[8] = {0xC1, 0xE0, 0xEB, 0xE0, 0xED, 0xF1, 0x3A, 0x00};
    auto keyword = Bytes(image, kBalanceKeyword);
    for (std::size_t i = 0; i < keyword.size(); ++i)
        keyword[i] = kBalance[i];
    auto request = Bytes(image, kBalanceRequestCode);
    request[0] = '1';
    request[1] = '0';
    request[2] = '0';
    WriteWord(image, kBalanceThreshold, 0);

    SetByte(image, 157, 0xFF);
    SetBits(image, 158, 0, 7, 0);

    for (int perimeter = 0; perimeter < PerimeterRecord::kCount; ++perimeter) {
        const int at = PerimeterRecord::Offset(perimeter);
        const char name[3] = {'P', static_cast<char>('1' + perimeter), '\0'};
        WriteTextField(image, PerimeterNameField(perimeter), std::string_view(name, 2));
        SetByte(image, at + 8, 0x40);
        SetByte(image, at + 9, 0x00);
        SetBits(image, at + 10, 0, 6, 0);
        SetByte(image, at + 11, 0x00);
        SetBits(image, at + 12, 0, 6, 0);
        SetByte(image, at + 13, 0x00);
        SetByte(image, at + 14, 0x00);
    }
}

} // namespace tarnex
