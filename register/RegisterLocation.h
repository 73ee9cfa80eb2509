#pragma once
// Which register the program works with: a SQLite file (by default
// $XDG_DATA_HOME/tarnex/register.sqlite, made on first use) or a PostgreSQL database
// named the way libpq names one. The choice comes from --register, else from the
// environment variable TARNEX_REGISTER, else the default file. No password is ever
// taken here: libpq's own means (~/.pgpass, a service file, peer or certificate
// authentication) supply it.
#include <filesystem>
#include <optional>
#include <string>

namespace tarnex::reg {

enum class Engine { SQLite, PostgreSQL };

struct Location {
    Engine engine = Engine::SQLite;
    std::filesystem::path file; // SQLite
    // PostgreSQL: libpq keyword/value pairs, each value quoted ("host='db' dbname='sites'").
    std::string connection;
    // How messages name it: the file, or the connection as given.
    std::string shown;
};

struct LocationChoice {
    std::optional<Location> location;
    std::string error; // why `text` names no register, with what to write instead
};

// <UserDataFolder>/register.sqlite
std::filesystem::path DefaultRegisterFile();

// The name of the environment variable that names the register when --register does not.
inline constexpr char kRegisterVariable[] = "TARNEX_REGISTER";

// `text` as the register it names:
//   postgresql://... or postgres://...  a libpq URI
//   keyword=value ...                   a libpq connection string ("host=db dbname=sites")
//   sqlite:PATH, or a text holding '/' or ending in .sqlite, .sqlite3 or .db: a SQLite file
//   any other word                      a libpq service name (pg_service.conf)
// An empty text means the default file.
LocationChoice ParseLocation(const std::string& text);

// --register's text when given, else TARNEX_REGISTER's, else the default file.
LocationChoice ChooseLocation(const std::string& given);

} // namespace tarnex::reg
