#pragma once
// What went wrong with the register, as a kind the callers act on (exit codes, a
// read-only window) and a message for the operator that names the cause and the remedy.
#include <optional>
#include <string>
#include <utility>

namespace tarnex::reg {

enum class Trouble {
    None,
    NotADatabase,      // the file is something else
    NewerSchema,       // made by a newer program
    SchemaNeedsOwner,  // tables missing or older, and this role may not make them
    Unreachable,       // the server or the file cannot be reached or opened
    ConnectionLost,    // the server went away during the work; nothing was written
    DiskFull,
    ReadOnly,          // this role or file may only read
    Busy,              // another program held the register too long
    NoSuchSite,
    NoSuchVersion,
    NameTaken,
    ImeiTaken,
    NotEmpty,          // a migration's target already holds sites
    BadInput,          // a name, a connection string, a parent version
    Failed,            // anything else the database refused
};

struct RegisterError {
    RegisterError() = default;
    RegisterError(Trouble k, std::string m, std::string d = {}) : kind(k), message(std::move(m)), detail(std::move(d)) {}

    Trouble kind = Trouble::None;
    std::string message;
    std::string detail; // the database's own words, when it gave some

    explicit operator bool() const { return kind != Trouble::None; }
};

// A value or the reason there is none.
template <class T>
struct Outcome {
    std::optional<T> value;
    RegisterError error;

    Outcome(T v) : value(std::move(v)) {}
    Outcome(RegisterError e) : error(std::move(e)) {}

    bool ok() const { return !error; }
    const T& operator*() const { return *value; }
    T& operator*() { return *value; }
    const T* operator->() const { return &*value; }
    T* operator->() { return &*value; }
};

} // namespace tarnex::reg
