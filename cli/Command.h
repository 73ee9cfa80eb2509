#pragma once
// tarnex-cli commands: each source file registers its command with a static
// CommandRegistration, so adding a command touches no other file. A command declares
// its arguments on its own CLI11 subcommand and returns what runs once they are parsed.
#include "cli/ExitCodes.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace tarnex::cli {

using Runner = std::function<int()>;

struct Command {
    std::string name;
    std::string usage;   // e.g. "new FILE"
    std::string summary; // one line
    std::string details; // more for the command's --help; may be empty
    // Declares the options on `sub` (bound to state the runner keeps) and returns the runner.
    std::function<Runner(CLI::App& sub)> declare;
};

std::vector<Command>& Commands();

struct CommandRegistration {
    explicit CommandRegistration(Command command) { Commands().push_back(std::move(command)); }
};

// The exit-code table as --help shows it.
std::string ExitCodeHelp();

} // namespace tarnex::cli
