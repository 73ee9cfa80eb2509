#pragma once
// Which site register the window works with: --register on its command line, else the
// environment variable TARNEX_REGISTER, else the choice made in "Настройка" → "Реестр
// объектов…" (kept in the user's settings between runs), else the default SQLite file.
// No password is ever kept: a connection text holding one is refused before it is stored.
#include "register/RegisterLocation.h"

#include <QString>

#include <optional>

namespace tarnex::regui {

enum class RegisterSource { CommandLine, Environment, Settings, Default };

struct WindowRegister {
    RegisterSource source = RegisterSource::Default;
    QString text; // as given there; empty for the default file
    // The register it names, or why it names none (with what to write instead).
    std::optional<reg::Location> location;
    QString problem;
};

// The settings' choice: empty for the default file.
QString StoredRegisterText();
void StoreRegisterText(const QString& text);

// `commandLine`: --register's text when the window was started with it.
WindowRegister ChooseWindowRegister(const std::optional<QString>& commandLine);

} // namespace tarnex::regui
