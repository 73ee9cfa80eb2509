// tarnex-cli check FILE: whether a configuration file loads; the exit code is the
// load status (0 loaded, 1 unreadable or unknown header, 2 a check byte differs).
#include "cli/CliFiles.h"
#include "cli/Command.h"
#include "image/ConfigFile.h"
#include "image/OperatorText.h"

#include <iostream>
#include <memory>
#include <string>

namespace tarnex::cli {
namespace {

constexpr OperatorText kCheckLine{TARNEX_TEXT("CheckCommand", "%1: %2 (состояние %3)"), "%1: %2 (status %3)"};

int RunCheck(const std::string& path)
{
    ConfigurationImage image;
    const ConfigFileStatus status = LoadConfigFile(image, path);
    std::cout << Say(kCheckLine, {path, LoadStatusText(status), std::to_string(static_cast<int>(status))}) << "\n";
    static_assert(int{kConfigUnreadable} == int{kExitNo} && int{kConfigBadCheckByte} == int{kExitBadCheckByte});
    return status;
}

Runner Declare(CLI::App& sub)
{
    auto path = std::make_shared<std::string>();
    sub.add_option("FILE", *path, "the configuration file (*.cnt)")->required();
    return [path] { return RunCheck(*path); };
}

const CommandRegistration kRegistration{
    {"check", "check FILE", "tell whether a configuration file loads (exit code: its status 0/1/2)", "", Declare}};

} // namespace
} // namespace tarnex::cli
