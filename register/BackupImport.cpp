/*
 * Imports stored controller backups into the register as versions of the site whose IMEI names
 * each backup's folder, then adds the journal's lines to those sites. The journal is read first so
 * that a backup can carry the port and text of the transfer line that kept it. Site lookups are
 * cached per folder, and both passes share that cache. Backups that are unreadable, unmatched or
 * already imported are counted and skipped. Any register error ends the import at once and is
 * returned.
 */
#include "register/BackupImport.h"

#include "image/ConfigFile.h"
#include "link/BackupStore.h"
#include "link/Journal.h"

#include <algorithm>
#include <map>
#include <optional>

namespace tarnex::reg {

namespace {

// Returns the journal line's text with one trailing newline removed, if FormatJournalLine ended it
// with one.
std::string LineText(const JournalEntry& entry)
{
    std::string text = FormatJournalLine(entry);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

Outcome<ImportSummary> ImportBackups(Register& reg, const std::filesystem::path& backups,
                                     const std::filesystem::path& journal)
{
    ImportSummary summary;
    const auto lines = ReadJournal(journal);
    // The line of the transfer that kept each backup, by the backup's path.
    std::map<std::string, const JournalEntry*> lineOfBackup;
    // When two entries name the same backup path, the later entry replaces the earlier one, so the
    // last line in the journal wins.
    for (const auto& entry : lines)
        if (!entry.backup.empty())
            lineOfBackup[entry.backup] = &entry;

    // Sites by controller folder, asked once each.
    std::map<std::string, std::optional<Site>> sites;
    // Only answers are cached, including "no site". A register error is returned without being
    // stored, so the next call asks again. Folders that are not IMEI-like are cached as no site
    // without asking the register.
    const auto siteOf = [&](const std::string& folder) -> Outcome<std::optional<Site>> {
        if (const auto known = sites.find(folder); known != sites.end())
            return known->second;
        if (!LooksLikeImei(folder))
            return sites[folder] = std::nullopt;
        auto owner = reg.SiteOfImei(folder);
        if (!owner.ok())
            return owner.error;
        return sites[folder] = *owner;
    };

    std::vector<BackupEntry> entries = BackupStore(backups).List();
    // Oldest first, so that the versions follow the order they were read in: the store
    // lists each controller's copies newest first, in an order a clock set back cannot change.
    std::reverse(entries.begin(), entries.end());
    // The stable sort groups backups by controller folder and keeps the reversed, oldest-first
    // order within each group. For example, one controller's copies listed C, B, A stay in the
    // order A, B, C.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BackupEntry& a, const BackupEntry& b) { return a.controller < b.controller; });
    // Holds the sites that received at least one new version; its size becomes summary.sites.
    std::map<long long, bool> touched;
    for (const auto& backup : entries) {
        // The image folder holds no controller's backups and is skipped without being counted.
        if (backup.controller == kImageFolder)
            continue;
        if (!LooksLikeImei(backup.controller)) {
            ++summary.withoutImei;
            continue;
        }
        const auto owner = siteOf(backup.controller);
        if (!owner.ok())
            return owner.error;
        if (!*owner) {
            // Each unmatched folder is named once, however many backups it holds.
            if (std::find(summary.unmatched.begin(), summary.unmatched.end(), backup.controller) ==
                summary.unmatched.end())
                summary.unmatched.push_back(backup.controller);
            continue;
        }
        const long long site = (**owner).id;
        // The origin string identifies the backup. Because HasOrigin checks it, a second run
        // counts the backup under alreadyThere instead of committing it again.
        const std::string origin = "backup " + backup.controller + "/" + backup.stamp;
        const auto seen = reg.HasOrigin(site, origin);
        if (!seen.ok())
            return seen.error;
        if (*seen) {
            ++summary.alreadyThere;
            continue;
        }
        ConfigurationImage image;
        if (LoadConfigFile(image, backup.path.string()) != kConfigLoaded) {
            summary.unreadable.push_back(backup.path.string());
            continue;
        }
        CommitRequest request;
        request.image = image;
        request.action = VersionAction::Imported;
        request.comment = backup.path.string();
        request.origin = origin;
        // If TimeWithOffsetOf cannot render the backup's time, the version's time is left empty.
        request.time = TimeWithOffsetOf(backup.time).value_or(std::string());
        // The backup's path string is matched against the backup field of the journal entries.
        if (const auto line = lineOfBackup.find(backup.path.string()); line != lineOfBackup.end()) {
            request.port = line->second->port;
            request.journalLine = LineText(*line->second);
        }
        const auto saved = reg.Commit(site, request);
        if (!saved.ok())
            return saved.error;
        ++summary.versions;
        touched[site] = true;
    }
    summary.sites = static_cast<int>(touched.size());

    std::map<long long, std::vector<JournalRecord>> records;
    // Journal lines are grouped by site. An entry whose IMEI folder has no site is dropped, and a
    // time that cannot be rendered keeps its raw text.
    for (const auto& entry : lines) {
        const std::string folder = ControllerFolderName(entry.imei);
        const auto owner = siteOf(folder);
        if (!owner.ok())
            return owner.error;
        if (*owner)
            records[(**owner).id].push_back(
                {TimeWithOffsetOf(entry.time).value_or(entry.time), folder, LineText(entry)});
    }
    for (const auto& [site, siteLines] : records) {
        const auto added = reg.AddJournalLines(site, siteLines);
        if (!added.ok())
            return added.error;
        // AddJournalLines reports how many lines were added, and only that number is summed.
        summary.journalLines += *added;
    }
    return summary;
}

} // namespace tarnex::reg
