/*
 * Wraps the image library's Windows-1251 conversions, going through a UTF-8 std::string on the way
 * to and from QString.
 */
#include "editor/Cp1251.h"

#include "image/Windows1251.h"

namespace tarnex::editor {

QString FromCp1251(const std::string& bytes)
{
    return QString::fromStdString(Windows1251ToUtf8(bytes));
}

std::string ToCp1251(const QString& text)
{
    return Utf8ToWindows1251(text.toStdString());
}

} // namespace tarnex::editor
