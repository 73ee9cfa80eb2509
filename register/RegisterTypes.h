#pragma once
// What the site register holds. A site is one installation (a flat, a shop, a
// warehouse) with its people and place, its place in the company's groups and the
// controller bound to it. Every configuration a site ever had is one of its versions:
// the whole image, who made it, when, how, and what it came from. Versions are only
// ever added: the history is never rewritten, restoring an old one adds a new one.
#include "image/ConfigurationImage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex::reg {

// The five areas in file order (main, modem, touchkey, ext, flash) without their
// check bytes: what a version stores.
constexpr std::size_t kVersionImageSize = kMainSize + kModemSize + kTouchKeySize + kExtSize + kFlashSaveSize;

std::string ImageBytes(const ConfigurationImage& image);
// nullopt unless `bytes` is exactly kVersionImageSize long.
std::optional<ConfigurationImage> ImageOfBytes(std::string_view bytes);

// How a version came to be.
enum class VersionAction { Saved, Programmed, Read, Imported, Restored, Merged };

// The stored word: "saved", "programmed", "read", "imported", "restored", "merged".
std::string_view ActionName(VersionAction action);
std::optional<VersionAction> ActionOfName(std::string_view name);
// The word in the interface's language ("сохранение", "saved").
std::string ShownAction(VersionAction action);

// What the operator types about a site. The name is unique in the register.
struct SiteDetails {
    std::string name;
    std::string address;
    std::string customer;
    std::string contact; // a person, a phone number: free text
    std::string notes;
    std::string group;   // a path of groups, "Москва/Север"; empty for none
    std::vector<std::string> tags;
    bool isTemplate = false; // offered as the start of new sites
};

struct Site : SiteDetails {
    long long id = 0;               // the site's number
    std::string imei;               // of the controller bound to it; empty when none is
    std::string controllerVersion;  // what that controller answered last
    int head = 0;                   // the newest version's number; 0 before the first
};

// One row of a list of sites.
struct SiteRow {
    long long id = 0;
    std::string name;
    std::string address;
    std::string customer;
    std::string group;
    std::string imei;
    int head = 0;
    bool isTemplate = false;
};

struct VersionInfo {
    int number = 0;            // 1, 2, 3... within the site
    std::string time;          // local time with its offset, "2025-03-01T14:05:07+03:00"
    std::string operatorName;  // the database role (PostgreSQL) or the login user (SQLite)
    VersionAction action = VersionAction::Saved;
    std::string comment;
    int parent = 0;            // the version it was made from; 0 for none
    int secondParent = 0;      // a merge's other parent; 0 for none
    std::string port;          // a transfer's serial port
    std::string journalLine;   // a transfer's journal line (link/Journal's format)
};

struct Version : VersionInfo {
    ConfigurationImage image;
};

// A transfer's line in the site's journal.
struct JournalRecord {
    std::string time;
    std::string imei;
    std::string line; // link/Journal's tab-separated line, without its newline
};

} // namespace tarnex::reg
