#pragma once
// The reference table of every field (Markdown): name, tree node, captions, kind,
// values (list items in both languages) and place. docs/FIELDS.md is this text
// (`tarnex-cli fields`).
#include <string>

namespace tarnex {

std::string FieldReferenceMarkdown();

} // namespace tarnex
