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
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string stamp = text; // ...+0300: the offset gets its colon
    if (stamp.size() >= 5)
        stamp.insert(stamp.size() - 2, ":");
    return stamp;
}

} // namespace tarnex::reg
