// tarnex-cli's own description of itself: --version, and the manual page the build makes
// from its help, which cannot leave a command out.
#include "support/RunProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace tarnex {
namespace {

using test::RunCli;

// The command names of the list in `tarnex-cli --help`.
std::set<std::string> ListedCommands()
{
    const auto help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    std::set<std::string> names;
    std::istringstream lines(help.out.substr(help.out.find("\nCommands:\n")));
    std::string line;
    std::getline(lines, line); // the blank line before the heading
    std::getline(lines, line); // the heading
    const std::regex command("^  ([a-z]+)( .*)?$");
    while (std::getline(lines, line) && !line.empty()) {
        std::smatch match;
        if (std::regex_match(line, match, command))
            names.insert(match[1]);
    }
    return names;
}

TEST(CliHelp, VersionNamesTheProgramItsVersionAndTheControllerItServes)
{
    const auto run = RunCli({"--version"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::regex_match(run.out, std::regex("tarnex-cli [0-9]+\\.[0-9]+\\.[0-9]+ \\(controller QK\\.05\\.06\\)\n")))
        << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(CliHelp, ManualPageHasASectionForEveryCommandOfTheHelp)
{
    const std::set<std::string> commands = ListedCommands();
    ASSERT_GE(commands.size(), 18u);
    const std::string page = test::ReadWhole(TARNEX_CLI_MAN_PAGE);
    ASSERT_FALSE(page.empty()) << TARNEX_CLI_MAN_PAGE;
    for (const auto& name : commands) {
        // Each command's section, with its usage and its options as its --help gives them.
        const auto at = page.find("\n.SS \"tarnex\\-cli " + name + "\"\n");
        ASSERT_NE(at, std::string::npos) << name;
        const auto next = page.find("\n.SS ", at + 1);
        const std::string section = page.substr(at, next == std::string::npos ? std::string::npos : next - at);
        EXPECT_NE(section.find("Usage: tarnex\\-cli " + name), std::string::npos) << section;
    }
    EXPECT_NE(page.find("\\-\\-verify\\-all"), std::string::npos);
    EXPECT_NE(page.find(".SH \"EXIT CODES"), std::string::npos);
}

} // namespace
} // namespace tarnex
