// "Файл" -> "Отчёт…" and "Печать…": where they sit, the PDF of what the panels show, and
// a cancelled print dialog that prints nothing.
#include "app/MainWindow.h"
#include "app/ReportActions.h"

#include "app/AppTestSupport.h"
#include "support/RunProcess.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarnex;
using namespace tarnex::app;
using tarnex::test::ScriptedDialogs;
using tarnex::test::WorkingFolder;

namespace {

TEST(ReportActions, FileMenuWritesTheReportOfThePanelsAsPdf)
{
    WorkingFolder folder;
    WindowOptions options;
    options.portOverride = std::string("/nonexistent/tty");
    auto dialogs = std::make_shared<ScriptedDialogs>();
    options.dialogs = dialogs;
    TForm1 form(options);
    const ReportActions actions = InstallReportActions(form);

    QStringList menu;
    for (QAction* a : form.findChild<QMenu*>(QStringLiteral("MenuFile"))->actions())
        if (!a->isSeparator())
            menu << a->text();
    ASSERT_GE(menu.size(), 3);
    EXPECT_EQ(menu.mid(menu.size() - 3), (QStringList{QStringLiteral("Отчёт…"), QStringLiteral("Печать…"), form.FileClose->text()}));

    dialogs->onExec = [](QDialog&) { return QDialog::Rejected; };
    actions.print->trigger();
    EXPECT_EQ(dialogs->calls, QStringList{QStringLiteral("exec|Печать отчёта")});

    const std::string pdf = folder.file("site.pdf").string();
    dialogs->fileAnswers.push_back(QString::fromStdString(pdf));
    actions.pdf->trigger();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << dialogs->calls.join(QLatin1Char('\n')).toStdString();
    const auto text = test::RunProcess("/usr/bin/pdftotext", {pdf, "-"}).out;
    EXPECT_NE(text.find("default.cnt"), std::string::npos);
    EXPECT_NE(text.find("Соединение 8"), std::string::npos);
}

} // namespace
