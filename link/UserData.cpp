#include "link/UserData.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <unistd.h>

namespace tarnex {

namespace {

std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

std::string Stamp(std::chrono::system_clock::time_point when, char dateTimeSeparator, char timeSeparator)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d%c%02d%c%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, dateTimeSeparator, local.tm_hour, timeSeparator, local.tm_min, timeSeparator,
                  local.tm_sec);
    return text;
}

} // namespace

std::filesystem::path UserDataFolder()
{
    // The XDG rules ignore a relative value.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "tarnex";
    return HomeFolder() / ".local" / "share" / "tarnex";
}

std::string FileTimeStamp(std::chrono::system_clock::time_point when)
{
    return Stamp(when, '_', '-');
}

std::string TextTimeStamp(std::chrono::system_clock::time_point when)
{
    return Stamp(when, ' ', ':');
}

} // namespace tarnex
