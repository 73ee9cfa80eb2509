/*
 * Finds the program's data folder from XDG_DATA_HOME or the home folder, makes chains of folders
 * below it that only this user may enter, decides file rights by whether a file's folder resolves
 * inside that folder, and writes and reads time stamps. MakePrivateFolders first creates any
 * missing parents of the top and never changes them. It then checks the top while following a
 * link, then each folder below it while refusing links, stopping at the first refusal. Every stamp
 * goes through Stamp. LocalTextOfUtcStamp reads back only the exact form that UtcFileTimeStamp
 * writes.
 */
#include "link/UserData.h"

#include "image/OperatorText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {

namespace {

namespace fs = std::filesystem;

// HOME when it is set and not empty, else the home folder of the real user's password entry, else
// the system temp folder, so some path always results.
std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

// tm_year counts from 1900 and tm_mon from 0, hence the adjustments. With '_' and '-' as
// separators the result has the form yyyy-mm-dd_hh-mm-ss, 19 characters.
std::string Stamp(const std::tm& t, char dateTimeSeparator, char timeSeparator)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d%c%02d%c%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  dateTimeSeparator, t.tm_hour, timeSeparator, t.tm_min, timeSeparator, t.tm_sec);
    return text;
}

std::tm Local(std::chrono::system_clock::time_point when)
{
    // localtime_r is the reentrant form; it also fills tm_gmtoff, which TextTimeStamp reads.
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&t, &local);
    return local;
}

// Shared by every failed stat or mkdir: the folder plus the errno value read right after the
// failing call.
Refusal CannotMake(const fs::path& folder, int error)
{
    return Refusal({TARNEX_TEXT("UserData", "папку %1 нельзя создать: %2"), "the folder %1 cannot be made: %2"},
                   {folder.string(), FileRefusal(FileTroubleOf(error))});
}

// One folder made or checked; `followLink` for the top, which may be a link the user set.
Refusal MakeOnePrivate(const fs::path& folder, bool followLink)
{
    struct stat st {};
    // stat follows a symbolic link, so a top that links to a folder passes; lstat reports the link
    // itself, so S_ISDIR below then refuses a link under the top.
    const auto look = [&] { return followLink ? ::stat(folder.c_str(), &st) : ::lstat(folder.c_str(), &st); };
    if (look() != 0) {
        // Any error other than a missing entry (no search right, for one) is refused without
        // trying to create the folder.
        if (errno != ENOENT)
            return CannotMake(folder, errno);
        // EEXIST is tolerated when something appeared between the look and mkdir; the second look
        // then checks whatever is there.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return CannotMake(folder, errno);
        // Looks again so that st describes the folder just made, for the type, owner and mode
        // checks below.
        if (look() != 0)
            return CannotMake(folder, errno);
    }
    if (!S_ISDIR(st.st_mode))
        return Refusal({TARNEX_TEXT("UserData",
                                    "%1 не папка: переименуйте или уберите этот файл, и программа создаст папку"),
                        "%1 is not a folder: rename or remove that file and the program makes the folder"},
                       {folder.string()});
    // Compared with the effective user id, whose rights mkdir and chmod act with.
    if (st.st_uid != ::geteuid())
        return Refusal({TARNEX_TEXT("UserData",
                                    "папка %1 принадлежит другому пользователю, а в ней хранятся PIN-коды и коды "
                                    "доступа: удалите её или сделайте своей (chown)"),
                        "the folder %1 belongs to another user, and it would hold PINs and access codes: remove it or "
                        "make it yours (chown)"},
                       {folder.string()});
    // Only the owner may enter, read or add to it (also when the umask left it narrower).
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        return Refusal({TARNEX_TEXT("UserData", "права папки %1 нельзя ограничить владельцем: %2"),
                        "the rights of the folder %1 cannot be limited to its owner: %2"},
                       {folder.string(), FileRefusal(FileTroubleOf(errno))});
    return {};
}

} // namespace

std::filesystem::path UserDataFolder()
{
    // The XDG rules ignore a relative value.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "tarnex";
    return HomeFolder() / ".local" / "share" / "tarnex";
}

Refusal MakePrivateFolders(const std::filesystem::path& top, const std::filesystem::path& folder)
{
    // Missing folders above the top are made as the XDG rules ask (0700), existing ones
    // are not ours to change.
    fs::path above;
    // For the top /h/u/.local/share/tarnex the parts are "/", "h", "u", ".local", "share"; `above`
    // grows one part at a time, and each existing one gives EEXIST and stays as it is.
    for (const auto& part : top.parent_path()) {
        above /= part;
        if (::mkdir(above.c_str(), 0700) != 0 && errno != EEXIST)
            return CannotMake(above, errno);
    }
    if (Refusal problem = MakeOnePrivate(top, true))
        return problem;
    const fs::path inside = folder.lexically_relative(top);
    // An empty result (different roots) or a leading ".." means `folder` is not below `top`; then
    // only `folder` itself is checked, with links followed.
    if (inside.empty() || *inside.begin() == "..")
        return folder == top ? Refusal() : MakeOnePrivate(folder, true);
    fs::path below = top;
    // For top /d/tarnex and folder /d/tarnex/b/123, `inside` is "b/123": /d/tarnex/b is made or
    // checked, then /d/tarnex/b/123, each with lstat. A "." part, which is what a folder equal to
    // the top gives, adds nothing.
    for (const auto& part : inside) {
        if (part == ".")
            continue;
        below /= part;
        if (Refusal problem = MakeOnePrivate(below, false))
            return problem;
    }
    return {};
}

FileRights RightsFor(const std::filesystem::path& file)
{
    std::error_code ec;
    // Both sides are resolved with weakly_canonical, so a link or ".." in the existing part of a
    // path cannot hide that the file lies inside. Any error gives Usual.
    const fs::path data = fs::weakly_canonical(UserDataFolder(), ec);
    if (ec)
        return FileRights::Usual;
    const fs::path folder = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec);
    if (ec)
        return FileRights::Usual;
    const fs::path inside = folder.lexically_relative(data);
    // A file directly in the data folder gives "." and so OwnerOnly; a folder above or beside it
    // starts with ".." and gives Usual.
    return !inside.empty() && *inside.begin() != ".." ? FileRights::OwnerOnly : FileRights::Usual;
}

std::string FileTimeStamp(std::chrono::system_clock::time_point when)
{
    return Stamp(Local(when), '_', '-');
}

std::string TextTimeStamp(std::chrono::system_clock::time_point when)
{
    const std::tm local = Local(when);
    // tm_gmtoff is in seconds east of UTC.
    const int offset = static_cast<int>(local.tm_gmtoff / 60); // minutes east of UTC
    const int size = offset < 0 ? -offset : offset;
    char zone[24];
    // An offset of -330 minutes gives size 330 and " -05:30"; 180 gives " +03:00". The % 100 keeps
    // the hours to two digits.
    std::snprintf(zone, sizeof zone, " %c%02d:%02d", offset < 0 ? '-' : '+', size / 60 % 100, size % 60);
    return Stamp(local, ' ', ':') + zone;
}

std::string UtcFileTimeStamp(std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    return Stamp(utc, '_', '-') + "Z";
}

std::string LocalTextOfUtcStamp(const std::string& stamp)
{
    std::tm utc{};
    char zulu = 0;
    char end = 0;
    // Exactly 20 characters: 19 for the fields plus 'Z'. The trailing %c finds nothing to read, so
    // the count is 7 only when the string ends right after the 'Z'.
    if (stamp.size() != 20 || std::sscanf(stamp.c_str(), "%4d-%2d-%2d_%2d-%2d-%2d%c%c", &utc.tm_year, &utc.tm_mon,
                                          &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &zulu, &end) != 7 ||
        zulu != 'Z')
        return {};
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    // timegm reads the fields as UTC; localtime_r then gives the same moment in the local zone,
    // written without an offset.
    const std::time_t t = ::timegm(&utc);
    std::tm local{};
    ::localtime_r(&t, &local);
    return Stamp(local, ' ', ':');
}

} // namespace tarnex
