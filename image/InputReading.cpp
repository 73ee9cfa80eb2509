/*
 * Converts raw input readings into display values and label texts, and classifies readings against
 * the barriers for each active-level rule. InputDisplayOf reads an input's type, mid point,
 * multiplier, barriers and rule from the image and normalises them. The InputDisplay methods then
 * route through InputDisplayValue and InputLabelText, so the panel and any other caller show the
 * same numbers.
 */
#include "image/InputReading.h"

#include "image/InputFields.h"

#include <algorithm>
#include <cstdio>

namespace tarnex::input {

double InputDisplayValue(InputScale scale, int multiplier, int raw)
{
    switch (scale) {
    case InputScale::Temperature:
        // Raw 77 gives 0 degrees, raw 166 gives 58.
        return (raw - 77) * 58.0 / 89.0;
    case InputScale::MidPoint:
        // Raw 128 gives 0, raw 0 gives minus the multiplier, raw 255 gives 127/128 of it.
        return multiplier * (raw - 128) / 128.0;
    case InputScale::Plain:
        break;
    }
    // Plain scale: raw 255 gives the multiplier itself.
    return multiplier * raw / 255.0;
}

std::string FormatInputValue(double value, int significantDigits, std::string_view decimalPoint)
{
    char buffer[64];
    // %g drops trailing zeros and a bare point: 12.3456 with 4 digits prints "12.35". A value with
    // more integer digits than significant digits prints in exponent form.
    std::snprintf(buffer, sizeof buffer, "%.*g", significantDigits, value);
    std::string printed(buffer);
    // A negative zero prints as "-0"; it is shown as plain "0".
    if (printed == "-0")
        printed = "0";
    std::string text;
    // Substituting per character lets the separator be several bytes, such as a UTF-8 one.
    for (char c : printed) {
        if (c == '.')
            text += decimalPoint;
        else
            text += c;
    }
    return text;
}

std::string InputLabelText(bool temperature, bool midPoint, int multiplier, int raw, std::string_view decimalPoint)
{
    if (temperature)
        return FormatInputValue(InputDisplayValue(InputScale::Temperature, multiplier, raw), 3, decimalPoint) +
               "\u00B0 C";
    const InputScale scale = midPoint ? InputScale::MidPoint : InputScale::Plain;
    return FormatInputValue(InputDisplayValue(scale, multiplier, raw), 4, decimalPoint);
}

AlarmZone AlarmZoneOf(int rule, int cur, int lo, int hi)
{
    const auto zone = [](bool alarm) { return alarm ? AlarmZone::Alarm : AlarmZone::Normal; };
    switch (rule) {
    case 0: // low or high
        // Barriers count as alarm: a reading equal to either one is in the alarm zone.
        return zone(cur <= lo || cur >= hi);
    case 1: // low
        return zone(cur <= lo);
    case 2: // free: between the barriers
        return zone(lo <= cur && cur <= hi);
    case 3: // high
        return zone(cur >= hi);
    case 4: // low with hysteresis: back to normal only at the upper barrier
        if (cur <= lo)
            return AlarmZone::Alarm;
        // Between the barriers the caller keeps the previous state.
        return cur >= hi ? AlarmZone::Normal : AlarmZone::Unchanged;
    case 5: // high with hysteresis: back to normal only at the lower barrier
        if (cur >= hi)
            return AlarmZone::Alarm;
        return cur <= lo ? AlarmZone::Normal : AlarmZone::Unchanged;
    default:
        // Stored rules 6-7 and -1 never decide a zone.
        return AlarmZone::Unchanged;
    }
}

std::vector<RawRange> AlarmRanges(int rule, int lo, int hi)
{
    constexpr int kTop = 255;
    switch (rule) {
    case 0:
        // Two ranges, each including its barrier, as AlarmZoneOf counts them.
        return {{0, lo}, {hi, kTop}};
    case 1:
    case 4:
        return {{0, lo}};
    case 2:
        return {{lo, hi}};
    case 3:
    case 5:
        return {{hi, kTop}};
    default:
        return {};
    }
}

double InputDisplay::Value(int raw) const
{
    if (temperature)
        return InputDisplayValue(InputScale::Temperature, multiplier, raw);
    return InputDisplayValue(midPoint ? InputScale::MidPoint : InputScale::Plain, multiplier, raw);
}

std::string InputDisplay::Text(int raw, std::string_view decimalPoint) const
{
    return InputLabelText(temperature, midPoint, multiplier, raw, decimalPoint);
}

std::string InputDisplay::Unit() const
{
    return temperature ? "\u00B0C" : "";
}

InputDisplay InputDisplayOf(const ConfigurationImage& image, int input)
{
    InputDisplay display;
    const unsigned type = ReadBits(image, Type(input));
    const bool analogue = type == kTypeAnalogue;
    // Type 3 on input 1 or 2 is not shown as temperature; it falls to the plain scale with the
    // default multiplier.
    display.temperature = type == kTypeTemperature && HasTemperatureType(input);
    display.analogue = analogue;
    display.midPoint = analogue && ReadBits(image, MidPoint(input)) != 0;
    display.multiplier = analogue ? std::clamp(static_cast<int>(ReadWord(image, Multiplier(input))), kMultiplierMin,
                                               kMultiplierMax)
                                  : DefaultMultiplier(input);
    display.lower = static_cast<int>(ReadBits(image, LowerBarrier(input)));
    // Lower 200 with upper 100 gives both barriers at 200.
    display.upper = std::max(static_cast<int>(ReadBits(image, UpperBarrier(input))), display.lower);
    const int rule = static_cast<int>(ReadBits(image, ActiveLevel(input)));
    // The 3-bit field can hold 6 or 7; both become -1.
    display.rule = rule <= 5 ? rule : -1;
    return display;
}

} // namespace tarnex::input
