#pragma once
// What an input's raw 8-bit reading (0-255) stands for in the input's units, the text
// the input panel shows for it, and whether it lies in the alarm zone of the input's
// active-level rule.
#include <string>
#include <string_view>

namespace tarnex::input {

enum class InputScale {
    Temperature, // (raw - 77) * 58 / 89 degrees Celsius
    Plain,       // multiplier * raw / 255
    MidPoint,    // multiplier * (raw - 128) / 128
};
double InputDisplayValue(InputScale scale, int multiplier, int raw);

// General format rounded to `significantDigits`, trailing zeros and a trailing
// separator dropped, `decimalPoint` as the separator, no grouping.
std::string FormatInputValue(double value, int significantDigits, std::string_view decimalPoint);

// A value label's text (UTF-8): temperature with 3 significant digits and "° C",
// anything else with 4 digits and no unit.
std::string InputLabelText(bool temperature, bool midPoint, int multiplier, int raw, std::string_view decimalPoint);

// The alarm zone of an active-level rule (item 0-5 of the rule list, -1 for none
// selected) for the reading cur against the barriers lo <= hi. The two hysteresis
// rules keep the previous state between the barriers.
enum class AlarmZone { Normal, Alarm, Unchanged };
AlarmZone AlarmZoneOf(int rule, int cur, int lo, int hi);

} // namespace tarnex::input
