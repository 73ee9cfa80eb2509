#pragma once
// Readable forms of a configuration, built on the field catalogue: the dump (one line
// per field, `name = value`), and the JSON document that export writes and import
// reads back to the identical bytes.
#include "image/FieldCatalogue.h"

#include <optional>
#include <string>

namespace tarnex {

enum class CaptionLanguage { None, Russian, English };

// `name = value` per field in tree order; with a language, its caption as a comment.
std::string DumpText(const ConfigurationImage& image, CaptionLanguage captions);
// {"name": value, ...} in tree order, values typed as in the JSON document.
std::string DumpJson(const ConfigurationImage& image);

// Every field's value; "raw": the bits of the fields whose value does not give them
// back (hex, the field's bytes masked to its bits); "reserved": the bytes that hold
// bits no field names (hex runs keyed "AREA+OFFSET").
std::string ExportJson(const ConfigurationImage& image);

struct DocumentError {
    // The field name, "raw NAME", "reserved AREA+OFFSET" or the document itself
    // ("document" in the interface's language), terminal-safe.
    std::string where;
    Refusal reason;
};

// Applies a document, whole or partial, over `image` (the base). All of it is checked
// first: on an error `image` is left unchanged. Where a field has both a value and raw
// bits and the bits do not give that value (the value was edited), the value is set
// over the bits: a text's bytes after its new end are kept where they still fit.
std::optional<DocumentError> ImportJson(const std::string& text, ConfigurationImage& image);

// The value as JSON text ("true", "30", "\"Цифровой\"").
std::string JsonValueText(const CatalogueField& field, const FieldValue& value);

// The value as dump, get and diff print it: FormatValue made terminal-safe
// (TerminalSafeText: control characters from a file as \xNN), texts in quotes so that
// blanks stay visible.
std::string ShownValue(const CatalogueField& field, const FieldValue& value);

} // namespace tarnex
