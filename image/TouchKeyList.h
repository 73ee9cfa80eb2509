#pragma once
// The touch-key table as a CSV list, to carry a site's keys to another controller or to
// keep them in a spreadsheet. One line per row of the table that holds anything:
//
//   row,code,name,perimeters
//   1,0123456789ABCDEF,Иванов,1 3
//
// row is the table position 1-48, code 16 hex digits (empty for no key), name the user
// name in UTF-8 (at most 8 Windows-1251 characters in the image), perimeters the
// numbers 1-4 of the perimeters that accept the key. Fields holding a separator, a
// quote or surrounding blanks are quoted, quotes doubled.
#include "image/ConfigurationImage.h"
#include "image/Refusal.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

// A line of a key list that cannot be taken, and why (the cells it echoes made
// terminal-safe). `line` is the 1-based line of the file the row starts on.
struct KeyListProblem {
    int line;
    Refusal reason;
};

inline constexpr std::string_view kKeyListHeader = "row,code,name,perimeters";

// The list with `separator` between fields: ',' or ';' (what a spreadsheet set to a
// language with a decimal comma reads).
std::string WriteKeyListCsv(const ConfigurationImage& image, char separator = ',');

// Replaces the key table with the list: a row the list does not name is left empty (no
// code, no name, no perimeter; bits 4-7 of its perimeter byte keep their value). A
// line may leave its row empty: it takes the first position no line names. The header
// line is optional; a file whose first line holds ';' and no ',' is read with ';' as the
// separator (spreadsheets set to Russian write that). Every problem of the list is
// returned in line order; `image` changes only when there is none.
std::vector<KeyListProblem> ReadKeyListCsv(std::string_view text, ConfigurationImage& image);

// "line 3: ..." in the interface's language.
std::string KeyListProblemText(const KeyListProblem& problem);
// The same, a line each.
std::string KeyListProblemsText(const std::vector<KeyListProblem>& problems);

} // namespace tarnex
