// tarnex-cli register import-backups / migrate: bringing earlier work into the register,
// and moving the register to another database.
#include "cli/RegisterCommand.h"
#include "image/OperatorText.h"
#include "link/UserData.h"
#include "register/BackupImport.h"
#include "register/RegisterCopy.h"

#include <iostream>

namespace tarnex::cli {
namespace {

const OperatorText kImported{
    TARNEX_TEXT("RegisterCli", "Взято резервных копий: %1 (объектов: %2), уже были в реестре: %3; новых строк журнала: %4."),
    "Backups brought in: %1 (sites: %2), already in the register: %3; new journal lines: %4."};
const OperatorText kUnmatched{
    TARNEX_TEXT("RegisterCli", "Ни к одному объекту не привязаны контроллеры с IMEI: %1. Привяжите IMEI к объекту "
                               "(register edit ОБЪЕКТ --imei IMEI) и повторите: уже взятое не повторится."),
    "No site is bound to the controllers with the IMEI: %1. Bind an IMEI to its site (register edit SITE --imei IMEI) "
    "and run this again: what was brought in is not brought twice."};
const OperatorText kWithoutImei{
    TARNEX_TEXT("RegisterCli", "Копии контроллеров, не сообщивших IMEI, не взяты: %1 (их нельзя отнести к объекту)."),
    "Backups of controllers that gave no IMEI were left out: %1 (they cannot be matched to a site)."};
const OperatorText kUnreadable{TARNEX_TEXT("RegisterCli", "Не загружается и пропущена резервная копия %1."),
                               "The backup %1 does not load and was skipped."};
const OperatorText kMigrated{
    TARNEX_TEXT("RegisterCli", "Реестр перенесён в %1: объектов %2, версий %3, строк журнала %4; каждый образ сверен "
                               "побайтно. Укажите новый реестр в --register или TARNEX_REGISTER."),
    "The register is copied to %1: %2 sites, %3 versions, %4 journal lines; every image checked byte for byte. Name "
    "the new register with --register or TARNEX_REGISTER."};

// Opens the register first, so an unopenable one ends with the session's exit code before any
// folder is read; ImportBackups does the matching and this function only prints its summary.
// Skipped, unmatched or IMEI-less backups are reported but never change the exit code from
// kExitOk.
int RunImport(RegisterSession& session, const std::string& from)
{
    reg::Register* reg = session.Open();
    if (reg == nullptr)
        return session.exitCode();
    // Example: --from /mnt/old reads /mnt/old/backups and /mnt/old/journal.tsv; with --from left
    // empty the same two names are taken inside UserDataFolder().
    const std::filesystem::path folder = from.empty() ? UserDataFolder() : std::filesystem::path(from);
    const auto summary = reg::ImportBackups(*reg, folder / "backups", folder / "journal.tsv");
    // A failed import prints its message and exits with ExitCodeOf's code, with no summary at all.
    if (!summary.ok())
        return Report(summary.error);
    // Each unloadable backup gets its own line on stderr, so stdout carries only the summary and
    // its notes.
    for (const auto& file : summary->unreadable)
        SayError(Say(kUnreadable, {file}));
    // The four counts fill %1 to %4 in kImported's order: versions brought in, sites, already
    // present, journal lines.
    std::cout << Say(kImported, {std::to_string(summary->versions), std::to_string(summary->sites),
                                 std::to_string(summary->alreadyThere), std::to_string(summary->journalLines)})
              << "\n";
    // The IMEI-less and unmatched notes appear only when there is something to name.
    if (summary->withoutImei > 0)
        std::cout << Say(kWithoutImei, {std::to_string(summary->withoutImei)}) << "\n";
    if (!summary->unmatched.empty()) {
        std::string imeis;
        // Joins the IMEIs with ", ": {"A", "B"} becomes "A, B", with no separator before the
        // first.
        for (const auto& imei : summary->unmatched)
            imeis += (imeis.empty() ? "" : ", ") + imei;
        std::cout << Say(kUnmatched, {imeis}) << "\n";
    }
    return kExitOk;
}

RegisterRunner DeclareImport(CLI::App& sub)
{
    // Shared so the option's storage outlives DeclareImport; CLI11 fills it during parsing and the
    // runner reads it afterwards. Empty means the user's data folder.
    auto from = std::make_shared<std::string>();
    sub.add_option("--from", *from,
                   "a data folder holding backups/ and journal.tsv (default: this user's, ~/.local/share/tarnex)");
    return [from](RegisterSession& session) { return RunImport(session, *from); };
}

int RunMigrate(RegisterSession& session, const std::string& to)
{
    // CONNINFO is parsed before the source register is opened, so a malformed --to ends with
    // kExitUsage and the source is never touched.
    const auto target = reg::ParseLocation(to);
    if (!target.location) {
        SayError(target.error);
        return kExitUsage;
    }
    reg::Register* reg = session.Open();
    if (reg == nullptr)
        return session.exitCode();
    // Copies from the open register into the parsed location; a failure goes through Report, and
    // the success counts feed kMigrated.
    const auto copied = reg::CopyRegister(*reg, *target.location);
    if (!copied.ok())
        return Report(copied.error);
    // The target is named by the shown form of the parsed location.
    std::cout << Say(kMigrated, {target.location->shown, std::to_string(copied->sites), std::to_string(copied->versions),
                                 std::to_string(copied->journalLines)})
              << "\n";
    return kExitOk;
}

RegisterRunner DeclareMigrate(CLI::App& sub)
{
    auto to = std::make_shared<std::string>();
    // required() makes CLI11 reject a missing --to at parse time, so that case never reaches
    // RunMigrate.
    sub.add_option("--to", *to, "the register to copy into, named as --register names one (it must hold no sites)")
        ->required();
    return [to](RegisterSession& session) { return RunMigrate(session, *to); };
}

// Namespace-scope registrations add import-backups and migrate to RegisterSubcommands during
// static initialization, before the register group's Declare lists them.
const RegisterSubcommandRegistration kImport{
    {"import-backups", "import-backups [--from FOLDER]", "bring the kept backups and journal lines in, by IMEI",
     "Each backup of a controller whose IMEI is bound to a site becomes a version of that site\n"
     "(action imported, at the time it was read, with the port and journal line of its\n"
     "transfer); the journal's lines go to those sites' journals. Running it again brings\n"
     "only what is new. Backups of controllers no site has are named.",
     DeclareImport}};
const RegisterSubcommandRegistration kMigrate{
    {"migrate", "migrate --to CONNINFO", "copy this register into another (SQLite to PostgreSQL)",
     "Copies every site, version and journal line into the register CONNINFO names (a\n"
     "PostgreSQL connection string, address or service name; or a SQLite file), which must\n"
     "hold no sites, then compares every row and every image byte for byte before it\n"
     "commits. On any failure the target is left as it was. This register is not changed.",
     DeclareMigrate}};

} // namespace
} // namespace tarnex::cli
