// tarnex-cli: the configuration and controller tool for scripts and terminals.
#include "cli/Command.h"
#include "cli/MessageLanguage.h"
#include "link/Identification.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <sstream>

namespace tarnex::cli {

// A function-local static is built on first use, so the list exists whenever it is first reached,
// even while other translation units are being initialised.
std::vector<Command>& Commands()
{
    static std::vector<Command> commands;
    return commands;
}

std::string ExitCodeHelp()
{
    std::ostringstream out;
    out << "Exit codes (every command):\n";
    for (const auto& row : kExitCodeTable) {
        const std::string code = std::to_string(static_cast<int>(row.code));
        // Each code is padded to 5 characters. Example: code 1 is followed by 4 spaces, code 130
        // by 2.
        out << "  " << code << std::string(5 - code.size(), ' ') << row.meaning << "\n";
    }
    return out.str();
}

namespace {

constexpr char kFilesHelp[] =
    "Files:\n"
    "  ~/.local/share/tarnex/journal.tsv   the journal of transfers ($XDG_DATA_HOME/tarnex if set)\n"
    "  ~/.local/share/tarnex/backups/      the controllers' backups, a folder per IMEI\n";

// The list is taken by value, so sorting it leaves the registry's own order alone.
std::string CommandList(std::vector<Command> commands)
{
    std::sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    std::ostringstream out;
    out << "Commands:\n";
    // A usage too long for its column gets a line of its own, so that the list keeps to
    // 80 columns.
    constexpr std::size_t kUsageColumn = 38;
    for (const auto& c : commands) {
        // Example: a usage of 40 characters is at least 38, so it goes on its own line and the
        // summary follows on the next line, indented by 40.
        if (c.usage.size() < kUsageColumn)
            out << "  " << c.usage << std::string(kUsageColumn - c.usage.size(), ' ') << c.summary << "\n";
        else
            out << "  " << c.usage << "\n" << std::string(2 + kUsageColumn, ' ') << c.summary << "\n";
    }
    return out.str();
}

int UsageError(CLI::App& app, const CLI::ParseError& error)
{
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    const std::vector<std::string> unparsed = app.remaining();
    // When no subcommand was chosen but arguments were left unparsed, the first of them is
    // reported as an unknown command.
    if (chosen.empty() && !unparsed.empty())
        std::cerr << "tarnex-cli: unknown command '" << unparsed.front() << "'\n";
    else
        std::cerr << "tarnex-cli: " << error.what() << "\n";
    // A usage line is printed only for the subcommand actually chosen.
    for (const auto& c : Commands())
        if (!chosen.empty() && chosen.front()->get_name() == c.name)
            std::cerr << "usage: tarnex-cli " << c.usage << "\n";
    std::cerr << "Run with --help for more information.\n";
    return kExitUsage;
}

} // namespace
} // namespace tarnex::cli

int main(int argc, char** argv)
{
    using namespace tarnex::cli;
    CLI::App app{"tarnex-cli: the configuration and controller tool for scripts and terminals"};
    app.name("tarnex-cli");
    // Exactly one subcommand is required, which is what lets the last line take the first one
    // chosen.
    app.require_subcommand(1, 1);
    app.footer(CommandList(Commands()) + "\n" + ExitCodeHelp() + "\n" + kFilesHelp);
    // The same words as `tarnex --version`.
    app.set_version_flag("--version",
                         std::string("tarnex-cli ") + TARNEX_VERSION + " (controller " + tarnex::kSupportedVersion + ")",
                         "print the program's version and exit");
    // The environment supplies the default before parsing, so an explicit --lang replaces it.
    std::string language = LanguageFromEnvironment();
    app.add_option("--lang", language,
                   "language of the controller's and the port's messages: ru or en (default: from LANGUAGE, "
                   "LC_ALL, LC_MESSAGES, LANG; else ru)")
        ->check(CLI::IsMember({"ru", "en"}));

    // Each subcommand's runner, looked up after parsing by the subcommand CLI11 reports as chosen.
    std::map<const CLI::App*, Runner> runners;
    for (const auto& c : Commands()) {
        CLI::App* sub = app.add_subcommand(c.name, c.summary);
        sub->group(""); // listed with their usage in the footer instead
        sub->fallthrough(); // --lang after the command too
        sub->footer("Usage: tarnex-cli " + c.usage + "\n\n" + (c.details.empty() ? "" : c.details + "\n\n") +
                    ExitCodeHelp());
        // declare binds the subcommand's options now, before parsing, and returns the runner that
        // uses them afterwards.
        runners[sub] = c.declare(*sub);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        return UsageError(app, error);
    }
    // The language takes effect only after a successful parse; help, version and usage errors have
    // already returned by then.
    UseMessageLanguage(language);
    // at() finds the runner because every registered subcommand has one and exactly one subcommand
    // is chosen.
    return runners.at(app.get_subcommands().front())();
}
