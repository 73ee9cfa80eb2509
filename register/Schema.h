#pragma once
// The register's tables, the same on SQLite and PostgreSQL, and how a database is
// brought to this program's schema: numbered migrations, each run once and in order,
// recorded in the one-row table schema_version. A database whose schema is newer than
// the program knows is refused and left untouched.
#include "register/SqlConnection.h"

namespace tarnex::reg {

// The schema this program writes.
constexpr int kSchemaVersion = 1;

// Makes the tables of an empty database, or brings an older schema up to date, in one
// transaction. Nothing changes when the schema is already this one.
RegisterError BringSchemaUpToDate(SqlConnection& connection);

// The same inside a transaction the caller holds (a copy that must be all or nothing).
RegisterError BringSchemaUpToDateIn(SqlConnection& connection);

// PostgreSQL: the group roles tarnex_writer (reads and writes) and tarnex_reader
// (reads only), made when missing, with the grants on every table of the register.
// Installers' login roles are made members of one of them. Versions are never updated
// or deleted by either: the history is kept by the database itself.
RegisterError MakeRoles(SqlConnection& connection);

} // namespace tarnex::reg
