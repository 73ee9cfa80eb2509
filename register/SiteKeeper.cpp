#include "register/SiteKeeper.h"

#include "link/BackupStore.h"
#include "register/Register.h"

namespace tarnex::reg {

namespace {

VersionAction ActionOf(KeptImageKind kind)
{
    return kind == KeptImageKind::Programmed ? VersionAction::Programmed : VersionAction::Read;
}

std::string LineText(const JournalEntry& line)
{
    std::string text = FormatJournalLine(line);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

ControllerCheck SiteKeeper::CheckController(const std::string& imeiText)
{
    ControllerCheck check;
    const std::string imei = ControllerFolderName(imeiText);
    if (!LooksLikeImei(imei))
        return check;
    auto reg = Register::Open(location_);
    if (!reg.ok()) {
        check.error = reg.error.message;
        return check;
    }
    const auto owner = (*reg)->SiteOfImei(imei);
    if (!owner.ok()) {
        check.error = owner.error.message;
    } else if (*owner) {
        check.match = (*owner)->id == site_ ? ControllerMatch::Own : ControllerMatch::OtherSite;
        if (check.match == ControllerMatch::OtherSite)
            check.otherSite = (*owner)->name;
    }
    return check;
}

std::string SiteKeeper::Keep(const std::vector<KeptImage>& images, const JournalEntry& line)
{
    auto reg = Register::Open(location_);
    if (!reg.ok())
        return reg.error.message;
    std::vector<KeptImageRecord> records;
    for (const auto& kept : images)
        records.push_back({kept.image, ActionOf(kept.kind)});
    JournalRecord record;
    record.time = TimeWithOffsetOf(line.time).value_or(TimeWithOffset());
    const std::string imei = ControllerFolderName(line.imei);
    record.imei = LooksLikeImei(imei) ? imei : "";
    record.line = LineText(line);
    const auto kept = (*reg)->KeepTransfer(site_, records, record, line.port, line.version);
    return kept.ok() ? std::string() : kept.error.message;
}

} // namespace tarnex::reg
