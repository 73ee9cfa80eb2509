/*
 * Defines every refusal text once as an OperatorText pair: the Russian form wrapped in TARNEX_TEXT
 * under "CatalogueRefusal", then the English. The texts fall into three groups: values of
 * catalogue fields, JSON documents and CSV key lists. Many are predicates beginning "must", made
 * to follow a field's name or a line prefix.
 */
#include "image/CatalogueRefusals.h"

namespace tarnex::refusal {

// The reasons follow "field: " (or "line 3: "), so they start in lower case.
const OperatorText kYesOrNo{TARNEX_TEXT("CatalogueRefusal", "нужно yes или no (да или нет)"), "must be yes or no"};
// %1 lists the items with their codes, so the operator sees both forms the value may take.
const OperatorText kListItem{TARNEX_TEXT("CatalogueRefusal", "нужен пункт списка, его текст или код: %1"),
                             "must be one of the list's items, its text or its code: %1"};
const OperatorText kWholeNumber{TARNEX_TEXT("CatalogueRefusal", "нужно целое число"), "must be a whole number"};
// %1 is a whole range with its unit, e.g. "must be 0-60 s"; kWholeNumberIn takes the same kind of
// range.
const OperatorText kRange{TARNEX_TEXT("CatalogueRefusal", "допустимо %1"), "must be %1"};
const OperatorText kWholeNumberIn{TARNEX_TEXT("CatalogueRefusal", "нужно целое число, %1"),
                                  "must be a whole number, %1"};
// Has no verb: it reads as a range with a step, e.g. "0-60 s in steps of 5", the kind of text a
// range placeholder takes.
const OperatorText kSteps{TARNEX_TEXT("CatalogueRefusal", "%1 с шагом %2"), "%1 in steps of %2"};
const OperatorText kSecondsUnit{TARNEX_TEXT("CatalogueRefusal", "с"), "s"};
const OperatorText kMinutesUnit{TARNEX_TEXT("CatalogueRefusal", "мин"), "min"};
const OperatorText kText{TARNEX_TEXT("CatalogueRefusal", "нужен текст"), "must be a text"};
const OperatorText kDigits{TARNEX_TEXT("CatalogueRefusal", "допустимы только десятичные цифры"),
                           "must be decimal digits"};
// %1 is a count, e.g. "must be exactly 4 digits"; kMostDigits words an upper bound the same way.
const OperatorText kExactDigits{TARNEX_TEXT("CatalogueRefusal", "нужно ровно %1 цифры"), "must be exactly %1 digits"};
const OperatorText kMostDigits{TARNEX_TEXT("CatalogueRefusal", "не более %1 цифр"), "must be at most %1 digits"};
const OperatorText kPhoneCharacters{TARNEX_TEXT("CatalogueRefusal", "допустимы десятичные цифры и «+» в начале"),
                                    "must be decimal digits, with an optional leading \"+\""};
// The limit counts the leading "+" as a character: with a limit of 12, the "+" and 11 digits fit.
const OperatorText kPhoneLength{TARNEX_TEXT("CatalogueRefusal", "не более %1 знаков, считая «+»"),
                                "must be at most %1 characters, the \"+\" included"};
const OperatorText kUnshowable{TARNEX_TEXT("CatalogueRefusal", "содержит символ, который нельзя показать (%1)"),
                               "holds a character that cannot be shown (%1)"};
const OperatorText kNotWindows1251{TARNEX_TEXT("CatalogueRefusal", "содержит символ, которого нет в Windows-1251"),
                                   "holds a character that Windows-1251 has not"};
const OperatorText kMostCharacters{TARNEX_TEXT("CatalogueRefusal", "не более %1 символов"),
                                   "must be at most %1 characters"};
// An empty code means a row without a key; kEmptyRowCode refuses typing the stored empty-row
// patterns as a code and points to the empty code instead.
const OperatorText kKeyCode{TARNEX_TEXT("CatalogueRefusal", "нужно 16 шестнадцатеричных цифр или пусто, если ключа нет"),
                            "must be 16 hex digits, or empty for no key"};
const OperatorText kEmptyRowCode{
    TARNEX_TEXT("CatalogueRefusal",
                "так хранится пустая строка таблицы (все нули или все F): для строки без ключа оставьте код пустым"),
    "marks an empty row (all zeros or all F): leave the code empty for no key"};
const OperatorText kTime{TARNEX_TEXT("CatalogueRefusal", "нужно время чч:мм, 00:00-23:59"),
                         "must be a time hh:mm, 00:00-23:59"};
const OperatorText kSmsCode{TARNEX_TEXT("CatalogueRefusal", "допустимы только буквы и цифры"),
                            "must be letters and digits only"};
// For a rule between two fields: %1 names the other field and %2 gives its value, so the text
// reads "must not be below", then that field and its value in brackets.
const OperatorText kNotBelow{TARNEX_TEXT("CatalogueRefusal", "не может быть ниже %1 (%2)"),
                             "must not be below %1 (%2)"};
const OperatorText kNotAbove{TARNEX_TEXT("CatalogueRefusal", "не может быть выше %1 (%2)"),
                             "must not be above %1 (%2)"};

// A noun, not a reason: it stands where a field's name would go, so a document-wide reason reads
// like a field's.
const OperatorText kDocument{TARNEX_TEXT("CatalogueRefusal", "документ"), "document"};
const OperatorText kTrueOrFalse{TARNEX_TEXT("CatalogueRefusal", "нужно true или false"), "must be true or false"};
const OperatorText kNoSuchField{TARNEX_TEXT("CatalogueRefusal", "такого поля нет"), "no such field"};
const OperatorText kHexDigits{TARNEX_TEXT("CatalogueRefusal", "нужно %1 шестнадцатеричных цифр"),
                              "must be %1 hex digits"};
// Reserved keys read like "main+151": an area's name, a plus sign and a decimal byte offset.
const OperatorText kReservedKey{
    TARNEX_TEXT("CatalogueRefusal", "ключ должен иметь вид ОБЛАСТЬ+СМЕЩЕНИЕ (main, modem, touchkey, ext, flash)"),
    "must be named AREA+OFFSET (main, modem, touchkey, ext, flash)"};
const OperatorText kHexPairs{TARNEX_TEXT("CatalogueRefusal", "нужен текст из пар шестнадцатеричных цифр"),
                             "must be a text of hex digit pairs"};
const OperatorText kNotReserved{TARNEX_TEXT("CatalogueRefusal", "%1 — не резервный байт"), "%1 is not a reserved byte"};
const OperatorText kJsonObject{TARNEX_TEXT("CatalogueRefusal", "документ должен быть объектом JSON"),
                               "must be a JSON object"};
const OperatorText kSectionObject{TARNEX_TEXT("CatalogueRefusal", "«%1» должен быть объектом"),
                                  "\"%1\" must be an object"};
const OperatorText kNotJson{TARNEX_TEXT("CatalogueRefusal", "не JSON: ошибка в байте %1"),
                            "not JSON: an error at byte %1"};
const OperatorText kFormat{TARNEX_TEXT("CatalogueRefusal", "«format» должен быть «%1»"), "\"format\" must be \"%1\""};
// %1 is the expected value, e.g. "\"version\" must be 1"; kFormat names the expected format the
// same way.
const OperatorText kVersion{TARNEX_TEXT("CatalogueRefusal", "«version» должен быть %1"), "\"version\" must be %1"};
const OperatorText kUnknownSection{TARNEX_TEXT("CatalogueRefusal", "неизвестный раздел «%1»"), "unknown member \"%1\""};

const OperatorText kUnclosedQuote{TARNEX_TEXT("CatalogueRefusal", "поле в кавычках не закрыто"),
                                  "a quoted field is not closed"};
// %1 is the number of cells found, e.g. "holds 3 fields; a line holds row, code, name,
// perimeters".
const OperatorText kFieldCount{
    TARNEX_TEXT("CatalogueRefusal", "полей: %1; в строке должны быть номер, код, имя, периметры"),
    "holds %1 fields; a line holds row, code, name, perimeters"};
// %1 echoes the cell as typed and %2 is the last row, giving e.g. "row \"abc\" must be a number
// 1-200".
const OperatorText kRow{TARNEX_TEXT("CatalogueRefusal", "номер в таблице «%1» должен быть числом 1-%2"),
                        "row \"%1\" must be a number 1-%2"};
const OperatorText kRowTwice{TARNEX_TEXT("CatalogueRefusal", "номер в таблице %1 указан и в строке %2"),
                             "row %1 is also on line %2"};
// The English form has no colon, so %2 must read as a predicate: with kKeyCode it gives "key code
// \"12\" must be 16 hex digits, or empty for no key".
const OperatorText kBadCode{TARNEX_TEXT("CatalogueRefusal", "код ключа «%1»: %2"), "key code \"%1\" %2"};
const OperatorText kCodeTwice{TARNEX_TEXT("CatalogueRefusal", "код ключа %1 есть и в строке %2"),
                              "key code %1 is also on line %2"};
const OperatorText kNotUtf8{TARNEX_TEXT("CatalogueRefusal", "имя не в кодировке UTF-8 (сохраните список как CSV в UTF-8)"),
                            "the name is not UTF-8 text (save the list as CSV in UTF-8)"};
// Built as kBadCode is, e.g. with kMostCharacters: "name \"…\" must be at most 32 characters".
const OperatorText kBadName{TARNEX_TEXT("CatalogueRefusal", "имя «%1»: %2"), "name \"%1\" %2"};
const OperatorText kBadPerimeters{TARNEX_TEXT("CatalogueRefusal", "периметры «%1»: допустимы номера 1-%2"),
                                  "perimeters \"%1\" must be numbers 1-%2"};
const OperatorText kNoFreeRow{TARNEX_TEXT("CatalogueRefusal", "свободных мест в таблице нет: в ней %1 ключей"),
                              "no free row is left: the table holds %1 keys"};
const OperatorText kLine{TARNEX_TEXT("CatalogueRefusal", "строка %1: %2"), "line %1: %2"};

} // namespace tarnex::refusal
