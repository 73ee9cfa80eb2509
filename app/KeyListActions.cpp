#include "app/KeyListActions.h"

#include "app/MainWindow.h"
#include "editor/PerimeterPanel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace tarnex::app {

namespace {

// The texts of this file in the translation catalogue.
struct KeyListText {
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
    const int listed = std::min(kListedProblems, static_cast<int>(problems.size()));
    for (int i = 0; i < listed; ++i) {
        const auto& p = problems[static_cast<std::size_t>(i)];
        text += KeyListText::tr("\nСтрока %1: %2").arg(p.line).arg(QString::fromStdString(p.reason));
    }
    if (static_cast<int>(problems.size()) > listed)
        text += KeyListText::tr("\n… и ещё %1").arg(static_cast<int>(problems.size()) - listed);
    return text;
}

void ExportKeys(TForm1& form, editor::PerimeterPanel& panel)
{
    const QString path = form.Dialogs().saveFileName(
        &form, {ExportCaption(), CsvFilter(), QStringLiteral("csv"), QStringLiteral("keys.csv")});
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) &&
        !form.Dialogs().askYesNo(&form, ExportCaption(), KeyListText::tr("Файл уже существует, заменить?")))
        return;
    // Where numbers take a decimal comma, spreadsheets separate CSV fields with ";".
    const std::string csv = panel.keyListCsv(QLocale().decimalPoint() == u',' ? ';' : ',');
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv.data(), static_cast<qint64>(csv.size())) < 0 ||
        !file.commit())
        form.Dialogs().warning(&form, ExportCaption(), KeyListText::tr("Невозможно записать файл ") + path);
}

void ImportKeys(TForm1& form, editor::PerimeterPanel& panel)
{
    const QString path =
        form.Dialogs().openFileName(&form, {ImportCaption(), CsvFilter(), QStringLiteral("csv"), {}});
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        form.Dialogs().warning(&form, ImportCaption(), KeyListText::tr("Невозможно открыть файл ") + path);
        return;
    }
    const QByteArray csv = file.readAll();
    const auto problems = panel.importKeyList(std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())));
    if (!problems.empty())
        form.Dialogs().warning(&form, ImportCaption(), ProblemsText(problems));
}

} // namespace

void InstallKeyListActions(TForm1& form)
{
    auto* panel = form.Panel<editor::PerimeterPanel>();
    if (!panel)
        return;
    QObject::connect(panel, &editor::PerimeterPanel::exportKeysRequested, &form,
                     [&form, panel] { ExportKeys(form, *panel); });
    QObject::connect(panel, &editor::PerimeterPanel::importKeysRequested, &form,
                     [&form, panel] { ImportKeys(form, *panel); });
}

} // namespace tarnex::app
