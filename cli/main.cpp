// tarnex-cli: the configuration and controller tool for scripts and terminals.
#include "cli/Command.h"

#include <algorithm>
#include <iostream>

namespace tarnex::cli {

std::vector<Command>& Commands()
{
    static std::vector<Command> commands;
    return commands;
}

static void PrintUsage(std::ostream& out)
{
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    out << "Usage: tarnex-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const auto& c : commands)
        out << "  " << c.usage << std::string(c.usage.size() < 34 ? 34 - c.usage.size() : 1, ' ')
            << c.summary << "\n";
    out << "\nExit code: 0 on success; 64 for wrong arguments; see each command otherwise.\n";
}

int UsageError(const std::string& commandName, const std::string& message)
{
    std::cerr << "tarnex-cli: " << message << "\n";
    for (const auto& c : Commands())
        if (c.name == commandName)
            std::cerr << "usage: tarnex-cli " << c.usage << "\n";
    return 64;
}

bool TakeOption(Args& args, const std::string& name, std::string& value)
{
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (*it == name && it + 1 != args.end()) {
            value = *(it + 1);
            args.erase(it, it + 2);
            return true;
        }
    }
    return false;
}

} // namespace tarnex::cli

int main(int argc, char** argv)
{
    using namespace tarnex::cli;
    if (argc < 2) {
        PrintUsage(std::cerr);
        return 64;
    }
    const std::string name = argv[1];
    if (name == "-h" || name == "--help" || name == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    for (const auto& c : Commands()) {
        if (c.name == name)
            return c.run(Args(argv + 2, argv + argc));
    }
    std::cerr << "tarnex-cli: unknown command '" << name << "'\n\n";
    PrintUsage(std::cerr);
    return 64;
}
