// tarnex-cli register init / sites / add / edit / show: the register and its sites.
#include "cli/CliFiles.h"
#include "cli/RegisterCommand.h"
#include "cli/TextTable.h"
#include "image/OperatorText.h"
#include "link/Journal.h"
#include "register/RegisterTexts.h"
#include "register/Schema.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace tarnex::cli {
namespace {

// %1 is the register's shown location and %2 is reg::kSchemaVersion.
const OperatorText kReady{TARNEX_TEXT("RegisterCli", "Реестр готов: %1 (схема %2)."),
                          "The register is ready: %1 (schema %2)."};
const OperatorText kRolesReady{
    TARNEX_TEXT("RegisterCli", "Роли tarnex_writer (запись) и tarnex_reader (только чтение) готовы. Роль "
                               "установщика: CREATE ROLE имя LOGIN IN ROLE tarnex_writer;"),
    "The roles tarnex_writer (writes) and tarnex_reader (reads only) are ready. An installer's role: CREATE ROLE "
    "name LOGIN IN ROLE tarnex_writer;"};
const OperatorText kNoSites{TARNEX_TEXT("RegisterCli", "В реестре %1 нет объектов."), "The register %1 holds no sites."};
const OperatorText kNothingFound{TARNEX_TEXT("RegisterCli", "Ничего не найдено."), "Nothing found."};
const OperatorText kAdded{TARNEX_TEXT("RegisterCli", "Объект «%1» добавлен: номер %2, версия 1."),
                          "Site “%1” added: number %2, version 1."};
const OperatorText kEdited{TARNEX_TEXT("RegisterCli", "Объект «%1» изменён."), "Site “%1” changed."};
// %1 takes the site's name and %2 its number, so the suggested command names the site
// unambiguously.
const OperatorText kNotATemplate{
    TARNEX_TEXT("RegisterCli", "Объект «%1» не отмечен как шаблон. Отметьте его (register edit %2 --is-template yes) "
                               "или возьмите конфигурацию из файла (--from ФАЙЛ)."),
    "The site “%1” is not marked as a template. Mark it (register edit %2 --is-template yes) or take the "
    "configuration from a file (--from FILE)."};
const OperatorText kYes{TARNEX_TEXT("RegisterCli", "да"), "yes"};
const OperatorText kNo{TARNEX_TEXT("RegisterCli", "нет"), "no"};
const OperatorText kNumber{TARNEX_TEXT("RegisterCli", "Номер"), "Number"};
const OperatorText kSite{TARNEX_TEXT("RegisterCli", "Объект"), "Site"};
const OperatorText kGroup{TARNEX_TEXT("RegisterCli", "Группа"), "Group"};
const OperatorText kAddress{TARNEX_TEXT("RegisterCli", "Адрес"), "Address"};
const OperatorText kCustomer{TARNEX_TEXT("RegisterCli", "Заказчик"), "Customer"};
const OperatorText kContact{TARNEX_TEXT("RegisterCli", "Контакт"), "Contact"};
const OperatorText kNotes{TARNEX_TEXT("RegisterCli", "Заметки"), "Notes"};
const OperatorText kTags{TARNEX_TEXT("RegisterCli", "Метки"), "Tags"};
const OperatorText kTemplate{TARNEX_TEXT("RegisterCli", "Шаблон"), "Template"};
const OperatorText kVersions{TARNEX_TEXT("RegisterCli", "Версий"), "Versions"};
const OperatorText kControllerVersion{TARNEX_TEXT("RegisterCli", "Версия контроллера"), "Controller version"};
const OperatorText kNewest{TARNEX_TEXT("RegisterCli", "Новейшая версия"), "Newest version"};
const OperatorText kJournal{TARNEX_TEXT("RegisterCli", "Журнал"), "Journal"};
const OperatorText kLines{TARNEX_TEXT("RegisterCli", "строк: %1"), "%1 lines"};

// Localised yes or no for the text form of show.
std::string YesNo(bool yes)
{
    return Say(yes ? kYes : kNo);
}

// --- init ---------------------------------------------------------------------------

int RunInit(RegisterSession& session, bool roles)
{
    // Opening comes first because the --roles check needs the opened location's engine.
    reg::Register* reg = session.Open();
    if (reg == nullptr)
        return session.exitCode();
    // --roles on anything but PostgreSQL is a usage error, reported before any role is made.
    if (roles && reg->location().engine != reg::Engine::PostgreSQL) {
        SayError(Say(reg::kRolesNeedPostgres));
        return kExitUsage;
    }
    // MakeRoles' result is tested as a condition: a true value is a failure and goes through
    // Report, skipping the ready message.
    if (roles)
        if (auto error = reg->MakeRoles())
            return Report(error);
    std::cout << Say(kReady, {reg->location().shown, std::to_string(reg::kSchemaVersion)}) << "\n";
    if (roles)
        std::cout << Say(kRolesReady) << "\n";
    return kExitOk;
}

RegisterRunner DeclareInit(CLI::App& sub)
{
    // Shared for the same reason as the other declared options: parsing sets it after DeclareInit
    // has returned.
    auto roles = std::make_shared<bool>(false);
    sub.add_flag("--roles", *roles, "PostgreSQL: also make the roles tarnex_writer and tarnex_reader and their grants");
    return [roles](RegisterSession& session) { return RunInit(session, *roles); };
}

// --- sites --------------------------------------------------------------------------

struct SitesArgs {
    // Empty search and group mean no filter; RunSites uses their emptiness to tell "nothing
    // matched" from an empty register.
    std::string search;
    std::string group;
    bool json = false;
};

// JSON and table output part ways on an empty result: JSON prints [] on stdout, the table form
// prints a note on stderr; both exit with kExitOk.
int RunSites(RegisterSession& session, const SitesArgs& a)
{
    reg::Register* reg = session.Open();
    if (reg == nullptr)
        return session.exitCode();
    const auto sites = reg->Sites({a.search, a.group, 0});
    if (!sites.ok())
        return Report(sites.error);
    if (a.json) {
        // Starts as an explicit array so an empty result dumps as [] rather than null.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& s : *sites)
            list.push_back({{"number", s.id}, {"name", s.name}, {"group", s.group}, {"address", s.address},
                            {"customer", s.customer}, {"imei", s.imei}, {"versions", s.head},
                            {"template", s.isTemplate}});
        std::cout << list.dump(2) << "\n";
        return kExitOk;
    }
    if (sites->empty()) {
        // Example: sites --group X matching nothing says "Nothing found."; plain sites on an empty
        // register names the register instead.
        const bool filtered = !a.search.empty() || !a.group.empty();
        std::cerr << (filtered ? Say(kNothingFound) : Say(kNoSites, {reg->location().shown})) << "\n";
        return kExitOk;
    }
    // The header row goes first; the IMEI heading is the same in both languages.
    std::vector<std::vector<std::string>> rows{{Say(kNumber), Say(kSite), Say(kGroup), Say(kAddress), Say(kCustomer),
                                                "IMEI", Say(kVersions), Say(kTemplate)}};
    // Free text passes through OneLine so a stored newline cannot break the table; an empty IMEI
    // shows as "-" and the template column is blank for ordinary sites.
    for (const auto& s : *sites)
        rows.push_back({std::to_string(s.id), OneLine(s.name), OneLine(s.group), OneLine(s.address),
                        OneLine(s.customer), s.imei.empty() ? "-" : s.imei, std::to_string(s.head),
                        s.isTemplate ? Say(kYes) : ""});
    PrintTable(stdout, rows);
    return kExitOk;
}

RegisterRunner DeclareSites(CLI::App& sub)
{
    // SitesArgs lives in a shared_ptr so CLI11 can write its fields during parsing and the runner
    // can read them later.
    auto args = std::make_shared<SitesArgs>();
    sub.add_option("--search", args->search,
                   "words that must each appear in the name, address, customer, group, IMEI or a connection's phone");
    sub.add_option("--group", args->group, "only this group and the groups under it (\"Москва/Север\")");
    sub.add_flag("--json", args->json, "a JSON list instead of a table");
    return [args](RegisterSession& session) { return RunSites(session, *args); };
}

// --- add / edit -----------------------------------------------------------------------

struct SiteOptions {
    // std::optional lets edit tell an option left out from one given empty, e.g. --imei "" to
    // unbind; add turns unset ones into empty strings.
    std::optional<std::string> address, customer, contact, notes, group, imei;
    // Tags are a plain vector, so empty means no --tag was given; RunEdit relies on --no-tags to
    // ask for an empty list.
    std::vector<std::string> tags;
};

// Declared on both add and edit, binding straight into the caller's SiteOptions, which must live
// until the runner runs; here it sits inside the args' shared_ptr.
void DeclareSiteOptions(CLI::App& sub, SiteOptions& o)
{
    sub.add_option("--address", o.address, "the site's address");
    sub.add_option("--customer", o.customer, "the customer");
    sub.add_option("--contact", o.contact, "a contact person or phone");
    sub.add_option("--notes", o.notes, "free notes");
    sub.add_option("--group", o.group, "its group, a path such as \"Москва/Север\"");
    sub.add_option("--tag", o.tags, "a tag (repeat for more; edit: replaces the tags)");
    sub.add_option("--imei", o.imei, "the IMEI of the controller bound to it (edit: empty unbinds)");
}

struct AddArgs {
    std::string name;
    std::string from;
    std::string templateSite;
    std::string comment;
    bool isTemplate = false;
    SiteOptions options;
};

// A file or default image is prepared before the register is opened, so an unreadable --from fails
// with kExitNoInput without touching the register; only a template needs the register, and is read
// after it opens.
int RunAdd(RegisterSession& session, const AddArgs& a)
{
    ConfigurationImage first;
    // Saved unless the image comes from a file, which makes it Imported; a template copy stays
    // Saved.
    reg::VersionAction action = reg::VersionAction::Saved;
    if (!a.from.empty()) {
        if (!LoadOrExplain(first, a.from))
            return kExitNoInput;
        action = reg::VersionAction::Imported;
    } else if (a.templateSite.empty()) {
        ApplyDefaults(first);
    }
    reg::Register* reg = session.Open();
    if (reg == nullptr)
        return session.exitCode();
    if (!a.templateSite.empty()) {
        int code = kExitOk;
        const auto source = SiteOrReport(*reg, a.templateSite, code);
        if (!source)
            return code;
        // A site that exists but is not marked as a template is refused with kExitBadData, and no
        // site is added.
        if (!source->isTemplate) {
            SayError(Say(kNotATemplate, {source->name, std::to_string(source->id)}));
            return kExitBadData;
        }
        // Version number 0 is what this code asks for as the template's newest version; its image
        // becomes the new site's first.
        const auto newest = reg->GetVersion(source->id, 0);
        if (!newest.ok())
            return Report(newest.error);
        first = newest->image;
    }
    reg::Site details;
    details.name = a.name;
    // Options not given become empty strings, so the new site simply has no address, IMEI and so
    // on.
    details.address = a.options.address.value_or("");
    details.customer = a.options.customer.value_or("");
    details.contact = a.options.contact.value_or("");
    details.notes = a.options.notes.value_or("");
    details.group = a.options.group.value_or("");
    details.imei = a.options.imei.value_or("");
    details.tags = a.options.tags;
    details.isTemplate = a.isTemplate;
    // On success the returned site supplies the name and the assigned number for the message; any
    // failure is mapped to an exit code by Report.
    const auto added = reg->AddSite(details, first, action, a.comment);
    if (!added.ok())
        return Report(added.error);
    std::cout << Say(kAdded, {added->name, std::to_string(added->id)}) << "\n";
    return kExitOk;
}

RegisterRunner DeclareAdd(CLI::App& sub)
{
    // One shared AddArgs holds every option CLI11 binds here, including the SiteOptions handed to
    // DeclareSiteOptions.
    auto args = std::make_shared<AddArgs>();
    sub.add_option("NAME", args->name, "the new site's name (unique in the register)")->required();
    auto* from = sub.add_option("--from", args->from, "its first version from this configuration file (*.cnt)");
    auto* from_template = sub.add_option("--template", args->templateSite, "its first version: the newest of this template site");
    // CLI11 rejects --from together with --template at parse time, so RunAdd sees at most one of
    // them.
    from->excludes(from_template);
    sub.add_option("-m,--comment", args->comment, "a comment on the first version");
    sub.add_flag("--is-template", args->isTemplate, "offer this site as a template for new ones");
    DeclareSiteOptions(sub, args->options);
    return [args](RegisterSession& session) { return RunAdd(session, *args); };
}

struct EditArgs {
    std::string site;
    std::optional<std::string> name, isTemplate;
    bool noTags = false;
    SiteOptions options;
};

// OpenSite opens the register and finds the site; the following session.Open() only returns the
// register it cached, so it is non-null here.
int RunEdit(RegisterSession& session, const EditArgs& a)
{
    int code = kExitOk;
    const auto site = OpenSite(session, a.site, code);
    if (!site)
        return code;
    reg::Register* reg = session.Open();
    reg::SiteChanges changes;
    // Each optional is copied as is, so only options actually given carry a value into
    // SiteChanges.
    changes.name = a.name;
    changes.address = a.options.address;
    changes.customer = a.options.customer;
    changes.contact = a.options.contact;
    changes.notes = a.options.notes;
    changes.group = a.options.group;
    changes.imei = a.options.imei;
    // Tags are replaced only when some --tag or --no-tags is given; --no-tags alone assigns an
    // empty list, and with --tag as well the given tags win, e.g. --tag a --no-tags leaves tags
    // {a}.
    if (!a.options.tags.empty() || a.noTags)
        changes.tags = a.options.tags;
    // The value was checked against yes/no at parse time: yes sets true, no sets false, and
    // leaving it out keeps changes.isTemplate unset.
    if (a.isTemplate)
        changes.isTemplate = *a.isTemplate == "yes";
    const auto edited = reg->EditSite(site->id, changes);
    if (!edited.ok())
        return Report(edited.error);
    std::cout << Say(kEdited, {edited->name}) << "\n";
    return kExitOk;
}

RegisterRunner DeclareEdit(CLI::App& sub)
{
    // EditArgs is shared like AddArgs, so the bound fields outlive DeclareEdit.
    auto args = std::make_shared<EditArgs>();
    sub.add_option("SITE", args->site, "the site: its name or number")->required();
    sub.add_option("--name", args->name, "a new name");
    sub.add_option("--is-template", args->isTemplate, "yes or no: offered as a template")
        ->check(CLI::IsMember({"yes", "no"}));
    sub.add_flag("--no-tags", args->noTags, "remove every tag");
    DeclareSiteOptions(sub, args->options);
    return [args](RegisterSession& session) { return RunEdit(session, *args); };
}

// --- show ---------------------------------------------------------------------------

int RunShow(RegisterSession& session, const std::string& name, bool json)
{
    int code = kExitOk;
    const auto site = OpenSite(session, name, code);
    if (!site)
        return code;
    reg::Register* reg = session.Open();
    // The site, its history and its journal are all fetched before any output, so every failure
    // returns with nothing on stdout.
    const auto history = reg->History(site->id);
    if (!history.ok())
        return Report(history.error);
    const auto journal = reg->Journal(site->id);
    if (!journal.ok())
        return Report(journal.error);
    // The JSON form carries every journal line; the text form below shows only the count and the
    // newest five.
    if (json) {
        nlohmann::json doc{{"number", site->id},       {"name", site->name},         {"address", site->address},
                           {"customer", site->customer}, {"contact", site->contact}, {"notes", site->notes},
                           {"group", site->group},     {"tags", site->tags},         {"template", site->isTemplate},
                           {"imei", site->imei},       {"controller_version", site->controllerVersion},
                           {"versions", site->head}};
        nlohmann::json lines = nlohmann::json::array();
        for (const auto& line : *journal)
            lines.push_back(line.line);
        doc["journal"] = lines;
        std::cout << doc.dump(2) << "\n";
        return kExitOk;
    }
    // Tags joined with ", " for the single Tags cell, e.g. {"a", "b"} gives "a, b".
    std::string tags;
    for (const auto& tag : site->tags)
        tags += (tags.empty() ? "" : ", ") + tag;
    std::vector<std::vector<std::string>> rows{
        {Say(kNumber), std::to_string(site->id)},      {Say(kSite), OneLine(site->name)},
        {Say(kAddress), OneLine(site->address)},       {Say(kCustomer), OneLine(site->customer)},
        {Say(kContact), OneLine(site->contact)},       {Say(kNotes), OneLine(site->notes)},
        {Say(kGroup), OneLine(site->group)},           {Say(kTags), OneLine(tags)},
        {Say(kTemplate), YesNo(site->isTemplate)},     {"IMEI", site->imei.empty() ? "-" : site->imei},
        {Say(kControllerVersion), site->controllerVersion.empty() ? "-" : OneLine(site->controllerVersion)},
        {Say(kVersions), std::to_string(site->head)},
    };
    // The last entry of History is shown as the newest version; a site with no history gets no
    // such row.
    if (!history->empty()) {
        const auto& v = history->back();
        // Shows number, time, operator and the action in the words reg::ShownAction gives it.
        rows.push_back({Say(kNewest), std::to_string(v.number) + ", " + v.time + ", " + OneLine(v.operatorName) + ", " +
                                          reg::ShownAction(v.action)});
    }
    rows.push_back({Say(kJournal), Say(kLines, {std::to_string(journal->size())})});
    // The colon is added to every label after the rows are built, IMEI included, so the table
    // reads "Label: value".
    for (auto& row : rows)
        row[0] += ":";
    PrintTable(stdout, rows);
    // The newest transfers, as the journal prints them.
    const std::size_t shown = std::min<std::size_t>(journal->size(), 5);
    // Starts at size minus shown, which cannot underflow: 12 lines give i = 7 to 11, 3 lines give
    // all three, none give none.
    for (std::size_t i = journal->size() - shown; i < journal->size(); ++i)
        std::cout << "  " << OneLine((*journal)[i].line) << "\n";
    return kExitOk;
}

RegisterRunner DeclareShow(CLI::App& sub)
{
    // Both shared so they outlive DeclareShow; CLI11 fills them during parsing and the runner
    // dereferences them at run time.
    auto name = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    sub.add_option("SITE", *name, "the site: its name or number")->required();
    sub.add_flag("--json", *json, "a JSON object instead of lines");
    return [name, json](RegisterSession& session) { return RunShow(session, *name, *json); };
}

// Each registration pushes its subcommand into RegisterSubcommands during static initialization;
// RegisterCommand.cpp's Declare later sorts a copy for the help list and adds them to the register
// group.
const RegisterSubcommandRegistration kInit{
    {"init", "init [--roles]", "make the register's tables (and on PostgreSQL its roles)",
     "Makes the tables of an empty register, or brings an older program's up to date; a\n"
     "SQLite register is also made by any other command on first use. --roles (PostgreSQL,\n"
     "as the database's owner with CREATEROLE): the group roles tarnex_writer (lists, views,\n"
     "saves) and tarnex_reader (lists, views, diffs, checks out; never saves), with their\n"
     "grants. Give each installer a login role in one of them:\n"
     "  CREATE ROLE ivanov LOGIN IN ROLE tarnex_writer;",
     DeclareInit}};
const RegisterSubcommandRegistration kSites{
    {"sites", "sites [--search TEXT] [--group G] [--json]", "list the sites, by group and name",
     "Every word of TEXT must appear, in any case, in the site's name, address, customer,\n"
     "group, IMEI or a phone number of its newest configuration.",
     DeclareSites}};
const RegisterSubcommandRegistration kAdd{
    {"add", "add NAME [--from FILE.cnt | --template SITE] [--address A] ...", "add a site with its first version",
     "The first version is FILE (action imported), the newest version of a template site,\n"
     "or the default configuration. Other attributes: --customer, --contact, --notes,\n"
     "--group, --tag (repeated), --imei, --is-template.",
     DeclareAdd}};
const RegisterSubcommandRegistration kEdit{
    {"edit", "edit SITE [--name N] [--address A] [--imei I] ...", "change a site's attributes",
     "Changes only what is given: --name, --address, --customer, --contact, --notes, --group,\n"
     "--tag (repeated: the new tags), --no-tags, --imei (empty: unbind the controller),\n"
     "--is-template yes|no.",
     DeclareEdit}};
const RegisterSubcommandRegistration kShow{
    {"show", "show SITE [--json]", "a site's attributes, its newest version and its journal", "", DeclareShow}};

} // namespace
} // namespace tarnex::cli
