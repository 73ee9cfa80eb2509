/*
 * Turns a ConfigurationImage into the flat bytes that a version stores, and back again. It maps
 * each VersionAction to its stored word and to its shown word through one table. It also writes
 * times as local time, with a colon in the offset. ImageBytes and ImageOfBytes walk the areas in
 * the same kFileOrder, so bytes written by one are read back by the other area for area.
 */
#include "register/RegisterTypes.h"

#include "image/OperatorText.h"
#include "register/Register.h"
#include "register/RegisterTexts.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace tarnex::reg {

namespace {

struct ActionRow {
    VersionAction action;
    std::string_view name;
    const OperatorText* shown;
};

// The stored words end up in the versions table. If one changes, older rows read back as Saved in
// History.
const std::array<ActionRow, 6> kActions{{
    {VersionAction::Saved, "saved", &kActionSaved},
    {VersionAction::Programmed, "programmed", &kActionProgrammed},
    {VersionAction::Read, "read", &kActionRead},
    {VersionAction::Imported, "imported", &kActionImported},
    {VersionAction::Restored, "restored", &kActionRestored},
    {VersionAction::Merged, "merged", &kActionMerged},
}};

} // namespace

std::string ImageBytes(const ConfigurationImage& image)
{
    std::string bytes;
    bytes.reserve(kVersionImageSize);
    for (AreaId area : kFileOrder) {
        const auto data = image.area(area);
        bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
    }
    return bytes;
}

std::optional<ConfigurationImage> ImageOfBytes(std::string_view bytes)
{
    // Any other length, short or long, is refused before a byte is copied, so the loop never reads
    // past the end of `bytes`.
    if (bytes.size() != kVersionImageSize)
        return std::nullopt;
    ConfigurationImage image;
    std::size_t at = 0;
    for (AreaId area : kFileOrder) {
        auto data = image.area(area);
        for (auto& b : data)
            b = static_cast<Byte>(bytes[at++]);
    }
    return image;
}

std::string_view ActionName(VersionAction action)
{
    for (const auto& row : kActions)
        if (row.action == action)
            return row.name;
    // Reached only for a value outside the table; the stored word then falls back to "saved".
    return "saved";
}

std::optional<VersionAction> ActionOfName(std::string_view name)
{
    for (const auto& row : kActions)
        if (row.name == name)
            return row.action;
    return std::nullopt;
}

std::string ShownAction(VersionAction action)
{
    for (const auto& row : kActions)
        if (row.action == action)
            return Say(*row.shown);
    return std::string(ActionName(action));
}

std::string TimeWithOffset()
{
    return TimeWithOffset(std::time(nullptr));
}

std::string TimeWithOffset(std::time_t when)
{
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string stamp = text; // ...+0300: the offset gets its colon
    // %z gives +0300, and the colon goes in two characters from the end, giving +03:00. The size
    // check guards against a text too short to hold an offset.
    if (stamp.size() >= 5)
        stamp.insert(stamp.size() - 2, ":");
    return stamp;
}

std::optional<std::string> TimeWithOffsetOf(const std::string& localText)
{
    std::tm local{};
    char dateTime = 0, first = 0, second = 0;
    int used = 0;
    if (std::sscanf(localText.c_str(), "%4d-%2d-%2d%c%2d%c%2d%c%2d%n", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &dateTime, &local.tm_hour, &first, &local.tm_min, &second, &local.tm_sec, &used) != 9)
        return std::nullopt;
    // Two spellings are accepted: "2025-03-01 14:05:07" and the file-name form
    // "2025-03-01_14-05-07". Only the file form may be followed by more text, and only after an
    // underscore.
    const bool text = dateTime == ' ' && first == ':' && second == ':';
    const bool file = dateTime == '_' && first == '-' && second == '-';
    const std::string rest = localText.substr(static_cast<std::size_t>(used));
    if (!(text || file) || (!rest.empty() && !(file && rest[0] == '_')))
        return std::nullopt;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1; // the offset in force on that day
    // mktime reads the fields as local time. Out-of-range fields such as month 13 are normalised,
    // not refused.
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1))
        return std::nullopt;
    return TimeWithOffset(when);
}

} // namespace tarnex::reg
