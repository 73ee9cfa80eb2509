// tarnex-cli register program / read: a site's newest version programmed into its
// controller, or the controller read into the site, as the window does with a site open:
// the controller's IMEI is checked against the sites before anything is written, and
// what the transfer took is kept as versions of the site with its journal line and port.
#include "cli/Interruption.h"
#include "cli/PortTransfer.h"
#include "cli/RegisterCommand.h"
#include "cli/TerminalProgress.h"
#include "image/OperatorText.h"
#include "register/SiteKeeper.h"
#include "register/SqlConnection.h"

#include <iostream>
#include <unistd.h>

namespace tarnex::cli {
namespace {

// Said on stderr after a program refused because the controller is bound to another site; %1 is
// the name of the site being programmed, not of the other one.
const OperatorText kForceHint{
    TARNEX_TEXT("RegisterCli", "Чтобы записать в этот контроллер конфигурацию объекта «%1», добавьте --force."),
    "To write the configuration of the site “%1” into this controller all the same, add --force."};
// %1 is the other site the controller is bound to (check.otherSite) and %2 the port given, so the
// shown command reads the controller into its own site.
const OperatorText kReadOwnSite{
    TARNEX_TEXT("RegisterCli", "Прочитать его в объект, к которому он привязан: tarnex-cli register read %1 --port %2"),
    "To read it into the site it is bound to: tarnex-cli register read %1 --port %2"};
// %1 is the controller's IMEI, %2 the site's name and %3 its number. The edit command names the
// site by number, so a name with spaces or quotes needs no quoting.
const OperatorText kUnboundHint{
    TARNEX_TEXT("RegisterCli", "Контроллер с IMEI %1 не привязан ни к одному объекту. Привязать его к объекту «%2»:\n"
                               "  tarnex-cli register edit %3 --imei %1\n"
                               "или завести для него новый объект:\n"
                               "  tarnex-cli register add НАЗВАНИЕ --imei %1"),
    "The controller with the IMEI %1 is bound to no site. To bind it to the site “%2”:\n"
    "  tarnex-cli register edit %3 --imei %1\n"
    "or to make a new site for it:\n"
    "  tarnex-cli register add NAME --imei %1"};

// Filled by the CLI11 options in Declaring. changedOnly and force get options only for program, so
// for read they stay false.
struct SiteTransferArgs {
    std::string site;
    std::string port;
    bool changedOnly = false;
    bool force = false;
};

// --force is the operator's word given in advance; without it nobody is asked.
class GivenConsent : public ControllerConsent {
public:
    explicit GivenConsent(bool given) : given_(given) {}
    // The check itself is not looked at: with --force every controller bound to another site is
    // programmed, and without it none is.
    bool ProgramAnotherSitesController(const ControllerCheck&) override { return given_; }

private:
    bool given_;
};

// The journal's name for a site of the register, as the window names it.
std::string SiteReference(const reg::Register& reg, const reg::Site& site)
{
    // Built from the register's shown location and the site's number. A register shown as R and
    // site 7 give "site:R#7". This goes into options.file for the transfer.
    return "site:" + reg.location().shown + "#" + std::to_string(site.id);
}

// The register is opened, the site found and the register may be written; null after
// the message (exitCode says which).
std::optional<reg::Site> WritableSite(RegisterSession& session, const std::string& name, int& exitCode)
{
    // OpenSite has already reported and set exitCode when the site is not found, so its null is
    // passed straight on.
    auto site = OpenSite(session, name, exitCode);
    if (!site)
        return std::nullopt;
    reg::Register* reg = session.Open();
    // Writable() can itself fail (ok()/error) or succeed with false. The first is reported as its
    // error, the second as the connection's read-only refusal. Either way nothing has been sent on
    // the port yet.
    const auto writable = reg->Writable();
    if (!writable.ok()) {
        exitCode = Report(writable.error);
        return std::nullopt;
    }
    if (!*writable) {
        exitCode = Report(reg->connection().ReadOnly());
        return std::nullopt;
    }
    return site;
}

// The transfer on the port, its result on stdout (steps and troubles on stderr).
PortResult RunOnPort(TransferMode mode, const std::string& port, ConfigurationImage& image,
                     const PortTransferOptions& options)
{
    // Progress is drawn as on a terminal only when stderr is one, so redirected output gets no
    // terminal drawing.
    TerminalProgress progress(stderr, ::isatty(STDERR_FILENO) != 0);
    PortResult result = TransferOnPort(mode, port, image, progress, options);
    // The progress line is ended before the result is printed, so the result does not continue the
    // last step's line.
    progress.EndLine();
    PrintResult(progress);
    return result;
}

// Exit code of a transfer through the register: the controller's red outcome first (1),
// then what the register could not keep (69), 130 or 143 after a signal.
int ExitOf(bool succeeded, const reg::SiteKeeper& keeper)
{
    // A failed transfer gives kExitNo even when keeping failed as well: the controller's outcome
    // is checked first.
    if (!succeeded)
        return ExitCodeAfterInterruption(kExitNo);
    // A keeping failure only changes the code after a successful transfer, e.g. programmed but not
    // kept gives kExitRegister.
    return ExitCodeAfterInterruption(keeper.LastKeepFailed() ? kExitRegister : kExitOk);
}

// The site must be writable before the newest version is fetched. The transfer then runs with the
// keeper and the --force consent, and the kept lines are printed afterwards.
int RunProgram(RegisterSession& session, const SiteTransferArgs& a)
{
    int code = kExitOk;
    const auto site = WritableSite(session, a.site, code);
    if (!site)
        return code;
    reg::Register& reg = *session.Open();
    // Version number 0 asks for the site's newest version. Its image is what gets programmed.
    auto newest = reg.GetVersion(site->id, 0);
    if (!newest.ok())
        return Report(newest.error);
    // The keeper goes to the transfer through options.keeping, so the read and programmed versions
    // are kept during the transfer itself. KeptLines() is only read once the transfer has
    // returned.
    reg::SiteKeeper keeper(reg.location(), site->id, site->name);
    GivenConsent consent(a.force);
    PortTransferOptions options;
    options.file = SiteReference(reg, *site);
    options.keeping = &keeper;
    options.consent = &consent;
    // --changed-only selects tmProgramChanges; otherwise the whole configuration is programmed
    // with tmProgram.
    const PortResult result = RunOnPort(a.changedOnly ? tmProgramChanges : tmProgram, a.port, newest->image, options);
    // The --force hint is given only for the other-site refusal, not for other failures.
    if (result.result.kind == TransferResultKind::OtherSite)
        SayError(Say(kForceHint, {site->name}));
    // Kept lines are printed whether or not the transfer succeeded. What was read can be kept even
    // when the write then fails.
    for (const std::string& kept : keeper.KeptLines())
        std::cout << kept << "\n";
    return ExitOf(result.succeeded, keeper);
}

// Unlike program, no consent is passed, and the image starts empty for the transfer to fill.
int RunRead(RegisterSession& session, const SiteTransferArgs& a)
{
    int code = kExitOk;
    const auto site = WritableSite(session, a.site, code);
    if (!site)
        return code;
    reg::Register& reg = *session.Open();
    reg::SiteKeeper keeper(reg.location(), site->id, site->name);
    PortTransferOptions options;
    options.file = SiteReference(reg, *site);
    options.keeping = &keeper;
    ConfigurationImage image;
    const PortResult result = RunOnPort(tmRead, a.port, image, options);
    for (const std::string& kept : keeper.KeptLines())
        std::cout << kept << "\n";
    // Without a controller check there is nothing to judge about the binding, so the exit code
    // depends only on success and keeping.
    if (!result.succeeded || !result.controller)
        return ExitOf(result.succeeded, keeper);
    const ControllerCheck& check = *result.controller;
    // A read that worked still exits with 1 when the controller belongs to another site, because
    // the read is not kept for this one.
    if (check.match == ControllerMatch::OtherSite) {
        // The troubles have said it is not kept.
        SayError(Say(kReadOwnSite, {check.otherSite, a.port}));
        return ExitCodeAfterInterruption(kExitNo);
    }
    // The binding hint is shown only when the IMEI is known and the check reported no error.
    if (check.match == ControllerMatch::Unbound && !check.imei.empty() && check.error.empty())
        std::cout << Say(kUnboundHint, {check.imei, site->name, std::to_string(site->id)}) << "\n";
    return ExitOf(true, keeper);
}

// program decides whether --changed-only and --force exist. args is a shared_ptr so the values
// CLI11 writes during parsing outlive this lambda and are read when the runner runs.
std::function<RegisterRunner(CLI::App&)> Declaring(bool program)
{
    return [program](CLI::App& sub) -> RegisterRunner {
        auto args = std::make_shared<SiteTransferArgs>();
        sub.add_option("SITE", args->site, "the site: its name or number")->required();
        sub.add_option("--port", args->port, "the serial device of the controller")->required();
        if (program) {
            sub.add_flag("--changed-only", args->changedOnly,
                         "read the controller (kept as a version and a backup), then write only the chunks that "
                         "differ");
            sub.add_flag("--force", args->force, "program a controller bound to another site all the same");
            return [args](RegisterSession& session) { return RunProgram(session, *args); };
        }
        return [args](RegisterSession& session) { return RunRead(session, *args); };
    };
}

// Registered as a static object. The long text is the subcommand's help.
const RegisterSubcommandRegistration kProgram{
    {"program", "program SITE --port DEVICE [--changed-only] [--force]",
     "write the site's newest version into its controller",
     "Identifies the controller and asks its IMEI. A controller bound to another site (register\n"
     "edit --imei) is not written: the result names both sites and the exit code is 1; --force\n"
     "programs it all the same. A controller bound to no site, or to this one, is first read\n"
     "whole, then programmed as `tarnex-cli program` does (--changed-only as there, whose one\n"
     "read serves both). What the controller held becomes a \"read\" version of the site (and a\n"
     "backup) even when the write then fails, and what was programmed a \"programmed\" version\n"
     "after it; each with the port and the journal line, which also goes into the site's\n"
     "journal. The backups and the journal file are kept as always. The register must be writable: a role or file that only reads is refused\n"
     "before anything is sent. When the controller is programmed but the register cannot keep\n"
     "the versions, the result stays as it is, the reason is said, and the exit code is 69.",
     Declaring(true)}};
// Same declaration as program, but without the program-only flags.
const RegisterSubcommandRegistration kRead{
    {"read", "read SITE --port DEVICE", "read the controller into a new version of the site",
     "Identifies the controller, asks its IMEI and reads its configuration, which becomes a\n"
     "\"read\" version of the site (with the port and the journal line; `register checkout`\n"
     "writes it into a file). A controller bound to no site is read and kept, and the\n"
     "commands that bind it are shown; one bound to another site is read but not kept for\n"
     "this one (exit code 1). Exit code 69 when the register could not keep the version.",
     Declaring(false)}};

} // namespace
} // namespace tarnex::cli
