// tarnex-cli register COMMAND: the group that holds the site register's commands.
#include "cli/RegisterCommand.h"

#include "cli/Command.h"
#include "image/OperatorText.h"
#include "register/SqlRuntime.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <sstream>

namespace tarnex::cli {

// A function-local static, made on first call, so registrations from other files' static
// initializers can push into it whatever order those files are initialized in.
std::vector<RegisterSubcommand>& RegisterSubcommands()
{
    static std::vector<RegisterSubcommand> commands;
    return commands;
}

// None maps to kExitOk; the six kinds about a wrong site, version, name, IMEI, non-empty target or
// input map to kExitBadData; every other kind, including any not listed, maps to kExitRegister.
int ExitCodeOf(const reg::RegisterError& error)
{
    using reg::Trouble;
    switch (error.kind) {
    case Trouble::None:
        return kExitOk;
    case Trouble::NoSuchSite:
    case Trouble::NoSuchVersion:
    case Trouble::NameTaken:
    case Trouble::ImeiTaken:
    case Trouble::NotEmpty:
    case Trouble::BadInput:
        return kExitBadData;
    default:
        return kExitRegister;
    }
}

void SayError(const std::string& text)
{
    std::cerr << "tarnex-cli: " << text << "\n";
}

int Report(const reg::RegisterError& error)
{
    SayError(error.message);
    return ExitCodeOf(error);
}

// ChooseLocation resolves given_; on failure the message goes to stderr and exitCode_ becomes
// kExitUsage, leaving the caller to return it.
std::optional<reg::Location> RegisterSession::Where()
{
    const auto choice = reg::ChooseLocation(given_);
    if (!choice.location) {
        SayError(choice.error);
        exitCode_ = kExitUsage;
    }
    return choice.location;
}

// Only a successful open is cached in register_, so later calls, such as session.Open() after
// OpenSite, return the same register; after a failure nothing is cached and exitCode_ holds
// Where's or Report's code.
reg::Register* RegisterSession::Open()
{
    if (register_)
        return register_.get();
    const auto location = Where();
    if (!location)
        return nullptr;
    auto opened = reg::Register::Open(*location);
    if (!opened.ok()) {
        exitCode_ = Report(opened.error);
        return nullptr;
    }
    register_ = std::move(*opened);
    return register_.get();
}

// exitCode is written only on failure; callers start it at kExitOk.
std::optional<reg::Site> SiteOrReport(reg::Register& reg, const std::string& site, int& exitCode)
{
    auto found = reg.FindSite(site);
    if (!found.ok()) {
        exitCode = Report(found.error);
        return std::nullopt;
    }
    return *found;
}

std::optional<reg::Site> OpenSite(RegisterSession& session, const std::string& site, int& exitCode)
{
    reg::Register* reg = session.Open();
    if (reg == nullptr) {
        exitCode = session.exitCode();
        return std::nullopt;
    }
    return SiteOrReport(*reg, site, exitCode);
}

// Bytes below 0x20 and 0x7F become spaces, e.g. "a\tb\nc" gives "a b c"; the unsigned cast leaves
// UTF-8 bytes of 0x80 and above, such as Cyrillic, untouched.
std::string OneLine(const std::string& text)
{
    std::string line = text;
    std::replace_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; },
                    ' ');
    return line;
}

namespace {

// Sorts a copy, so the registry keeps registration order; each usage is padded to column 48, e.g.
// "register init [--roles]" (23 characters) gets 25 blanks, and a usage of 48 or more gets a
// single blank.
std::string SubcommandList()
{
    auto commands = RegisterSubcommands();
    std::sort(commands.begin(), commands.end(),
              [](const RegisterSubcommand& a, const RegisterSubcommand& b) { return a.name < b.name; });
    std::ostringstream out;
    out << "Commands:\n";
    for (const auto& c : commands) {
        const std::string usage = "register " + c.usage;
        out << "  " << usage << std::string(usage.size() < 48 ? 48 - usage.size() : 1, ' ') << c.summary << "\n";
    }
    return out.str();
}

const char kDetails[] =
    "The site register keeps every site (name, address, customer, group, the controller's\n"
    "IMEI) and every configuration it had, with who saved it, when and how. By default it is\n"
    "the SQLite file ~/.local/share/tarnex/register.sqlite ($XDG_DATA_HOME if set), made on\n"
    "first use; a team shares one on PostgreSQL (--register or TARNEX_REGISTER: a libpq\n"
    "connection string such as \"host=db dbname=sites\", a postgresql:// address or a\n"
    "service name; passwords come from ~/.pgpass or the service file, never from here).\n"
    "SITE is a site's name, or its number.";

Runner Declare(CLI::App& sub)
{
    // The subcommands are all registered by now (not yet when the statics are made).
    sub.footer(std::string("Usage: tarnex-cli register COMMAND ...\n\n") + kDetails + "\n\n" + SubcommandList() + "\n" +
               ExitCodeHelp());
    auto given = std::make_shared<std::string>();
    sub.add_option("--register", *given,
                   "the register: a SQLite file, a PostgreSQL connection string, postgresql:// address or service "
                   "name (default: $TARNEX_REGISTER, else ~/.local/share/tarnex/register.sqlite)");
    // Exactly one subcommand must be given, so get_subcommands().front() in the runner names the
    // one chosen.
    sub.require_subcommand(1, 1);
    // Maps each inner CLI::App to the runner its declare returned, so the run can look up the
    // chosen subcommand by pointer.
    auto runners = std::make_shared<std::map<const CLI::App*, RegisterRunner>>();
    for (const auto& c : RegisterSubcommands()) {
        CLI::App* inner = sub.add_subcommand(c.name, c.summary);
        inner->group("");
        inner->fallthrough(); // --register and --lang after the command too
        inner->footer("Usage: tarnex-cli register " + c.usage + "\n\n" + (c.details.empty() ? "" : c.details + "\n\n") +
                      ExitCodeHelp());
        (*runners)[inner] = c.declare(*inner);
    }
    return [&sub, given, runners] {
        // The runtime is constructed before the session and so destroyed after it, outliving any
        // register the session opened.
        const reg::SqlRuntime runtime;
        RegisterSession session(*given);
        return runners->at(sub.get_subcommands().front())(session);
    };
}

const CommandRegistration kRegistration{{"register", "register COMMAND ...",
                                         "the site register: sites, their versions and history (register --help)",
                                         kDetails, Declare}};

} // namespace
} // namespace tarnex::cli
