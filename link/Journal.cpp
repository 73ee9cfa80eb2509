/*
 * Keeps the transfer journal as tab-separated text. FormatJournalLine writes an entry's nine
 * fields, and ParseJournalLine reads them back, rejecting lines whose time or byte count do not
 * fit. AppendJournal adds one formatted line to the file with a single write under an exclusive
 * flock, cutting off a partial write again. FilterJournal selects entries by IMEI folder name, and
 * the CSV functions turn entries into spreadsheet lines ending in CR LF.
 */
#include "link/Journal.h"

#include "image/OperatorText.h"

#include "link/BackupStore.h"
#include "link/UserData.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {

namespace {

// An eight-field line parses as a nine-field one with an empty file field.
constexpr std::size_t kOldFieldCount = 8; // before the file column
constexpr std::size_t kFieldCount = 9;

// Replaces tabs and line breaks with blanks, so a field can neither add a column nor split the
// line.
std::string Clean(const std::string& field)
{
    std::string out = field;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

// Every tab starts a new field, empty ones included: "a\t\tb" gives "a", "", "b", and a trailing
// tab gives a last empty field.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// "yyyy-mm-dd hh:mm:ss", then " +hh:mm" or " -hh:mm" on lines written since the offset
// is kept.
bool IsJournalTime(const std::string& time)
{
    // Only the first time.size() characters of the pattern are checked. A 19-character time
    // matches just the date and clock part; a 26-character one must also carry the sign and
    // offset.
    static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd sdd:dd";
    if (time.size() != 19 && time.size() != sizeof kPattern - 1)
        return false;
    for (std::size_t i = 0; i < time.size(); ++i) {
        const char c = time[i];
        const bool fits = kPattern[i] == 'd'   ? c >= '0' && c <= '9'
                          : kPattern[i] == 's' ? c == '+' || c == '-'
                                               : c == kPattern[i];
        if (!fits)
            return false;
    }
    return true;
}

bool IsCount(const std::string& text)
{
    // Nine digits at most keep the later std::stoi within int, since the largest, 999999999, is
    // below 2^31.
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

Refusal Failed(const std::filesystem::path& file, FileTrouble trouble)
{
    return About(file.string(), FileRefusal(trouble));
}

// Writes `line` at the end of the locked journal on a line of its own; a part-written
// line is cut off again. Nothing on success, else the cause.
Refusal AppendLocked(int fd, const std::string& line)
{
    // The size before the write is both where the last byte is read and where a partial write is
    // cut back to.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return FileRefusal(FileTroubleOf(errno));
    std::string text = line;
    char last = '\n';
    // An empty file or a failed read leaves last as '\n', so no break is added; a last line
    // without its break gets one first.
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        text.insert(text.begin(), '\n');
    ssize_t n;
    // Retries only a write that was interrupted before it wrote anything.
    do {
        n = ::write(fd, text.data(), text.size());
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(text.size()))
        return {};
    // A short write sets no error code, so it is taken as a full disk.
    const FileTrouble why = n < 0 ? FileTroubleOf(errno) : FileTrouble::NoSpace;
    // Only a write that put some bytes in the file needs cutting back.
    if (n > 0 && ::ftruncate(fd, st.st_size) != 0) {
        // The disk refused even the cut: the reader skips the half line.
    }
    return FileRefusal(why);
}

std::string CsvField(const std::string& text, char separator)
{
    // With ',' as separator, a"b becomes "a""b" and a,b becomes "a,b"; text without these
    // characters stays bare.
    if (text.find_first_of(std::string("\"\r\n") + separator) == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::string JournalActionTitle(const std::string& action)
{
    static constexpr struct {
        const char* action;
        OperatorText title;
    } kTitles[] = {
        {JournalAction::Program, {TARNEX_TEXT("Journal", "Программирование"), "Programming"}},
        {JournalAction::SafeProgram, {TARNEX_TEXT("Journal", "Программирование изменений"), "Programming the changes"}},
        {JournalAction::Read, {TARNEX_TEXT("Journal", "Чтение"), "Reading"}},
        {JournalAction::Compare, {TARNEX_TEXT("Journal", "Сравнение"), "Comparison"}},
        {JournalAction::Imei, {TARNEX_TEXT("Journal", "Чтение IMEI"), "Reading the IMEI"}},
    };
    for (const auto& row : kTitles)
        if (action == row.action)
            return Say(row.title);
    return action;
}

std::filesystem::path DefaultJournalPath()
{
    return UserDataFolder() / "journal.tsv";
}

std::string FormatJournalLine(const JournalEntry& e)
{
    std::string line;
    // Six text fields, each followed by a tab, then the count, backup and file: nine fields in
    // all.
    for (const std::string* field : {&e.time, &e.port, &e.imei, &e.version, &e.action, &e.result})
        line += Clean(*field) + '\t';
    line += std::to_string(e.bytesWritten) + '\t' + Clean(e.backup) + '\t' + Clean(e.file) + '\n';
    return line;
}

std::optional<JournalEntry> ParseJournalLine(const std::string& line)
{
    std::string text = line;
    // Strips one '\n' and then one '\r', so lines ending in CR LF parse as well.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    auto f = SplitTabs(text);
    if (f.size() == kOldFieldCount)
        f.emplace_back();
    // The count has already been checked as at most nine digits, so the stoi below gets only
    // digits.
    if (f.size() != kFieldCount || !IsJournalTime(f[0]) || !IsCount(f[6]))
        return std::nullopt;
    return JournalEntry{f[0], f[1], f[2], f[3], f[4], f[5], std::stoi(f[6]), f[7], f[8]};
}

Refusal AppendJournal(JournalEntry entry, const std::filesystem::path& file)
{
    // Only an empty time is filled; a given one is written as it is.
    if (entry.time.empty())
        entry.time = TextTimeStamp(std::chrono::system_clock::now());
    if (const auto folder = file.parent_path(); !folder.empty())
        if (Refusal refused = MakePrivateFolders(folder, folder))
            return refused;
    FileTrouble trouble;
    UniqueFd fd = OpenRegularFile(file, O_RDWR | O_APPEND | O_CREAT, trouble, 0600);
    if (!fd.valid())
        return Failed(file, trouble);
    // A journal an earlier version left readable to others becomes the user's alone.
    struct stat st {};
    // The mode is narrowed only on a file the effective user owns; a failed fchmod is ignored and
    // the append goes on.
    if (::fstat(fd.get(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) != 0600)
        ::fchmod(fd.get(), 0600);
    // The lock keeps the look at the last byte, the write and its undoing together;
    // the holder is another transfer of this user, which holds it for one write.
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return Failed(file, FileTroubleOf(errno));
    }
    const Refusal problem = AppendLocked(fd.get(), FormatJournalLine(entry));
    // The file is closed before either outcome is reported, and a write failure is reported in
    // preference to a failed close.
    const bool closed = fd.Close();
    if (problem)
        return About(file.string(), problem);
    if (!closed)
        return Failed(file, FileTroubleOf(errno));
    return {};
}

Refusal AppendJournal(const JournalEntry& entry)
{
    return AppendJournal(entry, DefaultJournalPath());
}

bool InJournalFilter(const JournalEntry& entry, const std::string& controller)
{
    // An empty filter keeps every entry.
    return controller.empty() || ControllerFolderName(entry.imei) == controller;
}

std::vector<JournalEntry> FilterJournal(const std::vector<JournalEntry>& entries, const std::string& controller)
{
    std::vector<JournalEntry> out;
    for (const auto& e : entries)
        if (InJournalFilter(e, controller))
            out.push_back(e);
    return out;
}

std::string SkippedJournalLinesNote(std::size_t skipped)
{
    return Say({TARNEX_TEXT("Journal", "Пропущено повреждённых строк журнала: %1"), "Damaged journal lines skipped: %1"},
               {std::to_string(skipped)});
}

std::string JournalCsvHeading(char separator)
{
    static constexpr OperatorText kColumns[] = {
        {TARNEX_TEXT("Journal", "Время"), "Time"},
        {TARNEX_TEXT("Journal", "Порт"), "Port"},
        {TARNEX_TEXT("Journal", "IMEI"), "IMEI"},
        {TARNEX_TEXT("Journal", "Версия"), "Version"},
        {TARNEX_TEXT("Journal", "Действие"), "Action"},
        {TARNEX_TEXT("Journal", "Результат"), "Result"},
        {TARNEX_TEXT("Journal", "Записано байт"), "Bytes written"},
        {TARNEX_TEXT("Journal", "Резервная копия"), "Backup"},
        {TARNEX_TEXT("Journal", "Файл"), "File"},
    };
    std::string line;
    for (const auto& column : kColumns)
        line += CsvField(Say(column), separator) + separator;
    // The separator after the last column is replaced by CR and LF follows, so the line ends in
    // the last column's name and CR LF.
    line.back() = '\r';
    return line + '\n';
}

std::string JournalCsvLine(const JournalEntry& e, char separator)
{
    const std::string fields[] = {
        e.time, e.port, e.imei.empty() ? std::string() : ControllerFolderName(e.imei), e.version,
        JournalActionTitle(e.action), e.result, std::to_string(e.bytesWritten), e.backup, e.file,
    };
    std::string line;
    for (const auto& field : fields)
        line += CsvField(field, separator) + separator;
    line.back() = '\r';
    return line + '\n';
}

} // namespace tarnex
