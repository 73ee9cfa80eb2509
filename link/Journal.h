#pragma once
// The journal of transfers: one line per transfer, appended to a text file in the user
// data folder by the window and the command-line tool alike. Fields are separated by
// tabs, in this order: time, port, IMEI, version, action, result, bytes written, backup,
// file. Lines written before the file column existed have the first eight and still read.
#include "image/SafeFile.h"

#include <cstddef>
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
    std::string time;     // local "yyyy-mm-dd hh:mm:ss +hh:mm" (older lines lack the offset)
    std::string port;
    std::string imei;     // the IMEI reply text, empty when not known
    std::string version;  // empty when the controller did not answer
    std::string action;   // one of JournalAction
    std::string result;   // the result label as shown
    int bytesWritten = 0;
    std::string backup;   // path of the backup kept or reused, empty when none
    std::string file;     // the configuration file programmed, read into or compared; empty when none

    bool operator==(const JournalEntry&) const = default;
};

// <UserDataFolder>/journal.tsv
std::filesystem::path DefaultJournalPath();

// One line, newline included. Tabs and line breaks inside a field become blanks.
std::string FormatJournalLine(const JournalEntry& entry);
// nullopt for a line that is not a whole journal line: a wrong number of fields, a time
// that is no time (a line glued to the half of another, a line written without its
// time), a byte count that is no number.
std::optional<JournalEntry> ParseJournalLine(const std::string& line);

// Appends one line, in a single write under a lock on the file, so lines of transfers
// running at the same time (threads or processes) never mix. The line starts on a line
// of its own even when the journal's last line lacks its break, and a line the disk
// could take only in part is cut off again. The journal and its folder are made the
// user's alone (0600, 0700); anything but a regular file at its name is refused without
// waiting. An entry without a time gets now. Nothing when the line was written, else
// the refusal naming the file and the cause.
Refusal AppendJournal(JournalEntry entry, const std::filesystem::path& file);

// The same into DefaultJournalPath().
Refusal AppendJournal(const JournalEntry& entry);
// A string variable given beside the entry would otherwise be taken for the journal's
// path: a caller that means to get the reason back reads the returned refusal instead.
Refusal AppendJournal(const JournalEntry& entry, std::string& notAPath) = delete;

// Reads a journal from its end, newest line first, holding no more than a chunk and one
// line at a time, so a journal of any size shows its newest lines at once. Damaged
// lines are skipped and counted.
class JournalReader {
public:
    // A journal that does not exist yet reads as empty; one that cannot be read (a FIFO
    // at its name, no access) reads as empty with Error() set.
    explicit JournalReader(const std::filesystem::path& file, std::size_t chunkBytes = std::size_t{64} << 10);

    // Why the journal could not be read (to its start); nothing when it could.
    const Refusal& Error() const { return error_; }
    // The next older entry; false once the start of the journal is passed.
    bool Previous(JournalEntry& entry);
    // Damaged lines passed so far.
    std::size_t Skipped() const { return skipped_; }

private:
    bool PreviousLine(std::string& line, bool& tooLong);
    bool ReadChunkBefore();

    UniqueFd fd_;
    Refusal error_;
    std::size_t chunkBytes_;
    off_t unread_ = 0;      // the bytes before this offset are not read yet
    std::string buffer_;    // read but not yet returned: a tail of [unread_, end)
    bool dropping_ = false; // inside a line too long to keep
    std::size_t skipped_ = 0;
};

// Longer lines are damaged (a journal line is a few hundred bytes).
inline constexpr std::size_t kMaxJournalLine = 64 * 1024;

// The whole journal in file order (oldest first); `skipped` gets the number of damaged
// lines. Empty when the file does not exist yet.
std::vector<JournalEntry> ReadJournal(const std::filesystem::path& file, std::size_t* skipped = nullptr);

// Entries whose IMEI folder name (see ControllerFolderName) is `controller`; all when empty.
std::vector<JournalEntry> FilterJournal(const std::vector<JournalEntry>& entries, const std::string& controller);
bool InJournalFilter(const JournalEntry& entry, const std::string& controller);

// "Damaged journal lines skipped: N", in the interface's language.
std::string SkippedJournalLinesNote(std::size_t skipped);

// The journal as a CSV list for a spreadsheet: a heading in the interface's language,
// then one line per entry as the journal window shows it (the action's name, the IMEI
// folder name). Lines end in CR LF; a field holding the separator, a quote or a line
// break is quoted.
std::string JournalCsvHeading(char separator = ',');
std::string JournalCsvLine(const JournalEntry& entry, char separator = ',');

} // namespace tarnex
