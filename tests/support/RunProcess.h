#pragma once
// Runs a program to its end with its standard output and errors caught, for tests of
// the command-line tools:
//
//     const auto run = tarnex::test::RunProcess(TARNEX_CLI_PATH, {"new", path});
//     EXPECT_EQ(run.exitCode, 0) << run.err;
//
// stdout and stderr are files, not terminals, and stdin is the test's own.
#include <string>
#include <vector>

namespace tarnex::test {

struct ProcessRun {
    int exitCode = -1; // -1 when the program could not be started or did not exit normally
    std::string out;
    std::string err;
};

ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args);

// The argument vector of exec for `words`: pointers into them (so they must outlive it),
// then the closing null.
std::vector<char*> ArgvOf(std::vector<std::string>& words);

// tarnex-cli of this build with the words given.
inline ProcessRun RunCli(const std::vector<std::string>& words) { return RunProcess(TARNEX_CLI_PATH, words); }

} // namespace tarnex::test
