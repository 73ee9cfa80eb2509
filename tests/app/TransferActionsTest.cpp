// The main window's controller actions, wired to the transfer launcher, against
// tarnex-sim: what the window shows and that the monitor is stopped around each
// transfer, as the operator presses F5-F10.
#include "app/ControllerConnection.h"

#include "app/AppTestSupport.h"
#include "app/MainWindow.h"
#include "image/ConnectionFields.h"
#include "link/BackupStore.h"
#include "link/Journal.h"
#include "link/ui/TransferDialogDriver.h"
#include "link/ui/TransferLauncher.h"

#include "support/SimProcess.h"

#include <QAction>

#include <filesystem>

#include <gtest/gtest.h>

namespace tarnex::linkui {
namespace {

using test::SimProcess;

struct Window {
    test::WorkingFolder folder;
    SimProcess sim{{"--fast", "--quiet"}};
    std::unique_ptr<app::TForm1> form;
    app::ControllerConnection* connection = nullptr;
    TransferLauncher* launcher = nullptr;

    Window()
    {
        app::WindowOptions options;
        options.portOverride = sim.device();
        options.dialogs = std::make_shared<test::ScriptedDialogs>();
        form = std::make_unique<app::TForm1>(options);
        connection = new app::ControllerConnection(*form);
        launcher = &connection->Transfers();
    }
};

TEST(TransferActionsTest, ActionsAreEnabledAndProgramGoesThroughTheWindow)
{
    Window w;
    for (QAction* action : {w.form->Programm, w.form->ReadConf, w.form->CompareConf, w.form->ReadIMEI})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    for (int c = 0; c < ConnectionRecord::kCount; ++c)
        WriteBits(w.form->Image, connection::Type(c), 1);

    Snapshot shot;
    bool monitorRanDuringTransfer = true;
    WhenFinished(*w.launcher, *w.form->Programm, shot, [&](TFormReadWriteAtion& dialog) {
        monitorRanDuringTransfer = w.connection->MonitorRunning();
        PressClose(dialog);
    });
    w.form->Programm->trigger();

    EXPECT_EQ(shot.label, QStringLiteral("Программирование завершено успешно"));
    EXPECT_FALSE(shot.actionEnabled);
    EXPECT_TRUE(w.form->Programm->isEnabled());
    EXPECT_FALSE(monitorRanDuringTransfer);
    EXPECT_TRUE(w.connection->MonitorRunning());
    EXPECT_EQ(w.form->StatusText(2), QStringLiteral("QK.05.06"));
    for (int c = 0; c < ConnectionRecord::kCount; ++c)
        EXPECT_EQ(ReadBits(w.form->Image, connection::Type(c)), 0u) << c;
}

TEST(TransferActionsTest, UnsupportedVersionLeavesItInTheStatusBar)
{
    Window w;
    w.sim.control("set version QK.05.05");
    Snapshot shot;
    WhenFinished(*w.launcher, *w.form->ReadIMEI, shot, PressClose);
    w.form->ReadIMEI->trigger();
    EXPECT_EQ(shot.label, QStringLiteral("Контроллер версии QK.05.05 не поддерживается"));
    EXPECT_FALSE(shot.button2Visible);
    EXPECT_EQ(w.form->StatusText(2), QStringLiteral("QK.05.05"));
    EXPECT_TRUE(w.form->ReadIMEI->isEnabled());
}

// F5 keeps the frames of its specification (no IMEI request of its own); its journal line
// names the file programmed and the IMEI the window learned from F10 while the same
// controller kept answering, and none before that.
TEST(TransferActionsTest, ProgrammingJournalsTheFileAndTheImeiTheWindowKnows)
{
    Window w;
    const auto programme = [&w] {
        Snapshot shot;
        WhenFinished(*w.launcher, *w.form->Programm, shot, PressClose);
        w.form->Programm->trigger();
        EXPECT_EQ(shot.label, QStringLiteral("Программирование завершено успешно"));
        return ReadJournal(DefaultJournalPath()).back();
    };
    const std::string file = std::filesystem::canonical(w.folder.path()).string() + "/default.cnt";

    const JournalEntry unknown = programme();
    EXPECT_EQ(unknown.imei, "");
    EXPECT_EQ(unknown.file, file);

    Snapshot imei;
    WhenFinished(*w.launcher, *w.form->ReadIMEI, imei, PressClose);
    w.form->ReadIMEI->trigger();
    const JournalEntry known = programme();
    EXPECT_EQ(ControllerFolderName(known.imei), "352099001761481");
    EXPECT_EQ(known.action, JournalAction::Program);
    EXPECT_EQ(known.file, file);
    EXPECT_EQ(w.sim.count("imei"), 1); // F10's own: F5 asked nothing more
}

} // namespace
} // namespace tarnex::linkui
