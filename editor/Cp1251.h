#pragma once
// The image holds Windows-1251 bytes; the controls hold Unicode. Convert here, at the
// panel boundary, in both directions.
#include <QString>

#include <string>

namespace tarnex::editor {

QString FromCp1251(const std::string& bytes);
// Characters with no Windows-1251 byte become '?'.
std::string ToCp1251(const QString& text);

} // namespace tarnex::editor
