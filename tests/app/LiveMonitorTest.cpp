// The live monitor in the main window, against tarnex-sim on a pty: Timer2 starts it,
// its effects reach the status bar, the clock edits, the key table and the input bar,
// and stopping it never waits on the window's own thread.
#include "app/ControllerConnection.h"

#include "app/AppTestSupport.h"
#include "app/MainWindow.h"
#include "editor/ClockPanel.h"
#include "editor/GeneralPanel.h"
#include "editor/InputPanel.h"
#include "editor/MaskEdit.h"
#include "editor/PerimeterPanel.h"
#include "image/TouchKeyPlacement.h"
#include "monitor/ui/LiveMonitor.h"
#include "serial/ui/ComPortConfigDialog.h"
#include "support/KeyTableRows.h"
#include "support/QtWaiting.h"
#include "support/SimProcess.h"
#include "support/Waiting.h"
#include "support/WindowTestSupport.h"
#include "image/TreeNodes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarnex;
using namespace tarnex::app;
using namespace tarnex::test;
using namespace std::chrono_literals;

namespace {

// Fixture for the live tests. Each test gets its own simulator on a pty, a window that opens that
// pty, and a ControllerConnection attached to it. The members are destroyed in reverse order.
// TearDown has already reset the window, so the window always goes before the simulator, and the
// working folder goes last.
struct LiveWindow : ::testing::Test {
    WorkingFolder folder;
    SimProcess sim{{"--fast", "--quiet"}};
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<TForm1> form;
    // A raw pointer. The test never deletes it and only reaches the monitor and the stop and start
    // calls through it.
    ControllerConnection* connection = nullptr;
    monitorui::LiveMonitor* monitor = nullptr;

    void SetUp() override
    {
        WindowOptions options;
        // The override makes the window open the simulator's device instead of the stored port.
        options.portOverride = sim.device();
        options.dialogs = dialogs;
        // The lambda captures its own copy of the device path, so it does not reach back into the
        // fixture's simulator.
        const std::string device = sim.device();
        // The port dialog's list holds exactly one entry, the simulator's device.
        options.listPorts = [device] {
            std::vector<SerialDevice> list(1);
            list[0].name = device;
            return list;
        };
        // Order matters here: the connection is built on the finished window, and the monitor
        // pointer is taken from the connection.
        form = std::make_unique<TForm1>(std::move(options));
        connection = new ControllerConnection(*form);
        monitor = &connection->Monitor();
    }
    void TearDown() override
    {
        // Puts a 10 s limit on the window's destruction, so a shutdown that hangs on the monitor
        // fails the test instead of blocking the run.
        Watchdog watchdog(10s);
        form.reset();
    }

    // Status bar fields as these tests use them: 1 is the port or "NC", 2 is the controller
    // version, and 3 is the status line.
    QString status(int field) const { return form->StatusText(field); }
    template <class T>
    T* panel() const
    {
        return form->Panel<T>();
    }
};

// Right after construction the monitor is not running. It starts only once events are processed,
// then reports the registered state and the version. An unsupported version still shows in field
// 2.
TEST_F(LiveWindow, Timer2StartsTheMonitorOnceTheMessageLoopRuns)
{
    EXPECT_FALSE(monitor->Running());
    // The 2000 argument bounds how long the start may take before the assertion fails.
    ASSERT_TRUE(ProcessUntil([&] { return monitor->Running(); }, 2000));
    ASSERT_TRUE(ProcessUntil([&] { return status(3) == QStringLiteral("Зарегистрирован в сети. Ожидание..."); }));
    EXPECT_EQ(status(2), QStringLiteral("QK.05.06"));

    sim.control("set version QK.05.07");
    ASSERT_TRUE(ProcessUntil([&] { return status(3) == QStringLiteral("Версия QK.05.07 не поддерживается"); }));
    EXPECT_EQ(status(2), QStringLiteral("QK.05.07"));
}

// Each case pairs the raw version bytes the simulator sends with the text the status bar must
// show. The first case is markup and must appear literally.
TEST_F(LiveWindow, VersionBytesShowAsTheirWindows1251CharactersNeverAsMarkup)
{
    const struct {
        std::string bytes;
        QString shown;
    } cases[] = {
        {"<b>Q</b>", u"<b>Q</b>"_qs},
        {"QK.05.0\xC1", u"QK.05.0Б"_qs},
    };
    // All four status fields must use plain text, otherwise the markup case would be rendered as
    // rich text instead of shown as typed.
    for (int field = 0; field < 4; ++field)
        EXPECT_EQ(form->findChild<QLabel*>(u"StatusField%1"_qs.arg(field))->textFormat(), Qt::PlainText);
    for (const auto& c : cases) {
        sim.control("set version " + c.bytes);
        const QString line = u"Версия "_qs + c.shown + u" не поддерживается"_qs;
        // On failure the actual status line is printed, so a wrong decoding is visible in the log.
        EXPECT_TRUE(ProcessUntil([&] { return status(3) == line; })) << status(3).toStdString();
        EXPECT_EQ(status(2), c.shown);
    }
}

// The simulator's clock fields 9 3 5 7 4 come back as "05.03.09 07:04:00". So 9 is the year, 3 the
// month, 5 the day, 7 the hour and 4 the minute, with seconds shown as 00.
TEST_F(LiveWindow, ClockPanelShowsBothClocks)
{
    form->SelectNode(NodeOf(PanelKind::Clock));
    sim.control("set clock 9 3 5 7 4");
    auto* clock = panel<editor::ClockPanel>();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(ProcessUntil([&] { return clock->ControllerClockText() == QStringLiteral("05.03.09 07:04:00"); }));
    // The computer clock uses the same 17-character "dd.mm.yy hh:mm:ss" layout and is never padded
    // with a doubled space.
    EXPECT_FALSE(clock->ComputerClockText().contains(u' ' + QString(u' ')));
    EXPECT_EQ(clock->ComputerClockText().size(), 17);
}

TEST_F(LiveWindow, ClockButtonSetsTheControllersClock)
{
    form->SelectNode(NodeOf(PanelKind::Clock));
    auto* clock = panel<editor::ClockPanel>();
    ASSERT_NE(clock, nullptr);
    // Waits for the monitor first, because the clock request is carried out by the running
    // monitor.
    ASSERT_TRUE(ProcessUntil([&] { return monitor->Running(); }));
    form->Requests.RequestClockSet(clocks::ParseClockText("31.12.23 23:58:00"));
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("setclock") == 1; }));
    // Only the prefix is compared, because the clock keeps running after 23:58:00 and may already
    // show 23:59.
    ASSERT_TRUE(ProcessUntil([&] { return clock->ControllerClockText().startsWith(u"31.12.23 23:5"); }));
}

TEST_F(LiveWindow, KeyAtTheReaderLandsInTheKeyTableAndIsWarnedAboutOncePerTouch)
{
    form->SelectNode(NodeOf(PanelKind::Perimeter, 0));
    auto* perimeter = panel<editor::PerimeterPanel>();
    ASSERT_NE(perimeter, nullptr);
    // The key must land in a free row past the first one. That row number is reused below to check
    // the default user name and that only one row was used.
    const int row = FirstFreeKeyRow(*perimeter);
    ASSERT_GE(row, 1);
    const QString duplicate =
        QStringLiteral("warning|Регистрация ключей Touch Memory|Ключ с кодом: 0123456789ABCDEF, уже внесен в таблицу");
    sim.control("key 0123456789ABCDEF");
    ASSERT_TRUE(ProcessUntil([&] { return perimeter->KeyCodeAt(row) == QStringLiteral("0123456789ABCDEF"); }));
    // A key entered from the reader gets the user name "KEY" followed by its row number, e.g. KEY3
    // for row 3.
    EXPECT_EQ(perimeter->Grid()->UserNameAt(row), QStringLiteral("KEY%1").arg(row));
    // Holding the same key through two more reader cycles is still one touch, so no duplicate
    // warning may appear yet.
    const int reads = sim.count("key");
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("key") >= reads + 2; }));
    EXPECT_TRUE(dialogs->calls.isEmpty()) << "the same touch: " << dialogs->calls.join(u'\n').toStdString();

    // Two cycles with no key end the touch, so the next read of the same code counts as a new
    // touch.
    sim.control("key none");
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("key") >= reads + 4; }));
    sim.control("key 0123456789ABCDEF");
    ASSERT_TRUE(ProcessUntil([&] { return !dialogs->calls.isEmpty(); }));
    const int warnedAt = sim.count("key");
    // Two more cycles with the key held must not add a second warning for the same touch.
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("key") >= warnedAt + 2; }));
    EXPECT_EQ(dialogs->calls, QStringList{duplicate});
    EXPECT_EQ(FirstFreeKeyRow(*perimeter), row + 1) << "entered once";
}

// A key read while a perimeter node was selected reaches the window after the operator
// moved on: the perimeter panel has been committed and left, so the key is not entered
// (it is read again at a later cycle there). On a perimeter node it is.
TEST_F(LiveWindow, KeyIsNotEnteredOnceThePerimeterPanelWasLeft)
{
    auto* perimeter = panel<editor::PerimeterPanel>();
    ASSERT_NE(perimeter, nullptr);
    // The MonitorView interface lets the test hand the window a key read directly, without waiting
    // for the simulator.
    MonitorView& view = *connection;
    const int perimeterNode = NodeOf(PanelKind::Perimeter, 0);
    form->SelectNode(perimeterNode);
    // Snapshot of the table before any read. It is compared after the read that must be dropped,
    // and it also feeds PlaceTouchKey for the expected row.
    const std::vector<std::string> codes = perimeter->KeyCodes();
    // The read arrives while a connection node is selected, so the perimeter panel has already
    // been committed and left.
    form->SelectNode(NodeOf(PanelKind::Connection, 0));
    view.TouchKeyRead("0101010101010101", true);
    form->SelectNode(perimeterNode);
    EXPECT_EQ(perimeter->KeyCodes(), codes);

    view.TouchKeyRead("0101010101010101", true);
    // The expected row and name come from the same placement function applied to the snapshot. The
    // step must be Enter, because the code is not in the table yet.
    const TouchKeyPlacement placement = PlaceTouchKey(codes, "0101010101010101", true);
    ASSERT_EQ(placement.step, TouchKeyPlacement::Step::Enter);
    EXPECT_EQ(perimeter->KeyCodeAt(placement.row), QStringLiteral("0101010101010101"));
    EXPECT_EQ(perimeter->Grid()->UserNameAt(placement.row), QString::fromStdString(placement.name));
}

// The warning comes while the operator types a file name into a file dialog (or works
// in any other modal window): a box now would take the keyboard and the typing would
// land there. The warning waits until that window has closed, once for the touches
// meanwhile, and the monitor goes on.
TEST_F(LiveWindow, DuplicateKeyWarningNeverTakesTheFocusFromAnotherModalWindow)
{
    // The window must be shown so that the active window and focus checks below mean something.
    form->show();
    form->SelectNode(NodeOf(PanelKind::Perimeter, 0));
    auto* perimeter = panel<editor::PerimeterPanel>();
    ASSERT_NE(perimeter, nullptr);
    // Row 5 already holds this code, so every touch of it is a duplicate.
    perimeter->SetKey(5, QStringLiteral("00000000000000AA"), QStringLiteral("X"));
    const QString duplicate =
        QStringLiteral("warning|Регистрация ключей Touch Memory|Ключ с кодом: 00000000000000AA, уже внесен в таблицу");

    // An application-modal dialog with a focused line edit stands in for a file dialog the
    // operator is typing into.
    auto fileDialog = std::make_unique<QDialog>(form.get());
    fileDialog->setWindowModality(Qt::ApplicationModal);
    auto* name = new QLineEdit(fileDialog.get());
    fileDialog->show();
    QApplication::setActiveWindow(fileDialog.get());
    name->setFocus();
    test::TypeInto(name, QStringLiteral("site"));

    // Three reader phases follow, each waited out for two cycles: a touch, a release, and a second
    // touch. Between them the typing continues in the dialog.
    const int before = sim.count("key");
    sim.control("key 00000000000000AA");
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("key") >= before + 2; }));
    test::TypeInto(name, QStringLiteral(".cnt"));
    sim.control("key none");
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("key") >= before + 4; })) << "the monitor goes on";
    sim.control("key 00000000000000AA");
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("key") >= before + 6; }));

    // While the dialog is up, nothing is shown, the dialog stays the active modal widget, and both
    // pieces of typing reached its edit.
    EXPECT_TRUE(dialogs->calls.isEmpty()) << dialogs->calls.join(u'\n').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), fileDialog.get());
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->text(), QStringLiteral("site.cnt"));

    fileDialog->close();
    ASSERT_TRUE(ProcessUntil([&] { return !dialogs->calls.isEmpty(); }));
    // The key is released and two more cycles are waited out, so a second, late warning would be
    // caught by the comparison below.
    sim.control("key none");
    const int closedAt = sim.count("key");
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("key") >= closedAt + 2; }));
    EXPECT_EQ(dialogs->calls, QStringList{duplicate}) << "one warning for the touches meanwhile";

    // A modal window deleted while shown lets the warning out as well.
    dialogs->calls.clear();
    fileDialog = std::make_unique<QDialog>(form.get());
    fileDialog->setWindowModality(Qt::ApplicationModal);
    fileDialog->show();
    sim.control("key 00000000000000AA");
    const int heldAt = sim.count("key");
    // The touch is held through two cycles while the second modal dialog is shown. The warning
    // stays held until the dialog is destroyed without being closed.
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("key") >= heldAt + 2; }));
    EXPECT_TRUE(dialogs->calls.isEmpty());
    fileDialog.reset();
    ASSERT_TRUE(ProcessUntil([&] { return !dialogs->calls.isEmpty(); }));
    EXPECT_EQ(dialogs->calls, QStringList{duplicate});
}

// "Неверный PIN, ..." on the status line: "Установить" beside the PIN sends it, after a
// question when one attempt is left, and goes again once the SIM has taken it.
TEST_F(LiveWindow, PinButtonShowsWhileTheSimWaitsForItsPinAndSendsIt)
{
    form->SelectNode(NodeOf(PanelKind::General));
    auto* general = panel<editor::GeneralPanel>();
    ASSERT_NE(general, nullptr);
    ASSERT_TRUE(ProcessUntil([&] { return status(3) == QStringLiteral("Зарегистрирован в сети. Ожидание..."); }));
    // The button is hidden while the SIM is registered.
    EXPECT_FALSE(general->Button1->isVisibleTo(general));

    // This network state produces the wrong-PIN status with one attempt left, and the PIN button
    // appears.
    sim.control("set network 1");
    ASSERT_TRUE(ProcessUntil([&] { return general->Button1->isVisibleTo(general); }));
    EXPECT_EQ(status(3), QStringLiteral("Неверный PIN, осталась 1 попытка"));
    test::RetypeFromStart(general->MaskEditPIN, QStringLiteral("9876"));
    // Answers are used in order. The first click gets No, so nothing is sent; the second click
    // gets Yes.
    dialogs->yesNoAnswers = {false, true};
    general->Button1->click();
    // The question is asked inside click(), so the call is recorded as soon as click() returns.
    ASSERT_EQ(dialogs->calls.size(), 1);
    EXPECT_TRUE(dialogs->calls.back().startsWith(u"ask|Установка PIN-кода|Осталась 1 попытка"_qs));
    general->Button1->click(); // "Yes" this time
    // Yes leads to exactly one registration and one memory write on the simulator.
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("register") == 1; }));
    EXPECT_EQ(sim.count("eeprom"), 1);
    // The two bytes at that simulator address must be the ones written from the PIN typed above.
    EXPECT_EQ(sim.peek(0x108 + 121, 2), "9876");
    // The button hides again once the SIM has taken the PIN and the status has moved on to
    // registering.
    ASSERT_TRUE(ProcessUntil([&] { return !general->Button1->isVisibleTo(general); }));
    EXPECT_EQ(status(3), QStringLiteral("Регистрация в сети..."));

    // Another node or no controller: no state the button could act on.
    sim.control("set network 2");
    ASSERT_TRUE(ProcessUntil([&] { return general->Button1->isVisibleTo(general); }));
    sim.control("set version QK.05.07");
    ASSERT_TRUE(ProcessUntil([&] { return !general->Button1->isVisibleTo(general); }));
}

TEST_F(LiveWindow, InputReadingMovesTheBarAndTheLabel)
{
    form->SelectNode(NodeOf(PanelKind::Input, 0));
    auto* inputs = panel<editor::InputPanel>();
    ASSERT_NE(inputs, nullptr);
    // Input 1 is reported at 200, and the bar must follow.
    sim.control("set input 1 200");
    ASSERT_TRUE(ProcessUntil([&] { return inputs->ProgressBarCurrentVal()->value() == 200; }));
    const QString shown = inputs->LabelCurrentVal()->text();
    // With the input request unanswered, the bar drops to 0 and the label moves away from the text
    // it showed at 200.
    sim.control("fault no-reply input");
    ASSERT_TRUE(ProcessUntil([&] { return inputs->ProgressBarCurrentVal()->value() == 0; }));
    EXPECT_NE(inputs->LabelCurrentVal()->text(), shown);
}

TEST_F(LiveWindow, NodeChangeTellsTheMonitorAndRefreshesTheInputLabels)
{
    const int input2 = NodeOf(PanelKind::Input, 1);
    form->SelectNode(input2);
    // Selecting a node must also tell the monitor which node is shown, through
    // Requests.SelectedNode.
    EXPECT_EQ(form->Requests.SelectedNode.load(), input2);
    auto* inputs = panel<editor::InputPanel>();
    ASSERT_NE(inputs, nullptr);
    // The label text for a bar at 0 is recorded after an explicit refresh. The bar is then set to
    // 255 without a refresh, so only a later refresh can change the label.
    inputs->ProgressBarCurrentVal()->setValue(0);
    inputs->UpdateInputLabels();
    const QString atZero = inputs->LabelCurrentVal()->text();
    inputs->ProgressBarCurrentVal()->setValue(255);
    // "Входы" fills nothing: only the refresh after the node change rewrites the label.
    form->SelectNode(NodeOf(PanelKind::Inputs));
    EXPECT_EQ(form->Requests.SelectedNode.load(), NodeOf(PanelKind::Inputs));
    EXPECT_NE(inputs->LabelCurrentVal()->text(), atZero);
}

TEST_F(LiveWindow, StoppingTheMonitorSilencesTheLineUntilItStartsAgain)
{
    ASSERT_TRUE(ProcessUntil([&] { return monitor->Running(); }));
    {
        // StopMonitor must return within 5 s. It runs on the window's thread, so it must not wait
        // on that thread.
        Watchdog watchdog(5s);
        connection->StopMonitor();
    }
    EXPECT_FALSE(monitor->Running());
    // Nothing touches the port now: a transfer may have it.
    sim.control("reset-stats");
    QThread::msleep(400);
    QCoreApplication::processEvents();
    EXPECT_EQ(sim.count("identify"), 0);

    connection->StartMonitor();
    // StartMonitor sets Running at once, and polling resumes without waiting for a timer.
    EXPECT_TRUE(monitor->Running());
    ASSERT_TRUE(ProcessUntil([&] { return sim.count("identify") > 0; }));
}

TEST_F(LiveWindow, StoppingWhileAHandOverWaitsForTheBusyWindowReturns)
{
    ASSERT_TRUE(ProcessUntil([&] { return monitor->Running(); }));
    // The window's thread is busy: the monitor's next effect waits in the queue.
    QThread::msleep(800);
    {
        Watchdog watchdog(5s);
        connection->StopMonitor();
    }
    // If the dropped effect ran later, it would overwrite this text.
    form->SetStatusText(3, QStringLiteral("after"));
    QCoreApplication::processEvents(); // the abandoned effect is dropped
    EXPECT_EQ(status(3), QStringLiteral("after"));
}

TEST_F(LiveWindow, StoppingFromInsideTheDuplicateMessageReturns)
{
    form->SelectNode(NodeOf(PanelKind::Perimeter, 0));
    auto* perimeter = panel<editor::PerimeterPanel>();
    ASSERT_NE(perimeter, nullptr);
    perimeter->SetKey(5, QStringLiteral("00000000000000AA"), QStringLiteral("X"));
    sim.control("key 00000000000000AA");
    bool stopped = false;
    // The callback fires when the duplicate warning is raised, that is, with the monitor waiting
    // on the window. The flag makes it stop the monitor only once.
    dialogs->onCall = [&](const QString& call) {
        if (!call.startsWith(u"warning|") || stopped)
            return;
        // The message is open (the monitor waits for it) and the window stops it, as
        // closing the program or starting a transfer would.
        Watchdog watchdog(5s);
        connection->StopMonitor();
        stopped = true;
    };
    ASSERT_TRUE(ProcessUntil([&] { return stopped; }));
    EXPECT_FALSE(monitor->Running());
}

TEST_F(LiveWindow, DestroyingTheWindowWithTheMonitorRunningReturns)
{
    ASSERT_TRUE(ProcessUntil([&] { return status(3) == QStringLiteral("Зарегистрирован в сети. Ожидание..."); }));
    // Destroying the window with an effect still queued must neither hang nor run that effect on
    // the destroyed window when events are processed afterwards.
    QThread::msleep(400); // an effect is likely queued now
    Watchdog watchdog(5s);
    form.reset();
    QCoreApplication::processEvents();
}

TEST_F(LiveWindow, PortDialogStopsThePollingAndItsOkReopensThePort)
{
    ASSERT_TRUE(ProcessUntil([&] { return status(3) == QStringLiteral("Зарегистрирован в сети. Ожидание..."); }));
    bool sawIdleText = false;
    // Replaces the dialog's exec, so the test acts while the port dialog is open.
    dialogs->onExec = [&](QDialog& dialog) {
        // While the dialog is open the monitor leaves the port alone.
        sawIdleText = ProcessUntil([&] { return status(3) == QStringLiteral("Настройка COM порта..."); });
        sim.control("reset-stats");
        QElapsedTimer quiet;
        quiet.start();
        ProcessUntil([&] { return quiet.elapsed() > 500; });
        EXPECT_EQ(sim.count("identify"), 0);
        // The port is closed through the line's Run, so the close happens where the line does its
        // work. That leaves OK a closed port to reopen.
        form->Line().Run([&](SerialLine&) { form->Line().ComPort1.Close(); }); // so that OK has something to reopen
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Button1"));
        {
            Watchdog watchdog(5s);
            ok->click();
        }
        // Returns the result the OK button left, as exec would.
        return dialog.result();
    };
    form->ComPortConfigExecute();
    EXPECT_TRUE(sawIdleText);
    // After OK the port is open again and its name is back in field 1.
    EXPECT_TRUE(form->Line().ComPort1.Connected());
    EXPECT_EQ(status(1), QString::fromStdString(sim.device()));
    ASSERT_TRUE(ProcessUntil([&] { return status(3) == QStringLiteral("Зарегистрирован в сети. Ожидание..."); }));
}

} // namespace

namespace {

// Builds the simulator on the heap, so the reconnect test can destroy it and start a fresh one.
std::unique_ptr<SimProcess> StartSim()
{
    return std::make_unique<SimProcess>(std::vector<std::string>{"--fast", "--quiet"});
}

} // namespace

TEST(LiveWindowReconnect, APulledAdapterShowsNcAndIsBackWhenPluggedIn)
{
    WorkingFolder folder;
    // Each simulator gets a new pty device, so the window is pointed at a symlink whose path stays
    // the same while its target changes.
    const std::filesystem::path link = folder.file("tarnex-pty");
    auto sim = StartSim();
    std::filesystem::create_symlink(sim->device(), link);
    WindowOptions options;
    options.portOverride = link.string();
    options.dialogs = std::make_shared<ScriptedDialogs>();
    auto form = std::make_unique<TForm1>(std::move(options));
    // The test never deletes this connection itself. Only the window is reset below.
    new ControllerConnection(*form);
    const QString port = QString::fromStdString(link.string());
    auto status = [&](int field) { return form->StatusText(field); };
    ASSERT_TRUE(ProcessUntil([&] { return status(2) == QStringLiteral("QK.05.06"); }));
    EXPECT_EQ(status(1), port);

    // The simulator and the link both go away, as when an adapter is pulled: field 1 shows "NC",
    // the version clears, and the status line names the missing port.
    sim.reset();
    std::filesystem::remove(link);
    ASSERT_TRUE(ProcessUntil([&] { return status(1) == QStringLiteral("NC"); }));
    EXPECT_EQ(status(2), QString());
    EXPECT_EQ(status(3), QStringLiteral(" ") + port + QStringLiteral(" не найден."));

    sim = StartSim();
    // The link now points at the new simulator's device, and the window must reconnect through the
    // same path without any action.
    std::filesystem::create_symlink(sim->device(), link);
    ASSERT_TRUE(ProcessUntil([&] { return status(2) == QStringLiteral("QK.05.06"); }));
    EXPECT_EQ(status(1), port);
    EXPECT_EQ(status(3), QStringLiteral("Зарегистрирован в сети. Ожидание..."));

    // Limits the window's destruction to 10 s.
    Watchdog watchdog(10s);
    form.reset();
}
