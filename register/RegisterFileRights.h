#pragma once
// A SQLite register inside the program's data folder holds what the backups hold (SIM
// PINs, access codes, key codes), so it gets their rights: its folders the user's alone
// (0700) and the file 0600 whatever the umask, made so before SQLite first opens it
// (SQLite gives its -wal and -shm files the rights of the file). A register file
// elsewhere, a shared folder chosen on purpose, keeps the rights it is given; only its
// missing folders are made.
#include <filesystem>
#include <string>

namespace tarnex::reg {

// Empty when the file may be opened, else what stands in the way for the operator.
std::string PrepareRegisterFile(const std::filesystem::path& file);

} // namespace tarnex::reg
