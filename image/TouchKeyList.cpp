/*
 * Reads and writes the touch key table as CSV of row, code, name and perimeters. Writing lists
 * each used slot under its row number; reading strips a byte order mark, picks ';' or ',' from the
 * first line, splits records with ParseCsv and passes every record but blanks and a leading header
 * to ListReader. ListReader checks each record as read, remembering which line claimed each row
 * and code, then gives free rows to the lines that named none. The image is touched only when no
 * problem was found, and then the whole table is rewritten, so slots absent from the list become
 * empty.
 */
#include "image/TouchKeyList.h"

#include "image/CatalogueRefusals.h"
#include "image/FieldCatalogue.h"
#include "image/PerimeterFields.h"
#include "image/TextTrim.h"
#include "image/Windows1251.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace tarnex {

namespace {

constexpr int kRows = TouchKeyRecord::kCount;

// Field names count keys from 1, so key 0 is "key.1.code".
const CatalogueField& KeyField(int key, const char* part)
{
    return *FindField("key." + std::to_string(key + 1) + "." + part);
}

struct CsvField {
    std::string text;
    bool quoted = false;
};

struct CsvRecord {
    int line = 0;
    std::vector<CsvField> fields;
    bool unclosedQuote = false;
};

// RFC 4180 records; a quoted field may span lines, so each record keeps the line it
// starts on.
std::vector<CsvRecord> ParseCsv(std::string_view text, char separator)
{
    std::vector<CsvRecord> records;
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        CsvField field;
        bool inQuotes = false;
        while (i < text.size()) {
            const char c = text[i];
            if (inQuotes) {
                if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    field.text += '"';
                    i += 2;
                    continue;
                }
                if (c == '"')
                    inQuotes = false;
                else
                    field.text += c;
                // A line break inside quotes is kept in the field and still counted, so the next
                // record's line number stays right.
                if (c == '\n')
                    ++line;
                ++i;
                continue;
            }
            if (c == separator) {
                record.fields.push_back(std::move(field));
                field = {};
            } else if (c == '\n' || c == '\r') {
                // "\r\n", a lone "\r" and a lone "\n" each end the record and count as one line.
                i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
                ++line;
                break;
            } else if (c == '"' && !field.quoted && Trimmed(field.text).empty()) {
                field.text.clear();
                field.quoted = true;
                inQuotes = true;
            } else {
                field.text += c;
            }
            ++i;
        }
        // A record that ends inside quotes has swallowed the rest of the text; the reader refuses
        // it.
        record.unclosedQuote = inQuotes;
        record.fields.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return records;
}

std::string Quoted(const std::string& text)
{
    // Any separator, quote, line break or blank at either end makes the text quoted, with inner
    // quotes doubled: a"b becomes "a""b".
    const bool plain = text.find_first_of(",;\"\r\n") == std::string::npos && Trimmed(text) == text;
    if (plain)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives how many continuation bytes follow: 0xD0 has top bits 110 and takes
        // one, 0xE2 takes two, 0xF0 takes three, and a stray continuation byte or anything else
        // fails.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // The sequence must fit in what is left of the text, so a lead byte cut off at the end
        // fails.
        if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) >> 6) != 0x2)
                return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Only ASCII letters change, so Cyrillic bytes in a code pass through as they are.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

std::string PerimetersText(perimeter::KeyPerimeters perimeters)
{
    std::string text;
    for (int p = 0; p < perimeter::kCount; ++p)
        if (perimeters.contains(p))
            text += (text.empty() ? "" : " ") + std::to_string(p + 1);
    return text;
}

std::optional<perimeter::KeyPerimeters> ParsePerimeters(std::string_view text)
{
    perimeter::KeyPerimeters perimeters;
    for (char c : text) {
        // Digits from 1 up to the perimeter count select perimeters, and blanks, commas,
        // semicolons and '+' only separate them: "1 3" and "1+3" both give perimeters 0 and 2, and
        // an empty text gives none.
        if (c >= '1' && c <= '0' + perimeter::kCount)
            perimeters = perimeters.with(c - '1', true);
        else if (c != ' ' && c != ',' && c != ';' && c != '+')
            return std::nullopt;
    }
    return perimeters;
}

struct KeyRow {
    int line = 0;
    // -1 marks a refused row number, which keeps the line out of placeUnnumbered.
    int row = 0; // 1-48; 0 until a line without a row number is given one
    std::string code;
    std::string name;
    perimeter::KeyPerimeters perimeters;
};

class ListReader {
public:
    // Every check runs and may add a problem, and the row is kept either way, since the image is
    // changed only when no problem was found at all.
    void read(const CsvRecord& record)
    {
        line_ = record.line;
        const auto& f = record.fields;
        if (record.unclosedQuote)
            return problem(Refusal(refusal::kUnclosedQuote));
        if (f.size() > 4)
            return problem(Refusal(refusal::kFieldCount, {std::to_string(f.size())}));
        // Quoted fields are kept as written; unquoted ones lose blanks at either end, and missing
        // fields read as empty.
        auto text = [&](std::size_t i) { return i < f.size() ? (f[i].quoted ? f[i].text : Trimmed(f[i].text)) : ""; };

        KeyRow key;
        key.line = line_;
        const std::string row = text(0);
        if (!row.empty()) {
            // At most two digits are taken, so "07" is row 7, while "100" or "x" becomes 0 and is
            // refused like 49.
            const bool digits = row.size() <= 2 && std::all_of(row.begin(), row.end(), [](char c) { return c >= '0' && c <= '9'; });
            key.row = digits ? std::stoi(row) : 0;
            if (key.row < 1 || key.row > kRows) {
                problem(Refusal(refusal::kRow, {TerminalSafeText(row), std::to_string(kRows)}));
                key.row = -1;
            } else if (const auto other = lineOfRow_.find(key.row); other != lineOfRow_.end()) {
                // A repeated row is reported with the line that first claimed it; the later line
                // keeps that row number too.
                problem(Refusal(refusal::kRowTwice, {row, std::to_string(other->second)}));
            } else {
                lineOfRow_[key.row] = line_;
            }
        }

        // Codes are compared after upper-casing, so "0a1b" and "0A1B" count as the same key, and
        // the check uses key 1's field for every row.
        key.code = Upper(text(1));
        if (const Refusal reason = CheckValue(KeyField(0, "code"), key.code))
            problem(Refusal(refusal::kBadCode, {TerminalSafeText(key.code), reason}));
        else if (!key.code.empty()) {
            // Only non-empty codes must be unique; any number of lines may leave the code empty.
            if (const auto other = lineOfCode_.find(key.code); other != lineOfCode_.end())
                problem(Refusal(refusal::kCodeTwice, {key.code, std::to_string(other->second)}));
            else
                lineOfCode_[key.code] = line_;
        }

        key.name = text(2);
        // The name is checked for UTF-8 before the field's own check, which then sees only valid
        // text.
        if (!IsUtf8(key.name))
            problem(Refusal(refusal::kNotUtf8));
        else if (const Refusal reason = CheckValue(KeyField(0, "user"), key.name))
            problem(Refusal(refusal::kBadName, {TerminalSafeText(key.name), reason}));

        const std::string perimeters = text(3);
        if (const auto parsed = ParsePerimeters(perimeters))
            key.perimeters = *parsed;
        else
            problem(Refusal(refusal::kBadPerimeters,
                            {TerminalSafeText(perimeters), std::to_string(perimeter::kCount)}));

        rows_.push_back(std::move(key));
    }

    // Gives positions to the lines that named none, in their order.
    void placeUnnumbered()
    {
        int next = 1;
        for (KeyRow& key : rows_) {
            if (key.row != 0)
                continue;
            // Rows named by any line, even later ones, are skipped, so unnumbered lines fill the
            // lowest free rows in their order.
            while (next <= kRows && lineOfRow_.count(next))
                ++next;
            if (next > kRows) {
                // These problems come after all reads, so line_ is set back to the key's line for
                // problem() to record.
                line_ = key.line;
                problem(Refusal(refusal::kNoFreeRow, {std::to_string(kRows)}));
                continue;
            }
            key.row = next++;
        }
    }

    void apply(ConfigurationImage& image) const
    {
        // Every slot is cleared first, so the list replaces the whole table rather than adding to
        // it.
        for (int k = 0; k < kRows; ++k) {
            SetField(image, KeyField(k, "code"), std::string());
            SetField(image, KeyField(k, "user"), std::string());
            perimeter::WriteKeyPerimeters(image, k, {});
        }
        for (const KeyRow& key : rows_) {
            const int k = key.row - 1;
            SetField(image, KeyField(k, "code"), key.code);
            SetField(image, KeyField(k, "user"), key.name);
            perimeter::WriteKeyPerimeters(image, k, key.perimeters);
        }
    }

    std::vector<KeyListProblem> problems() const
    {
        std::vector<KeyListProblem> sorted = problems_;
        // The sort is stable, so problems of the same line keep the order they were found in, and
        // those from placeUnnumbered move among the others by their line.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
        return sorted;
    }

private:
    void problem(Refusal reason) { problems_.push_back({line_, std::move(reason)}); }

    int line_ = 0;
    std::vector<KeyRow> rows_;
    std::map<int, int> lineOfRow_;
    std::map<std::string, int> lineOfCode_;
    std::vector<KeyListProblem> problems_;
};

bool IsHeader(const CsvRecord& record)
{
    // A first record whose first field is "row" in any ASCII case is taken as the header and
    // skipped.
    return !record.fields.empty() && Upper(Trimmed(record.fields[0].text)) == "ROW";
}

bool IsBlank(const CsvRecord& record)
{
    // An empty or blank unquoted line is skipped, while a line holding only "" is read as a
    // record.
    return record.fields.size() == 1 && !record.fields[0].quoted && Trimmed(record.fields[0].text).empty();
}

} // namespace

std::string WriteKeyListCsv(const ConfigurationImage& image, char separator)
{
    std::string header(kKeyListHeader);
    // The header row takes the same separator as the rows below it.
    std::replace(header.begin(), header.end(), ',', separator);
    std::string csv = header + "\n";
    for (int k = 0; k < kRows; ++k) {
        const std::string code = std::get<std::string>(KeyField(k, "code").get(image));
        const std::string name = std::get<std::string>(KeyField(k, "user").get(image));
        const perimeter::KeyPerimeters perimeters = perimeter::ReadKeyPerimeters(image, k);
        // Slots with no code, no name and no perimeter are left out, so a list of all-empty slots
        // is just the header.
        if (code.empty() && name.empty() && perimeters.bits() == 0)
            continue;
        csv += std::to_string(k + 1) + separator + code + separator + Quoted(name) + separator +
               PerimetersText(perimeters) + "\n";
    }
    return csv;
}

std::vector<KeyListProblem> ReadKeyListCsv(std::string_view text, ConfigurationImage& image)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    // ';' is chosen only when the first line has a semicolon and no comma;
    // "row;code;name;perimeters" gives ';', while a line with both, or with neither, gives ','.
    const char separator =
        firstLine.find(';') != std::string_view::npos && firstLine.find(',') == std::string_view::npos ? ';' : ',';

    ListReader reader;
    bool first = true;
    for (const CsvRecord& record : ParseCsv(text, separator)) {
        if (IsBlank(record))
            continue;
        if (first && IsHeader(record)) {
            first = false;
            continue;
        }
        first = false;
        reader.read(record);
    }
    reader.placeUnnumbered();
    std::vector<KeyListProblem> problems = reader.problems();
    // Any problem leaves the image as it was, so a list is applied whole or not at all.
    if (problems.empty())
        reader.apply(image);
    return problems;
}

std::string KeyListProblemText(const KeyListProblem& problem)
{
    return Refusal(refusal::kLine, {std::to_string(problem.line), problem.reason}).Text();
}

std::string KeyListProblemsText(const std::vector<KeyListProblem>& problems)
{
    std::string text;
    for (const auto& p : problems)
        text += KeyListProblemText(p) + "\n";
    return text;
}

} // namespace tarnex
