#include "image/InputReading.h"

#include <cstdio>

namespace tarnex::input {

double InputDisplayValue(InputScale scale, int multiplier, int raw)
{
    switch (scale) {
    case InputScale::Temperature:
        return (raw - 77) * 58.0 / 89.0;
    case InputScale::MidPoint:
        return multiplier * (raw - 128) / 128.0;
    case InputScale::Plain:
        break;
    }
    return multiplier * raw / 255.0;
}

std::string FormatInputValue(double value, int significantDigits, std::string_view decimalPoint)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", significantDigits, value);
    std::string printed(buffer);
    if (printed == "-0")
        printed = "0";
    std::string text;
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
        return cur >= hi ? AlarmZone::Normal : AlarmZone::Unchanged;
    case 5: // high with hysteresis: back to normal only at the lower barrier
        if (cur >= hi)
            return AlarmZone::Alarm;
        return cur <= lo ? AlarmZone::Normal : AlarmZone::Unchanged;
    default:
        return AlarmZone::Unchanged;
    }
}

} // namespace tarnex::input
