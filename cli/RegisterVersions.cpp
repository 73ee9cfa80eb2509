// tarnex-cli register history / diff / checkout / commit: a site's versions.
#include "cli/CliFiles.h"
#include "cli/RegisterCommand.h"
#include "cli/TextTable.h"
#include "image/CatalogueLanguage.h"
#include "image/ConfigurationDocuments.h"
#include "image/FieldDifferences.h"
#include "image/OperatorText.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>

namespace tarnex::cli {
namespace {

// Column headings of the history table, in the order each row's cells are pushed in RunHistory.
const OperatorText kVersion{TARNEX_TEXT("RegisterCli", "Версия"), "Version"};
const OperatorText kTime{TARNEX_TEXT("RegisterCli", "Время"), "Time"};
const OperatorText kOperator{TARNEX_TEXT("RegisterCli", "Оператор"), "Operator"};
const OperatorText kAction{TARNEX_TEXT("RegisterCli", "Действие"), "Action"};
const OperatorText kFrom{TARNEX_TEXT("RegisterCli", "Из"), "From"};
const OperatorText kPort{TARNEX_TEXT("RegisterCli", "Порт"), "Port"};
const OperatorText kComment{TARNEX_TEXT("RegisterCli", "Комментарий"), "Comment"};
// Printed by diff without versions when the newest version has no parent; it still exits with 0.
const OperatorText kFirstVersion{TARNEX_TEXT("RegisterCli", "Версия 1 объекта «%1» — первая: сравнивать не с чем."),
                                 "Version 1 of the site “%1” is the first: there is nothing to compare it with."};
// %2 is the older and %3 the newer number. It goes to stderr so stdout holds only the difference
// lines.
const OperatorText kComparing{TARNEX_TEXT("RegisterCli", "Объект «%1»: версия %2 → версия %3"),
                              "Site “%1”: version %2 → version %3"};
// %1 is the checked-out version's actual number, also after a default of newest, so the operator
// can give it to commit as --parent.
const OperatorText kCheckedOut{TARNEX_TEXT("RegisterCli", "Версия %1 объекта «%2» записана в %3. Сохраняя правку, "
                                                          "укажите её: register commit … --parent %1"),
                               "Version %1 of the site “%2” is written to %3. When saving an edit of it, name it: "
                               "register commit … --parent %1"};
const OperatorText kSaved{TARNEX_TEXT("RegisterCli", "Сохранена версия %1 объекта «%2»."),
                          "Version %1 of the site “%2” is saved."};
// %1 is the parent given or taken, %3 the newest at commit time, %4 the stored edit and %5 the
// merged version. RunCommit passes saved->version - 1 as %4, e.g. merged version 12 means the edit
// is 11.
const OperatorText kMerged{
    TARNEX_TEXT("RegisterCli", "С версии %1 объект «%2» изменён (новейшая была %3): правка сохранена как версия %4 и "
                               "соединена с новейшей в версию %5."),
    "The site “%2” changed since version %1 (the newest was %3): the edit is saved as version %4 and joined with the "
    "newest in version %5."};
// %1 is the version that already holds the image, as returned by Commit.
const OperatorText kUnchanged{TARNEX_TEXT("RegisterCli", "Версия %1 объекта «%2» уже содержит эту конфигурацию: ничего "
                                                         "не записано."),
                              "Version %1 of the site “%2” already holds this configuration: nothing was written."};
// Heads the conflict table on stderr. %1 is the parent and %3 the version that changed the same
// fields.
const OperatorText kConflict{
    TARNEX_TEXT("RegisterCli", "Ничего не записано: с версии %1 объект «%2» изменён (новейшая — %3), и эти поля "
                               "изменены по-разному:"),
    "Nothing was written: the site “%2” changed since version %1 (the newest is %3), and these fields were changed "
    "two ways:"};
// %1 is the site's number, not its name, and %2 the newest version, to be given as --parent after
// editing it.
const OperatorText kConflictRemedy{
    TARNEX_TEXT("RegisterCli", "Возьмите новейшую версию (register checkout %1 ФАЙЛ), внесите в неё свои значения и "
                               "сохраните с --parent %2."),
    "Take the newest version (register checkout %1 FILE), put your values into it and save it with --parent %2."};
// The three value cells of a conflict row: the parent's value, the file's value and the newest
// version's value.
const OperatorText kWasValue{TARNEX_TEXT("RegisterCli", "было %1"), "was %1"};
const OperatorText kYoursValue{TARNEX_TEXT("RegisterCli", "ваше %1"), "yours %1"};
const OperatorText kTheirsValue{TARNEX_TEXT("RegisterCli", "в версии %1: %2"), "in version %1: %2"};

// Two upper-case hex digits, e.g. 10 gives "0A". Three chars hold both digits and the terminator.
std::string Hex(Byte b)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

// Names a byte with no field by its area and offset. Area name A and byte 12 give "reserved A+12".
std::string ReservedName(const FieldDifference& d)
{
    return "reserved " + std::string(AreaName(d.area)) + "+" + std::to_string(d.byte);
}

// A field's value, or a reserved byte, as the differences show it.
std::string Value(const FieldDifference& d, const ConfigurationImage& image)
{
    // A difference without a field is a reserved byte. It is read straight from its area at d.byte
    // and shown in hex.
    if (!d.field)
        return Hex(image.area(d.area)[static_cast<std::size_t>(d.byte)]);
    // A field is read from the given image and formatted by ShownValue, so the same difference
    // gives "from" and "to" by passing the other image.
    return ShownValue(*d.field, d.field->get(image));
}

std::string Where(const FieldDifference& d)
{
    if (!d.field)
        return ReservedName(d);
    // Two spaces separate the field's name from its tree node and caption.
    return d.field->name + "  " + ShownNode(*d.field) + ": " + ShownCaption(*d.field);
}

// --- history --------------------------------------------------------------------------

int RunHistory(RegisterSession& session, const std::string& name, bool json)
{
    int code = kExitOk;
    const auto site = OpenSite(session, name, code);
    if (!site)
        return code;
    reg::Register* reg = session.Open();
    const auto history = reg->History(site->id);
    if (!history.ok())
        return Report(history.error);
    if (json) {
        // JSON gives the raw action name from ActionName and the numeric parents. The table uses
        // ShownAction and the joined "from" text.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& v : *history)
            list.push_back({{"version", v.number}, {"time", v.time}, {"operator", v.operatorName},
                            {"action", std::string(reg::ActionName(v.action))}, {"comment", v.comment},
                            {"parent", v.parent}, {"second_parent", v.secondParent}, {"port", v.port},
                            {"journal_line", v.journalLine}});
        std::cout << list.dump(2) << "\n";
        return kExitOk;
    }
    std::vector<std::vector<std::string>> rows{
        {Say(kVersion), Say(kTime), Say(kOperator), Say(kAction), Say(kFrom), Say(kPort), Say(kComment)}};
    for (const auto& v : *history) {
        // A version with no parent shows "-". A merge adds its second parent after "+", e.g.
        // parents 4 and 6 give "4+6".
        std::string from = v.parent == 0 ? "-" : std::to_string(v.parent);
        if (v.secondParent != 0)
            from += "+" + std::to_string(v.secondParent);
        // Operator, port and comment pass through OneLine, so a multi-line comment cannot break a
        // table row.
        rows.push_back({std::to_string(v.number), v.time, OneLine(v.operatorName), reg::ShownAction(v.action), from,
                        v.port.empty() ? "-" : OneLine(v.port), OneLine(v.comment)});
    }
    PrintTable(stdout, rows);
    return kExitOk;
}

RegisterRunner DeclareHistory(CLI::App& sub)
{
    // Shared pointers keep the parsed values alive for the returned runner after this function
    // ends.
    auto name = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    sub.add_option("SITE", *name, "the site: its name or number")->required();
    sub.add_flag("--json", *json, "a JSON list instead of a table");
    return [name, json](RegisterSession& session) { return RunHistory(session, *name, *json); };
}

// --- diff -----------------------------------------------------------------------------

struct DiffArgs {
    // 0 means the version was not given. CLI::PositiveNumber keeps given versions at 1 or more, so
    // 0 cannot be mistaken for one.
    std::string site;
    int first = 0;
    int second = 0;
    bool json = false;
};

int RunDiff(RegisterSession& session, const DiffArgs& a)
{
    int code = kExitOk;
    const auto site = OpenSite(session, a.site, code);
    if (!site)
        return code;
    reg::Register* reg = session.Open();
    // None: the newest against the version it came from; one: that one against the newest.
    int older = a.first, newer = a.second;
    // With no versions the newest and its parent are compared. V2 cannot be given without V1,
    // since it is the second positional.
    if (a.first == 0) {
        const auto newest = reg->GetVersion(site->id, 0);
        if (!newest.ok())
            return Report(newest.error);
        newer = newest->number;
        older = newest->parent;
        // Parent 0 means the newest is the site's first version: the message is given on stderr
        // and the exit code is 0.
        if (older == 0) {
            std::cerr << Say(kFirstVersion, {site->name}) << "\n";
            return kExitOk;
        }
    } else if (a.second == 0) {
        // With V1 only, the site's head is taken as the newer version.
        newer = site->head;
    }
    const auto from = reg->GetVersion(site->id, older);
    if (!from.ok())
        return Report(from.error);
    const auto to = reg->GetVersion(site->id, newer);
    if (!to.ok())
        return Report(to.error);
    // Differences run from the older image to the newer one, and each row shows the value in both.
    const auto differences = FieldDifferences(from->image, to->image);
    if (a.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& d : differences)
            list.push_back({{"name", d.field ? d.field->name : ReservedName(d)},
                            {"node", d.field ? ShownNode(*d.field) : ""},
                            {"caption", d.field ? ShownCaption(*d.field) : ""},
                            {"from", Value(d, from->image)},
                            {"to", Value(d, to->image)}});
        std::cout << list.dump(2) << "\n";
    } else {
        std::cerr << Say(kComparing, {site->name, std::to_string(older), std::to_string(newer)}) << "\n";
        for (const auto& d : differences)
            std::cout << Where(d) << "  " << Value(d, from->image) << " -> " << Value(d, to->image) << "\n";
    }
    // Exit code 0 when the two images are equal and kExitNo when any field or byte differs, with
    // --json as well.
    return differences.empty() ? kExitOk : kExitNo;
}

RegisterRunner DeclareDiff(CLI::App& sub)
{
    auto args = std::make_shared<DiffArgs>();
    sub.add_option("SITE", args->site, "the site: its name or number")->required();
    sub.add_option("V1", args->first, "the older version (default: the one the newest came from)")
        ->check(CLI::PositiveNumber);
    sub.add_option("V2", args->second, "the newer version (default: the newest)")->check(CLI::PositiveNumber);
    sub.add_flag("--json", args->json, "a JSON list instead of lines");
    return [args](RegisterSession& session) { return RunDiff(session, *args); };
}

// --- checkout -------------------------------------------------------------------------

int RunCheckout(RegisterSession& session, const std::string& name, int version, const std::string& out)
{
    int code = kExitOk;
    const auto site = OpenSite(session, name, code);
    if (!site)
        return code;
    reg::Register* reg = session.Open();
    // Version 0 (no --version) asks for the newest. The message then reports v->number, the real
    // number.
    const auto v = reg->GetVersion(site->id, version);
    if (!v.ok())
        return Report(v.error);
    // SaveOrExplain gives its own reason, so only the exit code is set here.
    if (!SaveOrExplain(v->image, out))
        return kExitCannotWrite;
    std::cerr << Say(kCheckedOut, {std::to_string(v->number), site->name, out}) << "\n";
    return kExitOk;
}

RegisterRunner DeclareCheckout(CLI::App& sub)
{
    auto name = std::make_shared<std::string>();
    auto version = std::make_shared<int>(0);
    auto out = std::make_shared<std::string>();
    sub.add_option("SITE", *name, "the site: its name or number")->required();
    sub.add_option("--version", *version, "this version (default: the newest)")->check(CLI::PositiveNumber);
    sub.add_option("OUT", *out, "the configuration file to write (*.cnt)")->required();
    return [name, version, out](RegisterSession& session) { return RunCheckout(session, *name, *version, *out); };
}

// --- commit ---------------------------------------------------------------------------

struct CommitArgs {
    // parent 0 means --parent was not given. RunCommit then takes the site's head.
    std::string site;
    std::string file;
    std::string comment;
    int parent = 0;
};

int RunCommit(RegisterSession& session, const CommitArgs& a)
{
    ConfigurationImage image;
    // The file is loaded before the register is opened, so an unreadable file fails with
    // kExitNoInput without touching the database.
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    int code = kExitOk;
    const auto site = OpenSite(session, a.site, code);
    if (!site)
        return code;
    reg::Register* reg = session.Open();
    reg::CommitRequest request;
    request.image = image;
    request.comment = a.comment;
    // Without --parent the file is taken as an edit of the newest version.
    request.parent = a.parent != 0 ? a.parent : site->head;
    const auto saved = reg->Commit(site->id, request);
    if (!saved.ok())
        return Report(saved.error);
    // The parent used, given or defaulted to head, for the merge and conflict messages.
    const std::string parent = std::to_string(*request.parent);
    // Added, Merged and Unchanged return with 0. Only Conflict falls through to the table below.
    switch (saved->result) {
    case reg::CommitResult::Added:
        std::cout << Say(kSaved, {std::to_string(saved->version), site->name}) << "\n";
        return kExitOk;
    case reg::CommitResult::Merged:
        // The merge stores two versions: the edit as saved->version - 1 and the merged one as
        // saved->version.
        std::cout << Say(kMerged, {parent, site->name, std::to_string(saved->theirs),
                                   std::to_string(saved->version - 1), std::to_string(saved->version)})
                  << "\n";
        return kExitOk;
    case reg::CommitResult::Unchanged:
        std::cout << Say(kUnchanged, {std::to_string(saved->version), site->name}) << "\n";
        return kExitOk;
    case reg::CommitResult::Conflict:
        break;
    }
    SayError(Say(kConflict, {parent, site->name, std::to_string(saved->theirs)}));
    std::vector<std::vector<std::string>> rows;
    // Each conflicting field shows three values: the parent's from parentImage, the file's own,
    // and the newest one's from theirsImage.
    for (const auto& d : saved->conflicts)
        rows.push_back({"  " + Where(d), Say(kWasValue, {Value(d, saved->parentImage)}),
                        Say(kYoursValue, {Value(d, image)}),
                        Say(kTheirsValue, {std::to_string(saved->theirs), Value(d, saved->theirsImage)})});
    PrintTable(stderr, rows);
    std::cerr << Say(kConflictRemedy, {std::to_string(site->id), std::to_string(saved->theirs)}) << "\n";
    // A conflict writes nothing and exits with kExitNo.
    return kExitNo;
}

RegisterRunner DeclareCommit(CLI::App& sub)
{
    auto args = std::make_shared<CommitArgs>();
    sub.add_option("SITE", args->site, "the site: its name or number")->required();
    sub.add_option("FILE", args->file, "the configuration file to save as a new version (*.cnt)")->required();
    // The comment is required for every commit, so each saved version has one.
    sub.add_option("-m,--comment", args->comment, "what was changed and why")->required();
    sub.add_option("--parent", args->parent, "the version FILE was made from (default: the newest)")
        ->check(CLI::PositiveNumber);
    return [args](RegisterSession& session) { return RunCommit(session, *args); };
}

const RegisterSubcommandRegistration kHistory{
    {"history", "history SITE [--json]", "a site's versions, oldest first",
     "Each version: its number, time (with the offset from UTC), operator (the database role,\n"
     "or the login user of a SQLite register), action (saved, programmed, read, imported,\n"
     "restored, merged), the version(s) it came from, the port of a transfer, the comment.",
     DeclareHistory}};
const RegisterSubcommandRegistration kDiff{
    {"diff", "diff SITE [V1] [V2] [--json]", "the fields that differ between two versions",
     "Without versions: the newest against the version it came from; with V1 only: V1\n"
     "against the newest. One line per field: its name, tree node and caption (in the\n"
     "language of --lang), the older value -> the newer value; then reserved bytes. Exit\n"
     "code 0 when equal, 1 when they differ.",
     DeclareDiff}};
const RegisterSubcommandRegistration kCheckout{
    {"checkout", "checkout SITE [--version N] OUT.cnt", "write a version into a configuration file", "", DeclareCheckout}};
const RegisterSubcommandRegistration kCommit{
    {"commit", "commit SITE FILE.cnt -m TEXT [--parent N]", "save a configuration file as the site's new version",
     "--parent names the version FILE was made from (checkout tells it). When another version\n"
     "was saved since, the two are joined field by field: the edit is kept as a version and\n"
     "a merged version follows it. A field changed two ways writes nothing: the fields are\n"
     "listed with the parent's, your and the newest value, and the exit code is 1. Without\n"
     "--parent FILE is taken as an edit of the newest version.",
     DeclareCommit}};

} // namespace
} // namespace tarnex::cli
