#pragma once
// The fields of one input (index 0-7; input 1 is 0): its 12-byte record in MainEeprom
// and its three 8-byte texts in ExtEeprom, each named after its catalogue name
// ("input.3.alarm_limit" is AlarmLimit(2)).
#include "image/Records.h"

namespace tarnex::input {

constexpr int Base(int input) { return InputRecord::Offset(input); }

// Byte 0: averaging time (item 0-15), active-level rule (item 0-5), guarded 24 hours.
constexpr BitField AverageTime(int input) { return {AreaId::Main, Base(input), 0, 4}; }
constexpr BitField ActiveLevel(int input) { return {AreaId::Main, Base(input), 4, 3}; }
constexpr BitField AlwaysGuarded(int input) { return {AreaId::Main, Base(input), 7, 1}; }

// Byte 1: minutes before the input is polled again after it triggered (0-63); type.
constexpr BitField RecoveryTime(int input) { return {AreaId::Main, Base(input) + 1, 0, 6}; }
constexpr BitField Type(int input) { return {AreaId::Main, Base(input) + 1, 6, 2}; }

// Byte 2: alarm delay in units of 2 seconds (0-63), all outputs driven by the alarm,
// voice connection to the list entry with the input's own number.
constexpr BitField AlarmDelay(int input) { return {AreaId::Main, Base(input) + 2, 0, 6}; }
constexpr BitField AllOutputsOnAlarm(int input) { return {AreaId::Main, Base(input) + 2, 6, 1}; }
constexpr BitField VoiceCall(int input) { return {AreaId::Main, Base(input) + 2, 7, 1}; }

// Bytes 3-4 (becoming active) and 5-6 (becoming passive): the output reactions.
constexpr int kOutputCount = kReactionOutputCount;
constexpr BitField Active(int input, int output) { return OutputReactionField(Base(input) + 3, output); }
constexpr BitField Passive(int input, int output) { return OutputReactionField(Base(input) + 5, output); }

// Bytes 7 and 8: the alarm window on the raw 8-bit reading. The lower barrier never
// stands above the upper one: the panel pushes the other barrier along, the command
// line refuses such a pair.
constexpr BitField LowerBarrier(int input) { return {AreaId::Main, Base(input) + 7, 0, 8}; }
constexpr BitField UpperBarrier(int input) { return {AreaId::Main, Base(input) + 8, 0, 8}; }
constexpr bool BarriersInOrder(int lower, int upper) { return lower <= upper; }

// Byte 9: limit on alarm messages per armed session (item 0-3), reading with a mid point.
constexpr BitField AlarmLimit(int input) { return {AreaId::Main, Base(input) + 9, 0, 2}; }
constexpr BitField MidPoint(int input) { return {AreaId::Main, Base(input) + 9, 2, 1}; }

// Bytes 10-11: the value a full-scale reading stands for (analogue inputs, 1-1000).
constexpr WordField Multiplier(int input) { return {AreaId::Main, Base(input) + 10}; }

// ExtEeprom texts used in the SMS messages.
constexpr ByteRange Name(int input) { return {AreaId::Ext, InputTextRecord::Offset(input), 8}; }
constexpr ByteRange ActiveText(int input) { return {AreaId::Ext, InputTextRecord::Offset(input) + 8, 8}; }
constexpr ByteRange PassiveText(int input) { return {AreaId::Ext, InputTextRecord::Offset(input) + 16, 8}; }

// Input types (items of the type list).
constexpr unsigned kTypeOff = 0;
constexpr unsigned kTypeDigital = 1;
constexpr unsigned kTypeAnalogue = 2;
constexpr unsigned kTypeTemperature = 3; // inputs 3-8 only

constexpr bool HasTemperatureType(int input) { return input >= 2; }

// The multiplier every fill puts back for an input that is not analogue.
constexpr int DefaultMultiplier(int input) { return input < 2 ? 15 : 5; }

constexpr int kMultiplierMin = 1;
constexpr int kMultiplierMax = 1000;
constexpr int kAlarmDelayMax = 126; // seconds: 63 units of 2 seconds
constexpr int kRecoveryTimeMax = 63; // minutes

// The alarm delay in seconds (0-126). It is kept in units of 2 seconds: an odd number
// of seconds is stored rounded down, a number out of range as the nearest limit.
inline int ReadAlarmDelaySeconds(const ConfigurationImage& image, int input)
{
    return 2 * static_cast<int>(ReadBits(image, AlarmDelay(input)));
}
inline void WriteAlarmDelaySeconds(ConfigurationImage& image, int input, int seconds)
{
    const int units = seconds < 0 ? 0 : (seconds > kAlarmDelayMax ? kAlarmDelayMax : seconds) / 2;
    WriteBits(image, AlarmDelay(input), static_cast<unsigned>(units));
}

} // namespace tarnex::input
