/*
 * Decides which register the window opens: the text from the command line, else the environment
 * variable, else the user's stored setting. That text goes to ParseLocation, which gives the
 * location and any problem. The stored setting is kept trimmed and is read and written through the
 * same user-scope INI settings.
 */
#include "register/ui/RegisterChoice.h"

#include <QSettings>

namespace tarnex::regui {

namespace {

const QString kStoredKey = QStringLiteral("register/location");

// The user's settings file, where the interface language is kept too.
QSettings UserSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tarnex"), QStringLiteral("tarnex"));
}

} // namespace

QString StoredRegisterText()
{
    return UserSettings().value(kStoredKey).toString().trimmed();
}

void StoreRegisterText(const QString& text)
{
    QSettings settings = UserSettings();
    // Blank text removes the key, so StoredRegisterText then reads it as empty.
    if (text.trimmed().isEmpty())
        settings.remove(kStoredKey);
    else
        settings.setValue(kStoredKey, text.trimmed());
}

WindowRegister ChooseWindowRegister(const std::optional<QString>& commandLine)
{
    WindowRegister chosen;
    const QString environment = qEnvironmentVariable(reg::kRegisterVariable).trimmed();
    // A command-line value wins even when it is blank after trimming; the environment and the
    // settings are used only when they are not empty.
    if (commandLine) {
        chosen.source = RegisterSource::CommandLine;
        chosen.text = commandLine->trimmed();
    } else if (!environment.isEmpty()) {
        chosen.source = RegisterSource::Environment;
        chosen.text = environment;
    } else if (const QString stored = StoredRegisterText(); !stored.isEmpty()) {
        chosen.source = RegisterSource::Settings;
        chosen.text = stored;
    }
    const reg::LocationChoice parsed = reg::ParseLocation(chosen.text.toStdString());
    chosen.location = parsed.location;
    chosen.problem = QString::fromStdString(parsed.error);
    return chosen;
}

} // namespace tarnex::regui
