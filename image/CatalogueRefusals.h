#pragma once
// Why a value, a JSON document or a key list is refused: the texts the field catalogue,
// the documents and the key lists give, each in Russian and English (a Refusal says it
// in the interface's language). %1, %2 are what the text names: a number, a range, an
// echo of the refused data (made terminal-safe by the caller).
#include "image/OperatorText.h"

namespace tarnex::refusal {

// Values of the catalogue's fields.
extern const OperatorText kYesOrNo;
extern const OperatorText kListItem;       // %1 the items: 0 "…", 1 "…"
extern const OperatorText kWholeNumber;
extern const OperatorText kRange;          // %1 the range: 0-60 s
extern const OperatorText kWholeNumberIn;  // %1 the range
extern const OperatorText kSteps;          // %1 the range, %2 the step
extern const OperatorText kSecondsUnit;
extern const OperatorText kMinutesUnit;
extern const OperatorText kText;
extern const OperatorText kDigits;
extern const OperatorText kExactDigits;    // %1 how many
extern const OperatorText kMostDigits;     // %1 how many
extern const OperatorText kPhoneCharacters;
extern const OperatorText kPhoneLength;    // %1 how many
extern const OperatorText kUnshowable;     // %1 the character: U+001B
extern const OperatorText kNotWindows1251;
extern const OperatorText kMostCharacters; // %1 how many
extern const OperatorText kKeyCode;
extern const OperatorText kEmptyRowCode;
extern const OperatorText kTime;
extern const OperatorText kSmsCode;
extern const OperatorText kNotBelow;       // %1 the other field, %2 its value
extern const OperatorText kNotAbove;       // %1 the other field, %2 its value

// JSON documents.
extern const OperatorText kDocument;       // where an error of the whole document is
extern const OperatorText kTrueOrFalse;
extern const OperatorText kNoSuchField;
extern const OperatorText kHexDigits;      // %1 how many
extern const OperatorText kReservedKey;
extern const OperatorText kHexPairs;
extern const OperatorText kNotReserved;    // %1 AREA+OFFSET
extern const OperatorText kJsonObject;
extern const OperatorText kSectionObject;  // %1 the section
extern const OperatorText kNotJson;        // %1 the byte the parser stopped at
extern const OperatorText kFormat;         // %1 the format's name
extern const OperatorText kVersion;        // %1 the version
extern const OperatorText kUnknownSection; // %1 the member

// Key lists (CSV).
extern const OperatorText kUnclosedQuote;
extern const OperatorText kFieldCount;     // %1 how many
extern const OperatorText kRow;            // %1 the cell, %2 the last row
extern const OperatorText kRowTwice;       // %1 the row, %2 the other line
extern const OperatorText kBadCode;        // %1 the cell, %2 why
extern const OperatorText kCodeTwice;      // %1 the code, %2 the other line
extern const OperatorText kNotUtf8;
extern const OperatorText kBadName;        // %1 the cell, %2 why
extern const OperatorText kBadPerimeters;  // %1 the cell, %2 the last perimeter
extern const OperatorText kNoFreeRow;      // %1 the rows of the table
extern const OperatorText kLine;           // %1 the line of the file, %2 why

} // namespace tarnex::refusal
