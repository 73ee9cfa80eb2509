/*
 * Wires the perimeter panel's key-list export and import requests to the main window's file
 * dialogs. Export asks for a path, confirms replacing an existing file and writes the panel's CSV,
 * with a ";" separator where the locale's decimal point is a comma. Import reads the chosen file
 * whole and hands its bytes to the panel; any problems it returns are shown in one warning built
 * by ProblemsText. InstallKeyListActions connects nothing when there is no perimeter panel, so it
 * has to run after the panels exist.
 */
#include "app/KeyListActions.h"

#include "app/MainWindow.h"
#include "app/OperatorFiles.h"
#include "editor/PerimeterPanel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace tarnex::app {

namespace {

// The texts of this file in the translation catalogue.
struct KeyListText {
    // Gives tr() the KeyListActions context, the same one the QT_TRANSLATE_NOOP marks below use,
    // so the marked texts are found in the catalogue at run time.
    Q_DECLARE_TR_FUNCTIONS(KeyListActions)
};

const char* const kExportCaption = QT_TRANSLATE_NOOP("KeyListActions", "Экспорт ключей");
const char* const kImportCaption = QT_TRANSLATE_NOOP("KeyListActions", "Импорт ключей");
const char* const kCsvFilter = QT_TRANSLATE_NOOP("KeyListActions", "Списки ключей CSV (*.csv)");

// Through functions: lupdate loses the context of a literal that follows a tr() of a
// variable in the same call.
QString ExportCaption() { return KeyListText::tr(kExportCaption); }
QString ImportCaption() { return KeyListText::tr(kImportCaption); }
QString CsvFilter() { return KeyListText::tr(kCsvFilter); }

constexpr int kListedProblems = 15; // more would not fit a message box

QString ProblemsText(const std::vector<KeyListProblem>& problems)
{
    QString text = KeyListText::tr("Таблица ключей не изменена: в списке есть ошибки.\n");
    // Lists at most kListedProblems lines and then counts the rest. With 20 problems, the first 15
    // lines are listed, followed by "… и ещё 5".
    const int listed = std::min(kListedProblems, static_cast<int>(problems.size()));
    for (int i = 0; i < listed; ++i) {
        const auto& p = problems[static_cast<std::size_t>(i)];
        text += KeyListText::tr("\nСтрока %1: %2").arg(p.line).arg(QString::fromStdString(p.reason.Text()));
    }
    if (static_cast<int>(problems.size()) > listed)
        text += KeyListText::tr("\n… и ещё %1").arg(static_cast<int>(problems.size()) - listed);
    return text;
}

void ExportKeys(TForm1& form, editor::PerimeterPanel& panel)
{
    const QString path = form.Dialogs().SaveFileName(
        &form, {ExportCaption(), CsvFilter(), QStringLiteral("csv"), QStringLiteral("keys.csv")});
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) &&
        !form.Dialogs().AskYesNo(&form, ExportCaption(), KeyListText::tr("Файл уже существует, заменить?")))
        return;
    // Where numbers take a decimal comma, spreadsheets separate CSV fields with ";".
    WriteChosenFile(form.Dialogs(), &form, ExportCaption(), path,
                    panel.KeyListCsv(QLocale().decimalPoint() == u',' ? ';' : ','));
}

void ImportKeys(TForm1& form, editor::PerimeterPanel& panel)
{
    const QString path =
        form.Dialogs().OpenFileName(&form, {ImportCaption(), CsvFilter(), QStringLiteral("csv"), {}});
    if (path.isEmpty())
        return;
    // Nothing more happens when the read yields no data, and the panel is never asked to import.
    const auto csv = ReadChosenFile(form.Dialogs(), &form, ImportCaption(), path);
    if (!csv)
        return;
    const auto problems =
        panel.ImportKeyList(std::string_view(csv->constData(), static_cast<std::size_t>(csv->size())));
    if (!problems.empty())
        form.Dialogs().Warning(&form, ImportCaption(), ProblemsText(problems));
}

} // namespace

void InstallKeyListActions(TForm1& form)
{
    // Without a perimeter panel in this build, neither request is connected.
    auto* panel = form.Panel<editor::PerimeterPanel>();
    if (!panel)
        return;
    QObject::connect(panel, &editor::PerimeterPanel::ExportKeysRequested, &form,
                     [&form, panel] { ExportKeys(form, *panel); });
    QObject::connect(panel, &editor::PerimeterPanel::ImportKeysRequested, &form,
                     [&form, panel] { ImportKeys(form, *panel); });
}

} // namespace tarnex::app
