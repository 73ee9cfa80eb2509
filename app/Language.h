#pragma once
// The interface language: Russian (the texts in the code) or English (the catalogue
// translations/tarnex_en.ts). Chosen in "Настройка" > "Язык / Language" and kept in the
// user's settings; until then the desktop's locale decides, and Russian is the default
// for any locale that is neither Russian nor English.
#include "image/OperatorText.h"

#include <QStringList>

#include <optional>
#include <string>

namespace tarnex::app {

enum class UiLanguage { Russian, English };

// The first of the desktop's preferred languages that is Russian or English (LANGUAGE,
// then LC_ALL/LC_MESSAGES/LANG as Qt reads them), else Russian.
UiLanguage LanguageFromLocale(const QStringList& uiLanguages);

std::optional<UiLanguage> StoredLanguage();
void StoreLanguage(UiLanguage language);
// The stored choice, else the system locale's.
UiLanguage ChosenLanguage();

// Installs the window's catalogue (English only: Russian is the source) and Qt's own
// "qtbase" catalogue for the language, so that file dialogs and standard buttons match,
// and has the core's texts translated through the same catalogue (QtCoreText).
// Returns false when the window's English catalogue could not be loaded.
bool InstallTranslations(UiLanguage language);

// A core text through Qt's translation system: its context and Russian text are the key,
// as lupdate collected them. Safe on any thread.
std::string QtCoreText(const OperatorText& text);

} // namespace tarnex::app
