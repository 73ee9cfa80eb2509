#pragma once
// tarnex-cli commands: each source file registers its command with a static
// CommandRegistration, so adding a command touches no other file.
#include <functional>
#include <string>
#include <vector>

namespace tarnex::cli {

using Args = std::vector<std::string>; // the words after the command name

struct Command {
    std::string name;
    std::string usage;   // e.g. "new FILE"
    std::string summary; // one line
    std::function<int(const Args&)> run;
};

std::vector<Command>& Commands();

struct CommandRegistration {
    explicit CommandRegistration(Command command) { Commands().push_back(std::move(command)); }
};

// Prints "tarnex-cli: <message>" and the command's usage to stderr; returns 64.
int UsageError(const std::string& commandName, const std::string& message);

// Finds "--name VALUE" in args, removing both words; false when absent.
bool TakeOption(Args& args, const std::string& name, std::string& value);

} // namespace tarnex::cli
