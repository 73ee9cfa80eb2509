// "Файл" -> "Отчёт…" and "Печать…": where they sit, the PDF of what the panels show, a
// cancelled print dialog that prints nothing, and the controller in the header once F10
// has read its IMEI: kept through later transfers with the same controller, forgotten
// when it stops answering or another one answers.
#include "app/MainWindow.h"
#include "app/ReportActions.h"

#include "app/AppTestSupport.h"
#include "app/ControllerConnection.h"
#include "image/SafeFile.h"
#include "link/ui/TransferDialogDriver.h"
#include "support/QtWaiting.h"
#include "support/RunProcess.h"
#include "support/SimProcess.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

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
    EXPECT_EQ(menu.mid(menu.size() - 3), (QStringList{QStringLiteral("О&тчёт…"), QStringLiteral("&Печать…"), form.FileClose->text()}));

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

TEST(ReportActions, AReportToAFifoIsRefusedWithTheCause)
{
    WorkingFolder folder;
    WindowOptions options;
    options.portOverride = std::string("/nonexistent/tty");
    auto dialogs = std::make_shared<ScriptedDialogs>();
    options.dialogs = dialogs;
    TForm1 form(options);
    const ReportActions actions = InstallReportActions(form);
    const std::string fifo = folder.file("site.pdf").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    dialogs->fileAnswers.push_back(QString::fromStdString(fifo));
    dialogs->yesNoAnswers.push_back(true);
    actions.pdf->trigger();
    ASSERT_EQ(dialogs->calls.size(), 3) << dialogs->calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs->calls[2].contains(QString::fromStdString(FileRefusal(FileTrouble::NotRegular).Text())))
        << dialogs->calls[2].toStdString();
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(ReportActions, HeaderNamesTheControllerOnceF10HasReadItsImeiUntilItStopsAnswering)
{
    WorkingFolder folder;
    test::SimProcess sim{{"--fast", "--quiet"}};
    WindowOptions options;
    options.portOverride = sim.device();
    auto dialogs = std::make_shared<ScriptedDialogs>();
    options.dialogs = dialogs;
    TForm1 form(options);
    auto* connection = new ControllerConnection(form);
    const ReportActions actions = InstallReportActions(form, connection);
    const auto reportText = [&](const std::string& name) {
        const std::string pdf = folder.file(name).string();
        dialogs->fileAnswers.push_back(QString::fromStdString(pdf));
        actions.pdf->trigger();
        return test::RunProcess("/usr/bin/pdftotext", {pdf, "-"}).out;
    };

    ASSERT_TRUE(test::ProcessUntil([&] { return form.StatusText(2) == u"QK.05.06"; }));
    EXPECT_EQ(reportText("before.pdf").find("IMEI"), std::string::npos);

    linkui::Snapshot shot;
    linkui::WhenFinished(*form.ReadIMEI, shot, linkui::PressClose);
    form.ReadIMEI->trigger();
    EXPECT_EQ(connection->ControllerImei(), QStringLiteral("352099001761481"));
    const std::string text = reportText("after.pdf");
    EXPECT_NE(text.find("352099001761481"), std::string::npos) << text;
    EXPECT_NE(text.find("QK.05.06"), std::string::npos) << text;

    // Another controller may be on the line once this one has stopped answering.
    sim.control("fault no-reply identify");
    ASSERT_TRUE(test::ProcessUntil([&] { return form.StatusText(2).isEmpty(); }, 15000));
    EXPECT_TRUE(connection->ControllerImei().isEmpty());
    EXPECT_EQ(reportText("gone.pdf").find("352099001761481"), std::string::npos);
}

// F10, then the transfers an installer runs next on the same controller: each of them
// identifies it again, and the report still names its IMEI.
TEST(ReportActions, ImeiStaysThroughTransfersWithTheSameController)
{
    WorkingFolder folder;
    test::SimProcess sim{{"--fast", "--quiet"}};
    WindowOptions options;
    options.portOverride = sim.device();
    auto dialogs = std::make_shared<ScriptedDialogs>();
    options.dialogs = dialogs;
    TForm1 form(options);
    auto* connection = new ControllerConnection(form);
    const ReportActions actions = InstallReportActions(form, connection);
    ASSERT_TRUE(test::ProcessUntil([&] { return form.StatusText(2) == u"QK.05.06"; }));
    const auto run = [&](QAction& action) {
        linkui::Snapshot shot;
        linkui::WhenFinished(action, shot, linkui::PressClose);
        action.trigger();
        return shot.label;
    };
    run(*form.ReadIMEI);
    ASSERT_EQ(connection->ControllerImei().toStdString(), "352099001761481");

    for (QAction* action : {form.ReadConf, form.CompareConf, form.Programm, form.ProgrammChanges}) {
        SCOPED_TRACE(action->text().toStdString());
        const QString result = run(*action);
        EXPECT_EQ(connection->ControllerImei().toStdString(), "352099001761481") << result.toStdString();
        // The monitor identifies the controller again after the transfer.
        QCoreApplication::processEvents();
        EXPECT_EQ(connection->ControllerImei().toStdString(), "352099001761481");
    }
    const std::string pdf = folder.file("after.pdf").string();
    dialogs->fileAnswers.push_back(QString::fromStdString(pdf));
    actions.pdf->trigger();
    const std::string text = test::RunProcess("/usr/bin/pdftotext", {pdf, "-"}).out;
    EXPECT_NE(text.find("352099001761481"), std::string::npos) << text;
}

// "Another one": a controller answering with another version, a transfer that finds no
// controller at all, or another IMEI read; what was known of the first is not kept.
TEST(ReportActions, ImeiIsForgottenWhenAnotherControllerAnswersOrNoneDoes)
{
    WorkingFolder folder;
    test::SimProcess sim{{"--fast", "--quiet"}};
    WindowOptions options;
    options.portOverride = sim.device();
    options.dialogs = std::make_shared<ScriptedDialogs>();
    TForm1 form(options);
    auto* connection = new ControllerConnection(form);
    ASSERT_TRUE(test::ProcessUntil([&] { return form.StatusText(2) == u"QK.05.06"; }));
    const auto run = [&](QAction& action) {
        linkui::Snapshot shot;
        linkui::WhenFinished(action, shot, linkui::PressClose);
        action.trigger();
    };

    // The monitor meets a controller with another version.
    run(*form.ReadIMEI);
    ASSERT_FALSE(connection->ControllerImei().isEmpty());
    sim.control("set version QK.05.07");
    ASSERT_TRUE(test::ProcessUntil([&] { return form.StatusText(2) == u"QK.05.07"; }, 15000));
    EXPECT_TRUE(connection->ControllerImei().isEmpty());

    // A transfer meets it (the monitor stopped, so that it does not meet it first);
    // checked before the monitor has had a cycle.
    sim.control("set version QK.05.06");
    ASSERT_TRUE(test::ProcessUntil([&] { return form.StatusText(2) == u"QK.05.06"; }, 15000));
    run(*form.ReadIMEI);
    ASSERT_FALSE(connection->ControllerImei().isEmpty());
    connection->StopMonitor();
    sim.control("set version QK.05.08");
    run(*form.CompareConf);
    EXPECT_TRUE(connection->ControllerImei().isEmpty());

    // A transfer that finds no controller on the line.
    sim.control("set version QK.05.06");
    ASSERT_TRUE(test::ProcessUntil([&] { return form.StatusText(2) == u"QK.05.06"; }, 15000));
    run(*form.ReadIMEI);
    ASSERT_FALSE(connection->ControllerImei().isEmpty());
    connection->StopMonitor();
    sim.control("fault no-reply identify");
    run(*form.ReadConf);
    EXPECT_TRUE(connection->ControllerImei().isEmpty());

    // Another IMEI read in its place.
    sim.control("fault none");
    ASSERT_TRUE(test::ProcessUntil([&] { return form.StatusText(2) == u"QK.05.06"; }, 15000));
    run(*form.ReadIMEI);
    sim.control("set imei IMEI 356938035643809");
    run(*form.ReadIMEI);
    EXPECT_EQ(connection->ControllerImei().toStdString(), "356938035643809");
}

} // namespace
