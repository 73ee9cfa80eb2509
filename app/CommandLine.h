#pragma once
// The program's command line: tarnex [--port DEVICE | --demo] [--home] [--register REGISTER] [FILE.cnt]
#include <QStringList>

#include <optional>
#include <string>

namespace tarnex::app {

struct CommandLine {
    std::optional<std::string> port;
    bool demo = false; // talk to the controller emulator instead of a controller
    bool home = false; // work in the home folder, wherever the program was started
    // The site register for this run: a SQLite file, a libpq connection string or service name.
    std::optional<QString> registerText;
    bool help = false;
    bool version = false;
    // A configuration file to open at start, as "Открыть" would (a file manager's "Open with").
    std::optional<QString> file;
    QString error; // set when the line cannot be used; the message for stderr
};

// `arguments` as QCoreApplication::arguments() gives them (the program first, Qt's own
// options already taken out).
CommandLine ParseCommandLine(const QStringList& arguments);

// Whether the window has a screen to go on: the platform asked for (-platform NAME, else
// QT_QPA_PLATFORM) or, by default, an X or Wayland display named in the environment. Qt
// ends the process with an abort when it finds none, so this is asked before it starts.
bool DisplayAvailable(const QStringList& arguments);

inline constexpr char kUsage[] =
    "Usage: tarnex [--port DEVICE | --demo] [--home] [--register REGISTER] [FILE.cnt]\n"
    "  FILE.cnt       open this configuration file at start\n"
    "  --port DEVICE  use this serial port for this run (COM1..COM8, ttyUSB0,\n"
    "                 /dev/ttyUSB0, ...); the port stored in RODOred.cfg stays as it\n"
    "                 is unless a port is chosen in the \"COM порт...\" dialog\n"
    "  --demo         demonstration without a controller: starts the controller\n"
    "                 emulator tarnex-sim on a pseudo-terminal and uses it as the\n"
    "                 port for this run\n"
    "  --home         work in the home folder, wherever the program is started\n"
    "                 from (the menu entry starts it so); FILE.cnt is still found\n"
    "                 from where it starts\n"
    "  --register REGISTER\n"
    "                 the site register for this run: a SQLite file, or a PostgreSQL\n"
    "                 database as a libpq connection string (\"host=db dbname=tarnex\",\n"
    "                 postgresql://db/tarnex) or service name; else TARNEX_REGISTER,\n"
    "                 else the choice in \"Реестр объектов...\", else the file below.\n"
    "                 No password is taken: libpq's ~/.pgpass, service file, peer or\n"
    "                 certificate authentication supply it\n"
    "  --help         show this text\n"
    "  --version      show the program's version\n"
    "\n"
    "Files:\n"
    "  default.cnt    the working configuration, loaded at start and saved at exit,\n"
    "                 in the folder the program works in (where it starts, or the\n"
    "                 home folder with --home)\n"
    "  RODOred.cfg    the chosen port (COM1..COM8), in the same folder\n"
    "  RODOred.port   beside it: the name of any other port (/dev/ttyUSB0, COM12),\n"
    "                 used when RODOred.cfg says COM2, removed when one of\n"
    "                 COM1..COM8 is chosen\n"
    "  ~/.local/share/tarnex/backups/\n"
    "                 the controllers' backups, a folder per controller (its IMEI)\n"
    "  ~/.local/share/tarnex/journal.tsv\n"
    "                 the journal of every transfer (\"Файл\" > \"Журнал операций\")\n"
    "  ~/.local/share/tarnex/register.sqlite\n"
    "                 the site register by default (\"Файл\" > \"Объекты...\")\n"
    "  ($XDG_DATA_HOME/tarnex in place of ~/.local/share/tarnex when that is set)\n";

} // namespace tarnex::app
