#pragma once
// tarnex-cli register ...: the site register's commands. Each source file
// cli/Register*.cpp registers its subcommands here, as the top-level commands do in
// cli/Command.h; this group opens the register they work on (--register, else
// TARNEX_REGISTER, else the default SQLite file) and turns the register's failures into
// messages and exit codes.
#include "cli/ExitCodes.h"
#include "register/Register.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnex::cli {

class RegisterSession {
public:
    explicit RegisterSession(std::string given) : given_(std::move(given)) {}

    // The register to work on; null after its message on stderr (see exitCode).
    reg::Register* Open();
    // The register named by --register / TARNEX_REGISTER, without opening it; nullopt
    // after its message.
    std::optional<reg::Location> Where();
    // The exit code of the failure Open or Where reported.
    int exitCode() const { return exitCode_; }

private:
    std::string given_;
    std::unique_ptr<reg::Register> register_;
    int exitCode_ = kExitOk;
};

using RegisterRunner = std::function<int(RegisterSession&)>;

struct RegisterSubcommand {
    std::string name;
    std::string usage;   // after "register ", e.g. "show SITE"
    std::string summary;
    std::string details;
    std::function<RegisterRunner(CLI::App& sub)> declare;
};

std::vector<RegisterSubcommand>& RegisterSubcommands();

struct RegisterSubcommandRegistration {
    explicit RegisterSubcommandRegistration(RegisterSubcommand command)
    {
        RegisterSubcommands().push_back(std::move(command));
    }
};

// The exit code for a register failure: 65 for a site, version or value that is
// wrong, 69 for a register that cannot be opened, read or written.
int ExitCodeOf(const reg::RegisterError& error);
// Prints "tarnex-cli: MESSAGE" on stderr and returns ExitCodeOf.
int Report(const reg::RegisterError& error);
// Prints "tarnex-cli: TEXT" on stderr.
void SayError(const std::string& text);

// The site named SITE (a name, else a number); null after its message.
std::optional<reg::Site> SiteOrReport(reg::Register& reg, const std::string& site, int& exitCode);
// The register opened and the site named SITE found in it; null after the message
// (exitCode says which). The register is then session.Open().
std::optional<reg::Site> OpenSite(RegisterSession& session, const std::string& site, int& exitCode);

// A text shown in a table cell on one line: control characters become blanks.
std::string OneLine(const std::string& text);

} // namespace tarnex::cli
