// The port from the window: a --port override, the port dialog with the monitor fenced off
// meanwhile, and Cancel after a mistyped port, which keeps the working port in the status
// bar and in the settings file.
#include "app/SpiedWindow.h"

#include "serial/ProgrammerSettings.h"
#include "serial/ui/ComPortConfigDialog.h"
#include "support/PtyPair.h"
#include "support/WindowTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tarnex;
using namespace tarnex::app;
using namespace tarnex::test;

TEST(PortChoice, CancelAfterAFailedOkKeepsTheWorkingPort)
{
    WorkingFolder folder;
    ASSERT_TRUE(SaveProgrammerSettings("COM5", folder.path()).ok());
    PtyPair pty;
    auto dialogs = std::make_shared<ScriptedDialogs>();
    WindowOptions options;
    options.portOverride = pty.slavePath(); // --port: for this run only
    options.dialogs = dialogs;
    TForm1 form(options);
    ASSERT_TRUE(form.Line().ComPort1.Connected());
    dialogs->onExec = [&](QDialog& d) {
        auto& dialog = dynamic_cast<serialui::TFormCOMPortConfig&>(d);
        TypeOver(dialog.ComComboBox1->lineEdit(), QStringLiteral("/dev/no-such-tty"));
        dialog.Button1->click();
        dialog.Button2->click();
        return dialog.result();
    };
    form.ComPortConfig->trigger();
    EXPECT_TRUE(form.Line().ComPort1.Connected());
    EXPECT_EQ(form.Line().ComPort1.Port(), pty.slavePath());
    EXPECT_EQ(form.StatusText(1), QString::fromStdString(pty.slavePath()));

    form.close();
    std::string name;
    ASSERT_TRUE(LoadProgrammerSettings(name, folder.path()));
    EXPECT_EQ(name, "COM5");
}

TEST(MainWindow, PortOverrideOpensThatDeviceAndKeepsTheStoredChoice)
{
    WorkingFolder folder;
    ASSERT_TRUE(SaveProgrammerSettings("COM5", folder.path()).ok());
    tarnex::test::PtyPair pty;
    {
        Spied spy;
        TForm1 form(spy.options(pty.slavePath()));
        EXPECT_TRUE(form.Line().ComPort1.Connected());
        EXPECT_EQ(form.StatusText(1), QString::fromStdString(pty.slavePath()));
        form.close();
    }
    std::string name;
    ASSERT_TRUE(LoadProgrammerSettings(name, folder.path()));
    EXPECT_EQ(name, "COM5");

    Spied spy;
    TForm1 form(spy.options("/nonexistent/tty"));
    EXPECT_FALSE(form.Line().ComPort1.Connected());
    EXPECT_EQ(form.StatusText(1), QStringLiteral("NC"));
}

TEST(MainWindow, PortDialogOpensTheChosenPortAndRaisesTheMonitorFenceMeanwhile)
{
    WorkingFolder folder;
    tarnex::test::PtyPair pty;
    const std::string absent = folder.file("absent-tty").string();
    Spied spy;
    WindowOptions options = spy.options("/nonexistent/tty");
    options.listPorts = [&] {
        std::vector<SerialDevice> list(2);
        list[0].name = absent;
        list[1].name = pty.slavePath();
        return list;
    };
    TForm1 form(options);

    // OK on a port that cannot be opened: the error box, the dialog stays; then Cancel.
    spy.dialogs->onExec = [&](QDialog& d) {
        EXPECT_TRUE(form.Requests.PortDialogOpen.load());
        auto& dialog = dynamic_cast<serialui::TFormCOMPortConfig&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Выбор COM порта"));
        // The port in use comes first and is selected, although no device carries it.
        EXPECT_EQ(dialog.ComComboBox1->count(), 3);
        EXPECT_EQ(dialog.ComComboBox1->currentIndex(), 0);
        EXPECT_EQ(dialog.ComComboBox1->currentText(), QStringLiteral("/nonexistent/tty"));
        dialog.ComComboBox1->setCurrentIndex(1);
        dialog.Button1->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.Button2->click();
        return dialog.result();
    };
    form.ComPortConfig->trigger();
    const QStringList calls = spy.take();
    ASSERT_EQ(calls.size(), 2) << Texts(calls).toStdString();
    EXPECT_EQ(calls[0], QStringLiteral("exec|Выбор COM порта"));
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("error|Программатор GSM контроллера Tarnex|Unable to open com port")))
        << calls[1].toStdString();
    EXPECT_FALSE(form.Requests.PortDialogOpen.load());
    EXPECT_EQ(form.Line().ComPort1.Port(), absent);
    EXPECT_EQ(form.StatusText(1), QStringLiteral("NC"));

    // OK on the working port: it opens, the dialog closes, the status shows its name.
    spy.dialogs->onExec = [&](QDialog& d) {
        auto& dialog = dynamic_cast<serialui::TFormCOMPortConfig&>(d);
        EXPECT_EQ(dialog.ComComboBox1->currentText(), QString::fromStdString(absent));
        dialog.ComComboBox1->setCurrentIndex(1);
        dialog.Button1->click();
        return dialog.result();
    };
    form.ComPortConfig->trigger();
    EXPECT_TRUE(form.Line().ComPort1.Connected());
    EXPECT_EQ(form.StatusText(1), QString::fromStdString(pty.slavePath()));

    // The operator's choice replaces the --port override at exit: a name the file
    // cannot hold goes beside it.
    form.close();
    std::string name;
    ASSERT_TRUE(LoadProgrammerSettings(name));
    EXPECT_EQ(name, pty.slavePath());
}

TEST(MainWindow, PortListFailureShowsTheErrorAndLowersTheFence)
{
    WorkingFolder folder;
    Spied spy;
    WindowOptions options = spy.options();
    options.listPorts = []() -> std::vector<SerialDevice> { throw EComPort(EComPort::PortList, 2); };
    TForm1 form(options);
    spy.take();
    form.ComPortConfig->trigger();
    EXPECT_EQ(Texts(spy.take()),
              QStringLiteral("error|Программатор GSM контроллера Tarnex|Registry error (win error code: 2)"));
    EXPECT_FALSE(form.Requests.PortDialogOpen.load());
}
