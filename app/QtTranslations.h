#pragma once
// Qt's own texts (file dialogs, "Yes/No/OK/Cancel", the edits' context menus) in the
// interface's language, from the distribution's Qt translations (qt6-translations-l10n).
class QTranslator;
class QLocale;

namespace tarnex::app {

// Installs Qt's "qtbase" catalogue for `locale` on the application and returns it (the
// application owns it), or nullptr when no catalogue for that language is installed;
// Qt then keeps its English texts.
QTranslator* InstallQtTranslations(const QLocale& locale);

} // namespace tarnex::app
