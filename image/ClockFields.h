#pragma once
// Test and information messages: four daily time points (TimeEntry j at FlashSaveArea
// 2 + 2j) and the content of the information message (MainEeprom 157-158), each named
// after its catalogue name ("clock.point.2.days" is PointDays(1)). Also the layout of the
// clock texts that the clock panel and the live monitor exchange.
#include "image/Records.h"

#include <string>
#include <string_view>

namespace tarnex::clocks {

constexpr int kTimePointCount = TimeEntry::kCount;

// Minute byte: bits 0-5 the minutes of the point's time, bit 6 send the test message,
// bit 7 send the information message at this point.
constexpr BitField PointTimeMinutes(int j) { return {AreaId::FlashSave, TimeEntry::Offset(j), 0, 6}; }
constexpr BitField PointTestMessage(int j) { return {AreaId::FlashSave, TimeEntry::Offset(j), 6, 1}; }
constexpr BitField PointInfoMessage(int j) { return {AreaId::FlashSave, TimeEntry::Offset(j), 7, 1}; }
// Hour byte: bits 0-4 the hours of the point's time, bits 5-7 the days of the month on
// which the point fires (0 never, 1 every day, n = 2-7 every n-th day). A time that is
// cleared clears the whole byte.
constexpr BitField PointTimeHours(int j) { return {AreaId::FlashSave, TimeEntry::Offset(j) + 1, 0, 5}; }
constexpr BitField PointDays(int j) { return {AreaId::FlashSave, TimeEntry::Offset(j) + 1, 5, 3}; }
constexpr BitField PointHourByte(int j) { return {AreaId::FlashSave, TimeEntry::Offset(j) + 1, 0, 8}; }

// Information message content: inputs 1-8 in byte 157 bits 0-7; relay 1, relay 2 and
// outputs 1-5 in byte 158 bits 0-6 (bit 7 belongs to no setting and is kept).
constexpr int kInfoInputCount = 8;
constexpr int kInfoOutputCount = 7;
constexpr BitField InfoInput(int n) { return {AreaId::Main, 157, n, 1}; }
constexpr BitField InfoOutput(int m) { return {AreaId::Main, 158, m, 1}; }

// Clock texts "DD.MM.YY HH:MM:SS", 17 characters: where each two-digit field starts.
struct ClockTextLayout {
    static constexpr int kLength = 17;
    static constexpr int kDay = 0;
    static constexpr int kMonth = 3;
    static constexpr int kYear = 6;
    static constexpr int kHour = 9;
    static constexpr int kMinute = 12;
    static constexpr int kSecond = 15;
};

struct ClockValues {
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
};

// One two-character field: leading blanks skipped, then decimal digits up to the first
// other character; nothing read (or a text too short) gives 0.
constexpr int ClockTextField(std::string_view text, int position)
{
    std::string_view field = position < static_cast<int>(text.size()) ? text.substr(static_cast<std::size_t>(position), 2)
                                                                     : std::string_view{};
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    int value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + (field[i] - '0');
    return value;
}

// Day, month, year, hour and minute of a clock text; seconds are never used.
constexpr ClockValues ParseClockText(std::string_view text)
{
    using L = ClockTextLayout;
    return {ClockTextField(text, L::kDay), ClockTextField(text, L::kMonth), ClockTextField(text, L::kYear),
            ClockTextField(text, L::kHour), ClockTextField(text, L::kMinute)};
}

// "DD.MM.YY HH:MM:SS", two digits each; a value above 99 (which no clock holds) keeps
// its last two, so the layout holds.
inline std::string FormatClockText(const ClockValues& v, int second)
{
    std::string text;
    const auto two = [&text](int value, char after) {
        const auto n = static_cast<unsigned>(value);
        text += static_cast<char>('0' + (n / 10) % 10);
        text += static_cast<char>('0' + n % 10);
        if (after != '\0')
            text += after;
    };
    two(v.day, '.');
    two(v.month, '.');
    two(v.year, ' ');
    two(v.hour, ':');
    two(v.minute, ':');
    two(second, '\0');
    return text;
}

} // namespace tarnex::clocks
