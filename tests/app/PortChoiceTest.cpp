// The port dialog from the window: Cancel after a mistyped port keeps the working port,
// in the status bar and in the settings file.
#include "app/MainWindow.h"

#include "app/AppTestSupport.h"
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
