#include "app/KeyListActions.h"

#include "app/MainWindow.h"
#include "editor/PerimeterPanel.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarnex::app {

namespace {

const QString kExportCaption = QStringLiteral("Экспорт ключей");
const QString kImportCaption = QStringLiteral("Импорт ключей");
const QString kCsvFilter = QStringLiteral("Списки ключей CSV (*.csv)");
constexpr int kListedProblems = 15; // more would not fit a message box

QString ProblemsText(const std::vector<KeyListProblem>& problems)
{
    QString text = QStringLiteral("Таблица ключей не изменена: в списке есть ошибки.\n");
    const int listed = std::min(kListedProblems, static_cast<int>(problems.size()));
    for (int i = 0; i < listed; ++i) {
        const auto& p = problems[static_cast<std::size_t>(i)];
        text += QStringLiteral("\nСтрока %1: %2").arg(p.line).arg(QString::fromStdString(p.reason));
    }
    if (static_cast<int>(problems.size()) > listed)
        text += QStringLiteral("\n… и ещё %1").arg(static_cast<int>(problems.size()) - listed);
    return text;
}

void ExportKeys(TForm1& form, editor::PerimeterPanel& panel)
{
    const QString path =
        form.Dialogs().saveFileName(&form, {kExportCaption, kCsvFilter, QStringLiteral("csv"), QStringLiteral("keys.csv")});
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) &&
        !form.Dialogs().askYesNo(&form, kExportCaption, QStringLiteral("Файл уже существует, заменить?")))
        return;
    const std::string csv = panel.keyListCsv();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv.data(), static_cast<qint64>(csv.size())) < 0 ||
        !file.commit())
        form.Dialogs().warning(&form, kExportCaption, QStringLiteral("Невозможно записать файл ") + path);
}

void ImportKeys(TForm1& form, editor::PerimeterPanel& panel)
{
    const QString path = form.Dialogs().openFileName(&form, {kImportCaption, kCsvFilter, QStringLiteral("csv"), {}});
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        form.Dialogs().warning(&form, kImportCaption, QStringLiteral("Невозможно открыть файл ") + path);
        return;
    }
    const QByteArray csv = file.readAll();
    const auto problems = panel.importKeyList(std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())));
    if (!problems.empty())
        form.Dialogs().warning(&form, kImportCaption, ProblemsText(problems));
}

} // namespace

void InstallKeyListActions(TForm1& form)
{
    auto* panel = qobject_cast<editor::PerimeterPanel*>(form.PanelFor(editor::PerimeterPanel::kFirstPanel));
    if (!panel)
        return;
    QObject::connect(panel, &editor::PerimeterPanel::exportKeysRequested, &form,
                     [&form, panel] { ExportKeys(form, *panel); });
    QObject::connect(panel, &editor::PerimeterPanel::importKeysRequested, &form,
                     [&form, panel] { ImportKeys(form, *panel); });
}

} // namespace tarnex::app
