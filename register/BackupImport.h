#pragma once
// Bringing what the program kept before it had a register into it: the controller
// backups (link/BackupStore.h) become versions of the site whose controller has that
// IMEI (action "imported", at the time they were read, with the port and journal line
// of the transfer that kept them), and the journal's lines (link/Journal.h) go to those
// sites' journals. Each backup is brought once, however often this runs; backups of
// controllers no site has are named, so their IMEI can be bound to a site first.
#include "register/Register.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarnex::reg {

struct ImportSummary {
    int versions = 0;     // backups that became versions
    int sites = 0;        // sites that got any
    int alreadyThere = 0; // backups brought in before
    int journalLines = 0; // lines new to the sites' journals
    int withoutImei = 0;  // backups of controllers that gave no IMEI: no site to match
    std::vector<std::string> unmatched;  // IMEI folders no site is bound to
    std::vector<std::string> unreadable; // backup files that do not load
};

// From the backups under `backups` (BackupStore's root) and the journal file `journal`.
Outcome<ImportSummary> ImportBackups(Register& reg, const std::filesystem::path& backups,
                                     const std::filesystem::path& journal);

} // namespace tarnex::reg
