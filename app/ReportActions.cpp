#include "app/ReportActions.h"

#include "app/MainWindow.h"
#include "image/SiteReport.h"
#include "report/SiteReportPdf.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace tarnex::app {

namespace {

const QString kReportCaption = QStringLiteral("Отчёт");

// The report of what the panels show: the visible panel is committed first.
SiteReport CurrentReport(TForm1& form)
{
    form.CommitPanel(form.SelectedIndex());
    ReportContext context;
    context.fileName = QFileInfo(form.StatusText(0)).fileName().toStdString();
    context.date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    // Status field 2 shows the version once a controller has answered.
    context.controllerVersion = form.StatusText(2).trimmed().toStdString();
    return BuildSiteReport(form.Image, context);
}

void WritePdf(TForm1& form)
{
    const QString preset = QFileInfo(form.StatusText(0)).completeBaseName() + QStringLiteral(".pdf");
    const QString path = form.Dialogs().saveFileName(
        &form, {kReportCaption, QStringLiteral("Документы PDF (*.pdf)"), QStringLiteral("pdf"), preset});
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) &&
        !form.Dialogs().askYesNo(&form, kReportCaption, QStringLiteral("Файл уже существует, заменить?")))
        return;
    QString error;
    if (!report::WriteSiteReportPdf(CurrentReport(form), path, error))
        form.Dialogs().warning(&form, kReportCaption, QStringLiteral("Невозможно записать файл ") + path + "\n" + error);
}

void Print(TForm1& form)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(kReportCaption);
    QPrintDialog dialog(&printer, &form);
    dialog.setWindowTitle(QStringLiteral("Печать отчёта"));
    if (form.Dialogs().exec(dialog) != QDialog::Accepted)
        return;
    report::PaintSiteReport(CurrentReport(form), printer);
}

} // namespace

ReportActions InstallReportActions(TForm1& form)
{
    ReportActions actions;
    actions.pdf = new QAction(QStringLiteral("Отчёт…"), &form);
    actions.pdf->setObjectName(QStringLiteral("FileReport"));
    actions.pdf->setToolTip(QStringLiteral("Сохранить отчёт о конфигурации для объекта в файл PDF"));
    actions.print = new QAction(QStringLiteral("Печать…"), &form);
    actions.print->setObjectName(QStringLiteral("FilePrint"));
    actions.print->setShortcut(QKeySequence::Print);
    actions.print->setToolTip(QStringLiteral("Напечатать отчёт о конфигурации для объекта"));

    if (auto* menu = form.findChild<QMenu*>(QStringLiteral("MenuFile"))) {
        const QList<QAction*> items = menu->actions();
        const auto close = items.indexOf(form.FileClose);
        QAction* before = close > 0 ? items[close - 1] : nullptr; // the separator above "Выход"
        menu->insertAction(before, actions.pdf);
        menu->insertAction(before, actions.print);
        menu->insertSeparator(actions.pdf);
    }
    QObject::connect(actions.pdf, &QAction::triggered, &form, [&form] { WritePdf(form); });
    QObject::connect(actions.print, &QAction::triggered, &form, [&form] { Print(form); });
    return actions;
}

} // namespace tarnex::app
