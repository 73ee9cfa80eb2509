// The main window's controller actions against tarnex-sim: what the window shows, the
// panel committed and filled around each transfer, the monitor holding while it runs and
// going on after it, and a transfer the application leaves in the middle, as the
// operator presses F5-F10.
#include "app/ControllerConnection.h"

#include "app/AppTestSupport.h"
#include "app/MainWindow.h"
#include "editor/PanelFamily.h"
#include "image/ConnectionFields.h"
#include "link/BackupStore.h"
#include "link/Journal.h"
#include "link/ui/TransferDialogDriver.h"

#include "support/SimProcess.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace tarnex::linkui {
namespace {

using test::SimProcess;

const QColor kRed(255, 0, 0);

using Families = std::function<std::vector<editor::PanelFamily*>(ConfigurationImage&, QWidget*)>;

struct Window {
    // The port: the emulator's, unless `port` names another.
    explicit Window(const std::vector<std::string>& simArgs = {"--fast", "--quiet"}, Families families = {},
                    std::optional<std::string> port = std::nullopt)
        : sim(simArgs)
    {
        app::WindowOptions options;
        options.portOverride = port.value_or(sim.device());
        options.dialogs = std::make_shared<test::ScriptedDialogs>();
        options.createFamilies = std::move(families);
        form = std::make_unique<app::TForm1>(options);
        connection = new app::ControllerConnection(*form);
    }

    test::WorkingFolder folder;
    SimProcess sim;
    std::unique_ptr<app::TForm1> form;
    app::ControllerConnection* connection = nullptr;
};

// The general panel's node as a family that records the panel protocol, with whether
// the transfer's dialog was up then and the image the fill showed.
class RecordingFamily : public editor::PanelFamily {
public:
    RecordingFamily(ConfigurationImage& image, std::vector<std::string>& log, QWidget* parent)
        : PanelFamily(image, PanelKind::General, parent), log_(log)
    {
    }
    void Commit(int) override { log_.push_back(ShownTransferDialog() ? "commit during the transfer" : "commit"); }
    void Fill(int) override
    {
        log_.push_back(ShownTransferDialog() ? "fill during the transfer" : "fill");
        filled = Image();
    }
    ConfigurationImage filled;

private:
    std::vector<std::string>& log_;
};

// What the recording family saw; made before the window that fills it.
struct Recorded {
    std::vector<std::string> log;
    RecordingFamily* family = nullptr;
};

// A window whose general panel records; node 1 selected, the monitor running.
struct LaunchWindow : Recorded, Window {
    explicit LaunchWindow(const std::vector<std::string>& simArgs = {"--fast", "--quiet"},
                          std::optional<std::string> port = std::nullopt)
        : Window(
              simArgs,
              [this](ConfigurationImage& image, QWidget* parent) {
                  family = new RecordingFamily(image, log, parent);
                  return std::vector<editor::PanelFamily*>{family};
              },
              std::move(port))
    {
        form->SelectNode(1);
        connection->StartMonitor();
        log.clear();
    }
    // Inside the dialog: the transfer has the line, the monitor holds.
    void noteTheTransfer() { log.push_back(connection->MonitorRunning() ? "transfer, monitor on" : "transfer"); }
    // After the action: the monitor goes on.
    void noteTheEnd() { log.push_back(connection->MonitorRunning() ? "monitor goes on" : "monitor stopped"); }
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
    w.connection->StartMonitor();
    WhenFinished(*w.form->Programm, shot, [&](TFormReadWriteAtion& dialog) {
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

// Program and compare commit and refill the panel before the transfer, a read commits
// before and fills after the dialog has closed, the IMEI touches no panel; the monitor
// holds while the transfer has the line.
TEST(TransferActionsTest, ThePanelIsCommittedAndFilledAroundEachTransfer)
{
    LaunchWindow w;
    const struct {
        QAction* action;
        std::vector<std::string> steps;
    } cases[] = {
        {w.form->Programm, {"commit", "fill", "transfer", "monitor goes on"}},
        {w.form->CompareConf, {"commit", "fill", "transfer", "monitor goes on"}},
        {w.form->ReadConf, {"commit", "transfer", "fill", "monitor goes on"}},
        {w.form->ReadIMEI, {"transfer", "monitor goes on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        Snapshot shot;
        WhenFinished(*c.action, shot, [&](TFormReadWriteAtion& dialog) {
            w.noteTheTransfer();
            PressClose(dialog);
        });
        c.action->trigger();
        w.noteTheEnd();
        EXPECT_EQ(shot.colour, QColor(0, 0, 255)) << shot.label.toStdString();
        EXPECT_FALSE(shot.actionEnabled);
        EXPECT_TRUE(c.action->isEnabled());
        EXPECT_EQ(ShownTransferDialog(), nullptr);
        EXPECT_EQ(w.log, c.steps);
        w.log.clear();
    }
}

TEST(TransferActionsTest, ReadBrokenOffInBlock4FillsThePanelWithBlocks1To3AfterTheDialog)
{
    // The line is hung up when block 4 is asked for (adapter pulled mid-transfer).
    LaunchWindow w({"--fast", "--quiet", "--fault", "hangup-after=6 read"});
    w.form->Image = ConfigurationImage(); // fresh: differs from the emulator's defaults
    const ConfigurationImage before = w.form->Image;

    Snapshot shot;
    WhenFinished(*w.form->ReadConf, shot, [&](TFormReadWriteAtion& dialog) {
        w.noteTheTransfer();
        PressClose(dialog);
    });
    w.form->ReadConf->trigger();
    w.noteTheEnd();

    // The red text, then what happened to the adapter and what to do.
    EXPECT_TRUE(shot.label.startsWith(QStringLiteral("Ошибка передачи данных\nУстройство ") +
                                      QString::fromStdString(w.sim.device()) + QStringLiteral(" пропало")))
        << shot.label.toStdString();
    EXPECT_EQ(shot.colour, kRed);
    // The line stays where the transfer stopped, with no time left to wait for.
    EXPECT_TRUE(shot.transferTime.startsWith(QStringLiteral("Блок 4 из 5 · "))) << shot.transferTime.toStdString();
    EXPECT_TRUE(shot.transferTime.endsWith(QStringLiteral(" %"))) << shot.transferTime.toStdString();
    EXPECT_EQ(w.log, (std::vector<std::string>{"commit", "transfer", "fill", "monitor goes on"}));
    const ConfigurationImage& atFill = w.family->filled;
    EXPECT_NE(atFill.MainEeprom, before.MainEeprom);
    EXPECT_NE(atFill.ExtEeprom, before.ExtEeprom);
    EXPECT_EQ(atFill.ModemEeprom, before.ModemEeprom);
    EXPECT_EQ(atFill.TouchKeyEeprom, before.TouchKeyEeprom);
}

TEST(TransferActionsTest, ThePortNotOpenShowsOnlyTheRedMessage)
{
    LaunchWindow w({"--fast", "--quiet"}, "/nonexistent/tarnex-tty");
    Snapshot shot;
    WhenFinished(*w.form->CompareConf, shot, PressClose);
    w.form->CompareConf->trigger();
    // The headline; the lines below it say what to do about the device.
    EXPECT_EQ(shot.label.section(u'\n', 0, 0), QStringLiteral("Указанный COM порт не найден"));
    EXPECT_EQ(shot.colour, kRed);
    EXPECT_EQ(shot.value, 0);
    EXPECT_EQ(w.form->StatusText(2), QString()) << "no version from the transfer";
    EXPECT_EQ(w.log, (std::vector<std::string>{"commit", "fill"}));
}

// As when the application is ended from outside: the dialog is hidden (or its modal loop
// told to quit) while the transfer is still exchanging. The transfer must be over before
// the window goes on to its exit sequence, and the window's thread must not wait on it
// blindly (the transfer may be waiting for the window's thread itself).
TEST(TransferActionsTest, ADialogEndedUnderARunningTransferStopsItFirstWithoutDeadLock)
{
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "its loop told to quit");
        LaunchWindow w({"--fast", "--quiet", "--fault", "delay=300"});
        bool transferOverWhenHidden = false;
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
            TFormReadWriteAtion* dialog = ShownTransferDialog();
            if (dialog == nullptr || !dialog->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            if (hide) {
                dialog->hide();
                transferOverWhenHidden = !w.form->Line().Busy();
            } else {
                QMetaObject::invokeMethod(dialog, [dialog] { dialog->done(QDialog::Rejected); }, Qt::QueuedConnection);
            }
        });
        timer->start(50);
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_FALSE(w.connection->RunTransfer(tmRead, w.form->ReadConf));
        w.noteTheEnd();
        EXPECT_LT(elapsed.elapsed(), 5000);
        EXPECT_EQ(transferOverWhenHidden, hide);
        EXPECT_TRUE(w.form->ReadConf->isEnabled());
        EXPECT_EQ(w.log, (std::vector<std::string>{"commit", "fill", "monitor goes on"}));
        const JournalEntry last = ReadJournal(DefaultJournalPath()).back();
        EXPECT_EQ(last.result.rfind("Передача прервана", 0), 0u) << last.result;
    }
}

TEST(TransferActionsTest, UnsupportedVersionLeavesItInTheStatusBar)
{
    Window w;
    w.sim.control("set version QK.05.05");
    Snapshot shot;
    WhenFinished(*w.form->ReadIMEI, shot, PressClose);
    w.form->ReadIMEI->trigger();
    EXPECT_EQ(shot.label, QStringLiteral("Контроллер версии QK.05.05 не поддерживается"));
    EXPECT_FALSE(shot.button2Visible);
    EXPECT_EQ(w.form->StatusText(2), QStringLiteral("QK.05.05"));
    EXPECT_TRUE(w.form->ReadIMEI->isEnabled());
}

// F5 keeps its frames without a site open (no IMEI request of its own); its journal line
// names the file programmed and the IMEI the window learned from F10 while the same
// controller kept answering, and none before that.
TEST(TransferActionsTest, ProgrammingJournalsTheFileAndTheImeiTheWindowKnows)
{
    Window w;
    const auto programme = [&w] {
        Snapshot shot;
        WhenFinished(*w.form->Programm, shot, PressClose);
        w.form->Programm->trigger();
        EXPECT_EQ(shot.label, QStringLiteral("Программирование завершено успешно"));
        return ReadJournal(DefaultJournalPath()).back();
    };
    const std::string file = std::filesystem::canonical(w.folder.path()).string() + "/default.cnt";

    const JournalEntry unknown = programme();
    EXPECT_EQ(unknown.imei, "");
    EXPECT_EQ(unknown.file, file);

    Snapshot imei;
    WhenFinished(*w.form->ReadIMEI, imei, PressClose);
    w.form->ReadIMEI->trigger();
    const JournalEntry known = programme();
    EXPECT_EQ(ControllerFolderName(known.imei), "352099001761481");
    EXPECT_EQ(known.action, JournalAction::Program);
    EXPECT_EQ(known.file, file);
    EXPECT_EQ(w.sim.count("imei"), 1); // F10's own: F5 asked nothing more
}

} // namespace
} // namespace tarnex::linkui
