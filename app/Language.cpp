/*
 * Chooses the interface language and installs its translations. ChosenLanguage prefers the code
 * stored under interface/language in the user's INI settings. Failing that, it takes the first
 * Russian or English entry of the system locale's language list. InstallTranslations sends core
 * texts through QtCoreText, then loads Qt's own catalogue for Russian, or the program's English
 * catalogue from the :/i18n resources.
 */
#include "app/Language.h"

#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace tarnex::app {

namespace {

const QString kLanguageKey = QStringLiteral("interface/language");

QSettings UserSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tarnex"), QStringLiteral("tarnex"));
}

QString Code(UiLanguage language)
{
    return language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("ru");
}

bool Install(const QString& name, const QString& folder, const QLocale& locale)
{
    // Loads name_<locale> from the folder. The application object owns the translator; on a failed
    // load or install, it is deleted and false is returned.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, name, QStringLiteral("_"), folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

UiLanguage LanguageFromLocale(const QStringList& uiLanguages)
{
    for (const QString& tag : uiLanguages) {
        // Only the primary subtag counts: "en-GB" and "ru_RU" both give their language. Tags in
        // other languages are skipped.
        const QString language = tag.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (language == u"ru")
            return UiLanguage::Russian;
        if (language == u"en")
            return UiLanguage::English;
    }
    return UiLanguage::Russian;
}

std::optional<UiLanguage> StoredLanguage()
{
    const QString code = UserSettings().value(kLanguageKey).toString();
    if (code == u"en")
        return UiLanguage::English;
    if (code == u"ru")
        return UiLanguage::Russian;
    // Any other stored value, or none at all, counts as no choice, so the locale decides.
    return std::nullopt;
}

void StoreLanguage(UiLanguage language)
{
    UserSettings().setValue(kLanguageKey, Code(language));
}

UiLanguage ChosenLanguage()
{
    if (const auto stored = StoredLanguage())
        return *stored;
    return LanguageFromLocale(QLocale::system().uiLanguages());
}

std::string QtCoreText(const OperatorText& text)
{
    return QCoreApplication::translate(text.context, text.russian).toStdString();
}

bool InstallTranslations(UiLanguage language)
{
    SetTextTranslator(&QtCoreText, language == UiLanguage::English ? TextLanguage::English : TextLanguage::Russian);
    const QLocale locale(language == UiLanguage::English ? QLocale::English : QLocale::Russian);
    // English is Qt's source language: its own texts need no catalogue then.
    if (language == UiLanguage::Russian)
        InstallQtTranslations(locale);
    if (language == UiLanguage::English)
        return Install(QStringLiteral("tarnex"), QStringLiteral(":/i18n"), locale);
    return true;
}

} // namespace tarnex::app
