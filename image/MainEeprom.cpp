// Defaults of MainEeprom: the general settings, 8 inputs, 7 outputs, 4 perimeters.
// Bits the defaults do not name keep their value (in a fresh image they are 1).
#include "image/AreaDefaults.h"
#include "image/ClockFields.h"
#include "image/Encoders.h"
#include "image/GeneralFields.h"
#include "image/InputFields.h"
#include "image/OutputFields.h"
#include "image/PerimeterFields.h"
#include "image/PowerFields.h"
#include "image/Windows1251.h"

#include <cerrno>
#include <random>
#include <string>
#include <sys/random.h>

namespace tarnex {

namespace {

// Fills the buffer from getrandom, which with flags 0 blocks until the kernel pool is ready and
// may return fewer bytes than asked.
void FillRandom(unsigned char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::getrandom(buffer + done, size - done, 0);
        // A short read adds what it got and loops for the rest; a zero return loops again.
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            // No getrandom(2) (very old kernel): the library's own non-deterministic source.
            std::random_device device;
            // This fills every remaining byte, so the outer loop ends after the fallback.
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
    // Draws 64 bytes at a time until enough letters pass; a count of 0 returns an empty string
    // without drawing.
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

// Writes each named field through its accessor, so bits sharing a byte with it are kept. Inputs,
// outputs and perimeters are filled per record; the general, power and info fields are written
// once.
void ApplyMainDefaults(ConfigurationImage& image)
{
    for (int n = 0; n < InputRecord::kCount; ++n) {
        using namespace input;
        WriteBits(image, AverageTime(n), 0);
        WriteBits(image, ActiveLevel(n), 0);
        WriteFlag(image, AlwaysGuarded(n), false);
        WriteBits(image, RecoveryTime(n), 0);
        WriteBits(image, Type(n), kTypeOff);
        WriteAlarmDelaySeconds(image, n, 0);
        WriteFlag(image, AllOutputsOnAlarm(n), false);
        WriteFlag(image, VoiceCall(n), false);
        for (int out = 0; out < kOutputCount; ++out) {
            WriteBits(image, Active(n, out), static_cast<unsigned>(OutputReaction::None));
            WriteBits(image, Passive(n, out), static_cast<unsigned>(OutputReaction::None));
        }
        // These defaults keep the lower barrier below the upper one, as BarriersInOrder requires.
        WriteBits(image, LowerBarrier(n), 0x55);
        WriteBits(image, UpperBarrier(n), 0xAA);
        WriteBits(image, AlarmLimit(n), 0);
        WriteFlag(image, MidPoint(n), false);
        // Not analogue by default, so each input gets the multiplier every fill restores: 15 for
        // inputs 1-2, 5 for the rest.
        WriteWord(image, Multiplier(n), static_cast<unsigned>(DefaultMultiplier(n)));
    }

    for (int k = 0; k < OutputRecord::kCount; ++k) {
        using namespace output;
        WriteBits(image, PulseLength(k), kLevelSwitching);
        WriteFlag(image, Enabled(k), false);
        WriteFlag(image, SmsControl(k), false);
        WriteFlag(image, DtmfControl(k), false);
        WriteFlag(image, Inverted(k), false);
    }

    {
        using namespace general;
        WriteFlag(image, kAlwaysAcknowledge, true);
        WriteFlag(image, kSmsControlOnlyListed, true);
        WriteFlag(image, kDtmfControlOnlyListed, true);
        WriteBits(image, kDialPriority, 0);
        EncodeBcdDigits(image, kDtmfCode, "5963");
        // A fresh SMS code of random capital letters on each call, so two default images differ in
        // these bytes.
        WritePaddedTextField(image, kSmsCode, RandomCapitalLetters(static_cast<std::size_t>(kSmsCode.length)));
        EncodeBcdDigits(image, kSimPin, "");
        EncodeBcdDigits(image, kSmsCentre, "");
        // The key word's own zero follows "Баланс:"; byte 151 is left alone.
        WriteTextField(image, kBalanceKeyWord, Utf8ToWindows1251("Баланс:"));
        // Goes through the display-text parser: "*100#" passes its digit check and stores
        // '1','0','0'.
        WriteBalanceRequest(image, "*100#");
        WriteWord(image, kBalanceThreshold, 0);
    }

    {
        using namespace power;
        WriteBits(image, kExternalAveragingTime, 3); // 16 seconds
        WriteFlag(image, kExternalFaultMessage, true);
        WriteBits(image, kExternalMessageInterval, 4); // 32 minutes
        WriteFlag(image, kExternalRecoveryMessage, true);
        WriteBits(image, kBatteryDischargeLevel, 20);
        WriteFlag(image, kBatteryDischargeMessage, true);
        WriteFlag(image, kIndicationIn8SignalLevel, false);
        WriteFlag(image, kIndicationAllOff, false);
        WriteFlag(image, kIndicationActivityFlashes, true);
    }

    for (int n = 0; n < clocks::kInfoInputCount; ++n)
        WriteFlag(image, clocks::InfoInput(n), true);
    for (int m = 0; m < clocks::kInfoOutputCount; ++m)
        WriteFlag(image, clocks::InfoOutput(m), false);

    for (int p = 0; p < PerimeterRecord::kCount; ++p) {
        using namespace perimeter;
        // Index 0 is named "P1", index 1 "P2", and so on.
        WriteTextField(image, Name(p), "P" + std::to_string(p + 1));
        WriteBits(image, EntryDelay(p), 0);
        WriteFlag(image, MessageNames(p), true); // the user name
        WriteFlag(image, ModeOnOutput(p), false);
        for (int out = 0; out < kOutputCount; ++out) {
            WriteBits(image, Arm(p, out), static_cast<unsigned>(OutputReaction::None));
            WriteBits(image, Disarm(p, out), static_cast<unsigned>(OutputReaction::None));
        }
        for (int n = 0; n < kLinkedInputCount; ++n)
            WriteLinkedInput(image, p, n, InputLink::NotLinked);
    }
}

} // namespace tarnex
