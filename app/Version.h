#pragma once
#include <QCoreApplication>
#include <QString>

namespace tarnex::app {

inline constexpr char kProgramTitle[] = QT_TRANSLATE_NOOP("Tarnex", "Программатор GSM контроллера Tarnex");
inline constexpr char kProgramVersion[] = "1.0.0";
// The controller firmware whose configuration layout this program edits.
inline constexpr char kSupportedControllerVersion[] = "QK.05.06";

// The title in the interface's language.
inline QString ProgramTitle()
{
    return QCoreApplication::translate("Tarnex", kProgramTitle);
}

} // namespace tarnex::app
