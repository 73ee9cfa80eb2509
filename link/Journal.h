#pragma once
// The journal of transfers: one line per transfer, appended to a text file in the user
// data folder by the window and the command-line tool alike. Fields are separated by
// tabs, in this order: time, port, IMEI, version, action, result, bytes written, backup,
// file (lines written before the file was recorded end after the backup).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnex {

namespace JournalAction {
inline constexpr char Program[] = "program";
inline constexpr char SafeProgram[] = "safe-program";
inline constexpr char Read[] = "read";
inline constexpr char Compare[] = "compare";
inline constexpr char Imei[] = "imei";
} // namespace JournalAction

// The window's name of an action ("Программирование", ...); the action itself otherwise.
std::string JournalActionTitle(const std::string& action);

struct JournalEntry {
    std::string time;     // local "yyyy-mm-dd hh:mm:ss"
    std::string port;
    std::string imei;     // the IMEI reply text, empty when not known
    std::string version;  // empty when the controller did not answer
    std::string action;   // one of JournalAction
    std::string result;   // the result label as shown
    int bytesWritten = 0;
    std::string backup;   // path of the backup kept or reused, empty when none
    std::string file;     // the configuration file programmed, compared or read into; empty when none

    bool operator==(const JournalEntry&) const = default;
};

// <UserDataFolder>/journal.tsv
std::filesystem::path DefaultJournalPath();

// One line, newline included. Tabs and line breaks inside a field become blanks.
std::string FormatJournalLine(const JournalEntry& entry);
// nullopt for a line that is not a journal line (wrong number of fields).
std::optional<JournalEntry> ParseJournalLine(const std::string& line);

// Appends with a single write to a file opened for appending, so lines of transfers
// running at the same time (threads or processes) never mix. Creates the folder. False
// with `error` set when the line could not be written whole.
bool AppendJournal(const JournalEntry& entry, const std::filesystem::path& file, std::string& error);

// The same into DefaultJournalPath(), with the time set to now when it is empty.
bool AppendJournal(JournalEntry entry, std::string& error);

// The lines in file order; lines that are not journal lines are skipped. Empty when the
// file does not exist yet.
std::vector<JournalEntry> ReadJournal(const std::filesystem::path& file);

// Entries whose IMEI folder name (see ControllerFolderName) is `controller`; all when empty.
std::vector<JournalEntry> FilterJournal(const std::vector<JournalEntry>& entries, const std::string& controller);

} // namespace tarnex
