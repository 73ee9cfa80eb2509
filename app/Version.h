#pragma once

namespace tarnex::app {

inline constexpr char kProgramTitle[] = "Программатор GSM контроллера Tarnex";
inline constexpr char kProgramVersion[] = "1.0.0";
// The controller firmware whose configuration layout this program edits.
inline constexpr char kSupportedControllerVersion[] = "QK.05.06";

} // namespace tarnex::app
