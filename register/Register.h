#pragma once
// The site register: sites, every configuration each one had, and its transfers'
// journal, in one database (register/Schema.h) that the window and tarnex-cli share.
// Each change is one transaction, so a program stopped at any moment leaves either the
// whole change or none of it. Saving names the version the edit started from: when
// another was saved meanwhile the two are merged field by field (register/ImageMerge.h)
// or the conflicts come back and nothing is written. A Register belongs to the thread
// that opened it.
#include "image/FieldDifferences.h"
#include "register/RegisterError.h"
#include "register/RegisterLocation.h"
#include "register/RegisterTypes.h"

#include <QVariant>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnex::reg {

class SqlConnection;

struct SiteQuery {
    // Words that must each appear (in any case) in the name, address, customer,
    // group, IMEI or a connection's phone number.
    std::string search;
    std::string group; // this group and the groups under it; empty for all
    int limit = 0;     // 0 for every match
};

// What an edit of a site changes; what is not given stays.
struct SiteChanges {
    std::optional<std::string> name, address, customer, contact, notes, group;
    std::optional<std::vector<std::string>> tags;
    std::optional<bool> isTemplate;
    std::optional<std::string> imei; // empty text: no controller bound
};

// The operator's own join of an edit with the version saved meanwhile, made after a
// conflict by choosing each field's value.
struct HandJoin {
    int against = 0;           // the newest version the choices were made against
    ConfigurationImage joined; // the edit and that version, joined
};

struct CommitRequest {
    ConfigurationImage image;
    VersionAction action = VersionAction::Saved;
    std::string comment;
    // The version the image was made from; when a newer one was saved meanwhile, the
    // two are merged. None: the image is a fact (a transfer, an import) and goes on top
    // of the newest version as it is.
    std::optional<int> parent;
    std::string port;
    std::string journalLine;
    std::string origin; // where an import came from, so it is brought in once
    std::string time;   // empty: now
    // With a parent older than the newest: while `join->against` is still the newest,
    // `join->joined` is the merge of the two instead of the catalogue's; once another
    // version came, the edit is merged with that one as usual.
    std::optional<HandJoin> join;
};

enum class CommitResult {
    Added,     // `version` is the new version
    Merged,    // the edit became `version` - 1 and the merge `version`
    Unchanged, // the newest version already holds it: nothing was written
    Conflict,  // nothing was written; see `conflicts`
};

struct CommitOutcome {
    CommitResult result = CommitResult::Added;
    int version = 0; // the new newest version, or the newest when nothing was added
    int theirs = 0;  // Merged, Conflict: the newest version saved meanwhile
    // Conflict: the fields both sides changed differently, with the images that show
    // the three values (the parent's, and the one saved meanwhile; the caller has its own).
    std::vector<FieldDifference> conflicts;
    ConfigurationImage parentImage;
    ConfigurationImage theirsImage;
};

// A transfer's result as versions of a site, in the order taken (the controller's
// image before programming, then what was programmed; or what was read).
struct KeptImageRecord {
    ConfigurationImage image;
    VersionAction action = VersionAction::Read;
};

class Register {
public:
    // Opens the register, making a SQLite file and the tables on first use and bringing
    // an older schema up to date.
    static Outcome<std::unique_ptr<Register>> Open(const Location& location);
    ~Register();
    Register(const Register&) = delete;
    Register& operator=(const Register&) = delete;

    const Location& location() const;
    // The name new versions are recorded under: PostgreSQL's session role, or the
    // login user for a SQLite file.
    const std::string& operatorName() const;
    // Whether this role (PostgreSQL) or this user (SQLite) may write.
    Outcome<bool> Writable();
    // PostgreSQL: the roles tarnex_writer and tarnex_reader and their grants.
    RegisterError MakeRoles();

    Outcome<std::vector<SiteRow>> Sites(const SiteQuery& query);
    // Only the numbers of the sites a search finds, in no particular order: what a list
    // that holds every site's row (Sites once) asks at each keystroke to show the ones
    // that match.
    Outcome<std::vector<long long>> SearchSites(const SiteQuery& query);
    // A site by its exact name, else, for a number, by its number.
    Outcome<Site> FindSite(const std::string& nameOrNumber);
    Outcome<Site> SiteById(long long id);
    // The site the controller with this IMEI is bound to, if any.
    Outcome<std::optional<Site>> SiteOfImei(const std::string& imei);
    // A new site with its first version.
    Outcome<Site> AddSite(const Site& details, const ConfigurationImage& first, VersionAction action,
                          const std::string& comment);
    Outcome<Site> EditSite(long long id, const SiteChanges& changes);
    // The controller's firmware version as it answered last.
    RegisterError NoteControllerVersion(long long id, const std::string& controllerVersion);

    Outcome<std::vector<VersionInfo>> History(long long site);
    // 0: the newest.
    Outcome<Version> GetVersion(long long site, int number);
    Outcome<CommitOutcome> Commit(long long site, const CommitRequest& request);
    // A transfer's images and its journal line, all in one transaction. The numbers of
    // the versions added.
    // The controller's version, when it answered one, is noted on the site.
    Outcome<std::vector<int>> KeepTransfer(long long site, const std::vector<KeptImageRecord>& images,
                                           const JournalRecord& line, const std::string& port,
                                           const std::string& controllerVersion);
    Outcome<std::vector<JournalRecord>> Journal(long long site);
    // Adds lines the site's journal does not hold yet; how many were new.
    Outcome<int> AddJournalLines(long long site, const std::vector<JournalRecord>& lines);
    // Whether an import from `origin` is already one of the site's versions.
    Outcome<bool> HasOrigin(long long site, const std::string& origin);

    // The connection, for the register's own tools (copying a register).
    SqlConnection& connection();

private:
    explicit Register(std::unique_ptr<SqlConnection> connection);
    Outcome<int> AddVersionIn(long long site, int number, const ConfigurationImage& image, const CommitRequest& request,
                              int parent, int secondParent);
    RegisterError SetHeadIn(long long site, int head, const ConfigurationImage& headImage);
    Outcome<Site> SiteWhere(const char* condition, const QVariantList& values);
    Outcome<ConfigurationImage> ImageIn(long long site, int number);
    RegisterError CheckDetails(const Site& details);

    std::unique_ptr<SqlConnection> connection_;
};

// Local time with its offset, "2025-03-01T14:05:07+03:00": now, or the moment given.
std::string TimeWithOffset();
std::string TimeWithOffset(std::time_t when);
// A local time written "yyyy-mm-dd hh:mm:ss" (the journal) or "yyyy-mm-dd_hh-mm-ss"
// (a backup's name, "_2" after it allowed) with its offset; nullopt for another text.
std::optional<std::string> TimeWithOffsetOf(const std::string& localText);

// Whether `text` may be an IMEI: 14 to 16 digits.
bool LooksLikeImei(const std::string& text);

} // namespace tarnex::reg
