/*
 * Carries out the register's side of a transfer for one open site. CheckController looks up which
 * site owns the IMEI in the controller's reply and notes whether it is another site. Keep then
 * stores the images, the journal line and the port in one KeepTransfer call and records the
 * version numbers it gets back. KeptLines turns those numbers into messages for the operator. Each
 * call opens the register anew at the stored location, and CheckController must run before Keep
 * for Keep to withhold a foreign controller's version.
 */
#include "register/SiteKeeper.h"

#include "image/OperatorText.h"
#include "link/BackupStore.h"
#include "register/Register.h"

namespace tarnex::reg {

namespace {

constexpr OperatorText kVersionsNotKept{
    TARNEX_TEXT("SiteKeeper", "Версии объекта «%1» не сохранены в реестре: %2"),
    "The versions of the site “%1” were not kept in the register: %2"};
constexpr OperatorText kLineNotKept{
    TARNEX_TEXT("SiteKeeper", "Строка журнала объекта «%1» не сохранена в реестре: %2"),
    "The journal line of the site “%1” was not kept in the register: %2"};

constexpr OperatorText kKeptProgrammed{
    TARNEX_TEXT("SiteKeeper", "В реестре: версия %1 объекта «%2» — запрограммированная конфигурация."),
    "In the register: version %1 of the site “%2”, the configuration programmed."};
constexpr OperatorText kKeptBefore{
    TARNEX_TEXT("SiteKeeper", "В реестре: версия %1 объекта «%2» — конфигурация контроллера до программирования."),
    "In the register: version %1 of the site “%2”, the controller's configuration before programming."};
constexpr OperatorText kKeptRead{TARNEX_TEXT("SiteKeeper", "В реестре: версия %1 объекта «%2» — считанная конфигурация."),
                                 "In the register: version %1 of the site “%2”, the configuration read."};

// BeforeProgramming gets its own text; Read, and any value the switch does not list, fall through
// to the read text.
const OperatorText& KeptText(KeptImageKind kind)
{
    switch (kind) {
    case KeptImageKind::Programmed: return kKeptProgrammed;
    case KeptImageKind::BeforeProgramming: return kKeptBefore;
    case KeptImageKind::Read: break;
    }
    return kKeptRead;
}

// Only a programmed image is kept as Programmed; the before-image is kept as Read.
VersionAction ActionOf(KeptImageKind kind)
{
    return kind == KeptImageKind::Programmed ? VersionAction::Programmed : VersionAction::Read;
}

std::string LineText(const JournalEntry& line)
{
    // A trailing newline from FormatJournalLine is dropped, so the register stores the bare line.
    std::string text = FormatJournalLine(line);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The IMEI's digits in an IMEI reply text; empty when it holds none.
std::string ImeiIn(const std::string& imeiText)
{
    const std::string imei = ControllerFolderName(imeiText);
    return LooksLikeImei(imei) ? imei : std::string();
}

} // namespace

ControllerCheck SiteKeeper::CheckController(const std::string& imeiText)
{
    ControllerCheck check;
    // Reset first, so a reply without an IMEI leaves Keep passing the controller's version on.
    otherSitesController_ = false;
    check.imei = ImeiIn(imeiText);
    check.site = name_;
    if (check.imei.empty())
        return check;
    auto reg = Register::Open(location_);
    if (!reg.ok()) {
        check.error = reg.error.message;
        return check;
    }
    const auto owner = (*reg)->SiteOfImei(check.imei);
    if (!owner.ok()) {
        check.error = owner.error.message;
    } else if (*owner) {
        check.match = (*owner)->id == site_ ? ControllerMatch::Own : ControllerMatch::OtherSite;
        if (check.match == ControllerMatch::OtherSite)
            check.otherSite = (*owner)->name;
    }
    otherSitesController_ = check.match == ControllerMatch::OtherSite;
    return check;
}

std::string SiteKeeper::Keep(const std::vector<KeptImage>& images, const JournalEntry& line)
{
    // Cleared before anything can fail, so a failed Keep leaves KeptVersions empty and
    // LastKeepFailed true.
    kept_.clear();
    keepFailed_ = false;
    const auto notKept = [&](const std::string& why) {
        keepFailed_ = true;
        // With no images, only the journal line was to be kept, hence the other message.
        return Say(images.empty() ? kLineNotKept : kVersionsNotKept, {name_, why});
    };
    auto reg = Register::Open(location_);
    if (!reg.ok())
        return notKept(reg.error.message);
    std::vector<KeptImageRecord> records;
    for (const auto& kept : images)
        records.push_back({kept.image, ActionOf(kept.kind)});
    JournalRecord record;
    record.time = TimeWithOffsetOf(line.time).value_or(TimeWithOffset());
    record.imei = ImeiIn(line.imei);
    record.line = LineText(line);
    // Passes an empty version when the last CheckController found the controller bound to another
    // site.
    const auto kept =
        (*reg)->KeepTransfer(site_, records, record, line.port, otherSitesController_ ? std::string() : line.version);
    if (!kept.ok())
        return notKept(kept.error.message);
    // Pairs the returned numbers with the images by index and stops at the shorter of the two
    // lists.
    for (std::size_t i = 0; i < kept->size() && i < images.size(); ++i)
        kept_.push_back({(*kept)[i], images[i].kind});
    return {};
}

std::vector<std::string> SiteKeeper::KeptLines() const
{
    std::vector<std::string> lines;
    for (const KeptVersion& kept : kept_)
        lines.push_back(Say(KeptText(kept.kind), {std::to_string(kept.number), name_}));
    return lines;
}

} // namespace tarnex::reg
