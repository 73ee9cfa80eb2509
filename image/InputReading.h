#pragma once
// What an input's raw 8-bit reading (0-255) stands for in the input's units, the text
// the input panel shows for it, and whether it lies in the alarm zone of the input's
// active-level rule.
#include "image/ConfigurationImage.h"

#include <string>
#include <string_view>
#include <vector>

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

// The raw readings (lowest and highest, inclusive) that are surely in the alarm zone of
// a rule: nothing for no rule; the band between the barriers of a hysteresis rule, which
// keeps the previous state, is not among them.
struct RawRange {
    int from = 0;
    int to = 0;
    bool operator==(const RawRange&) const = default;
};
std::vector<RawRange> AlarmRanges(int rule, int lo, int hi);

// How an input's readings are shown, as the input panel's value labels show them.
struct InputDisplay {
    bool temperature = false;
    bool midPoint = false;
    int multiplier = 1;
    int lower = 0; // the barriers, raw
    int upper = 255;
    int rule = -1; // active-level item 0-5, -1 for none
    bool analogue = false; // scaled by its own multiplier; the others by their input's default
    bool operator==(const InputDisplay&) const = default;

    double Value(int raw) const;
    // The label's text: significant digits and unit as InputLabelText.
    std::string Text(int raw, std::string_view decimalPoint) const;
    // "°C" for a temperature input; the other scales have no unit of their own.
    std::string Unit() const;
};

// What the input panel shows for input 0-7 when filled from `image`: an input that is
// not analogue has its default multiplier and no mid point; a stored multiplier beyond
// 1-1000 is shown at the nearer limit; barriers with lower above upper both at the lower.
InputDisplay InputDisplayOf(const ConfigurationImage& image, int input);

} // namespace tarnex::input
