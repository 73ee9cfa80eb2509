#pragma once
// What the emulator's line, protocol and control files share.
#include <cstdint>
#include <ctime>

namespace tarnex::sim {

// Seconds since 1970 of a wall-clock time taken as UTC: the emulated clock keeps no zone.
inline std::int64_t WallSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<std::int64_t>(::timegm(&tm));
}

} // namespace tarnex::sim
