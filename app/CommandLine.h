#pragma once
// The program's command line: tarnex [--port DEVICE | --demo] [FILE.cnt]
#include <QStringList>

#include <optional>
#include <string>

namespace tarnex::app {

struct CommandLine {
    std::optional<std::string> port;
    bool demo = false; // talk to the controller emulator instead of a controller
    bool help = false;
    bool version = false;
    // A configuration file to open at start, as "Открыть" would (a file manager's "Open with").
    std::optional<QString> file;
    QString error; // set when the line cannot be used; the message for stderr
};

// `arguments` as QCoreApplication::arguments() gives them (the program first, Qt's own
// options already taken out).
CommandLine ParseCommandLine(const QStringList& arguments);

inline constexpr char kUsage[] =
    "Usage: tarnex [--port DEVICE | --demo] [FILE.cnt]\n"
    "  FILE.cnt       open this configuration file at start\n"
    "  --port DEVICE  use this serial port for this run (COM1..COM8, ttyUSB0, /dev/ttyUSB0, ...);\n"
    "                 the port stored in RODOred.cfg stays as it is unless a port is chosen\n"
    "                 in the \"COM порт...\" dialog\n"
    "  --demo         demonstration without a controller: starts the controller emulator\n"
    "                 tarnex-sim on a pseudo-terminal and uses it as the port for this run\n"
    "  --help         show this text\n"
    "  --version      show the program's version\n";

} // namespace tarnex::app
