/*
 * Adds two "File" menu actions that build the site report from what the window shows. One writes
 * the report to a PDF file chosen through the window's dialogs; the other paints it onto a printer
 * picked in the print dialog. Both paths go through CurrentReport, which commits the visible panel
 * first so that BuildSiteReport reads an up-to-date form.Image. Header data come from the
 * connection when one is given, and from status field 2 when not. The connection pointer is
 * captured by the action lambdas, so it is read on every trigger, not only at install time.
 */
#include "app/ReportActions.h"

#include "app/ControllerConnection.h"
#include "app/MainWindow.h"
#include "image/SiteReport.h"
#include "report/SiteReportPdf.h"

#include <QAction>
#include <QDate>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace tarnex::app {

namespace {

// The texts of this file in the translation catalogue.
struct ReportText {
    // Gives the struct a static tr() in the "ReportActions" context, so this file's texts share
    // one catalogue context without needing a QObject.
    Q_DECLARE_TR_FUNCTIONS(ReportActions)
};

// QT_TRANSLATE_NOOP only marks the literal for lupdate. The translation is looked up on each call
// of ReportCaption, so the installed language applies at use time.
const char* const kReportCaption = QT_TRANSLATE_NOOP("ReportActions", "Отчёт");

// Through functions: lupdate loses the context of a literal that follows a tr() of a
// variable in the same call.
QString ReportCaption() { return ReportText::tr(kReportCaption); }

// The report of what the panels show: the visible panel is committed first.
SiteReport CurrentReport(TForm1& form, const ControllerConnection* connection)
{
    // Without this commit, values typed on the visible panel but not yet committed would be
    // missing from form.Image and so from the report.
    form.CommitPanel(form.SelectedIndex());
    ReportContext context;
    // Only the name part of the path in status field 0 goes into the header: "/home/x/site.cfg"
    // gives "site.cfg".
    context.fileName = QFileInfo(form.StatusText(0)).fileName().toStdString();
    // A fixed day.month.year pattern with leading zeros, independent of the locale.
    context.date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    if (connection) {
        context.imei = connection->ControllerImei().toStdString();
        context.controllerVersion = connection->ControllerVersion().toStdString();
    } else {
        // Status field 2 shows the version once a controller has answered.
        context.controllerVersion = form.StatusText(2).trimmed().toStdString();
    }
    return BuildSiteReport(form.Image, context);
}

void WritePdf(TForm1& form, const ControllerConnection* connection)
{
    // completeBaseName drops only the last suffix, so "a.b.cfg" proposes "a.b.pdf".
    const QString preset = QFileInfo(form.StatusText(0)).completeBaseName() + QStringLiteral(".pdf");
    const QString path = form.Dialogs().SaveFileName(
        &form, {ReportCaption(), ReportText::tr("Документы PDF (*.pdf)"), QStringLiteral("pdf"), preset});
    // An empty path means the operator cancelled the save dialog.
    if (path.isEmpty())
        return;
    // Answering "No" leaves the existing file untouched and writes nothing.
    if (QFileInfo::exists(path) &&
        !form.Dialogs().AskYesNo(&form, ReportCaption(), ReportText::tr("Файл уже существует, заменить?")))
        return;
    // The refusal tests true only when writing failed; its Text() is the reason appended to the
    // warning.
    if (const Refusal refused = report::WriteSiteReportPdf(CurrentReport(form, connection), path))
        form.Dialogs().Warning(&form, ReportCaption(),
                               ReportText::tr("Невозможно записать файл ") + path + QStringLiteral("\n") +
                                   QString::fromStdString(refused.Text()));
}

void Print(TForm1& form, const ControllerConnection* connection)
{
    // HighResolution lays the page out at the printer's resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ReportCaption());
    QPrintDialog dialog(&printer, &form);
    dialog.setWindowTitle(ReportText::tr("Печать отчёта"));
    // The report is built only after the dialog is accepted, so cancelling commits nothing from
    // the panel.
    if (form.Dialogs().Exec(dialog) != QDialog::Accepted)
        return;
    report::PaintSiteReport(CurrentReport(form, connection), printer);
}

} // namespace

ReportActions InstallReportActions(TForm1& form, const ControllerConnection* connection)
{
    ReportActions actions;
    // Both actions are parented to the form, which owns them; the returned struct only holds their
    // pointers.
    actions.pdf = new QAction(ReportText::tr("О&тчёт…"), &form);
    actions.pdf->setObjectName(QStringLiteral("FileReport"));
    actions.pdf->setToolTip(ReportText::tr("Сохранить отчёт о конфигурации для объекта в файл PDF"));
    actions.print = new QAction(ReportText::tr("&Печать…"), &form);
    actions.print->setObjectName(QStringLiteral("FilePrint"));
    actions.print->setShortcut(QKeySequence::Print);
    actions.print->setToolTip(ReportText::tr("Напечатать отчёт о конфигурации для объекта"));

    // Without a "MenuFile" menu, the actions are still created and wired but are not placed in any
    // menu.
    if (auto* menu = form.findChild<QMenu*>(QStringLiteral("MenuFile"))) {
        const QList<QAction*> items = menu->actions();
        const auto close = items.indexOf(form.FileClose);
        // For items [Open, Save, separator, Exit] with FileClose at index 3, `before` is the
        // separator, so both entries land above it. If FileClose is missing (-1) or first (0),
        // `before` is null and the entries are appended.
        QAction* before = close > 0 ? items[close - 1] : nullptr; // the separator above "Выход"
        menu->insertAction(before, actions.pdf);
        menu->insertAction(before, actions.print);
        // Inserted before the PDF entry, this separator sets the two report entries apart from the
        // group above them.
        menu->insertSeparator(actions.pdf);
    }
    // The form is the context object, so these connections end when the form is destroyed.
    QObject::connect(actions.pdf, &QAction::triggered, &form, [&form, connection] { WritePdf(form, connection); });
    QObject::connect(actions.print, &QAction::triggered, &form, [&form, connection] { Print(form, connection); });
    return actions;
}

} // namespace tarnex::app
