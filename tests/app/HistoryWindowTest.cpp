// Programming only what differs from the window (Ctrl+F5), and the backups and journal
// the window's transfers leave, against tarnex-sim.
#include "app/ControllerConnection.h"

#include "app/AppTestSupport.h"
#include "app/MainWindow.h"
#include "editor/DifferencesDialog.h"
#include "image/AsProgrammed.h"
#include "image/ConfigFile.h"
#include "image/ConnectionFields.h"
#include "image/Records.h"
#include "link/BackupStore.h"
#include "link/Journal.h"
#include "link/SafeProgramming.h"
#include "link/ui/BackupsDialog.h"
#include "link/ui/JournalDialog.h"
#include "link/ui/TransferDialogDriver.h"

#include "support/NotRefused.h"
#include "support/SimProcess.h"

#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace tarnex::linkui {
namespace {

using test::SimProcess;

// One window per test, wired to its own simulator and scripted dialogs. Members are built in
// declaration order, so the folder and simulator exist before the constructor body runs and
// creates the form.
struct Window {
    test::WorkingFolder folder;
    SimProcess sim{{"--fast", "--quiet"}};
    // The window and the test share these dialogs. Tests script answers through onExec,
    // fileAnswers and yesNoAnswers, and read what was asked in calls.
    std::shared_ptr<test::ScriptedDialogs> dialogs = std::make_shared<test::ScriptedDialogs>();
    std::unique_ptr<app::TForm1> form;
    app::ControllerConnection* connection = nullptr;

    Window()
    {
        ::setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
        app::WindowOptions options;
        // The window talks to the simulator's device rather than a real port.
        options.portOverride = sim.device();
        options.dialogs = dialogs;
        form = std::make_unique<app::TForm1>(options);
        // Kept so that tests can ask MonitorRunning; the connection is made on the form.
        connection = new app::ControllerConnection(*form);
    }

    // Triggers an action whose transfer dialog is closed with PressClose when it finishes.
    // WhenFinished is registered before the trigger, so shot holds the final label and colour by
    // the time trigger returns.
    Snapshot Run(QAction* action)
    {
        Snapshot shot;
        WhenFinished(*action, shot, PressClose);
        action->trigger();
        return shot;
    }
};

// Action texts are returned as set, with their '&' mnemonics, so callers compare against texts
// containing '&'. The menu is looked up by object name under the menu bar.
QStringList MenuTexts(app::TForm1& form, const char* menu)
{
    QStringList texts;
    for (QAction* a : form.menuBar()->findChild<QMenu*>(QString::fromLatin1(menu))->actions())
        texts << a->text();
    return texts;
}

TEST(HistoryWindowTest, CtrlF5WritesOnlyTheChangedNumberKeepsABackupAndJournalsEveryTransfer)
{
    Window w;
    // The ampersand is part of the expected text because MenuTexts keeps mnemonics.
    EXPECT_TRUE(MenuTexts(*w.form, "MenuController").contains(QStringLiteral("Программировать &изменения")));
    EXPECT_EQ(w.form->ProgrammChanges->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
    EXPECT_TRUE(w.form->ProgrammChanges->isEnabled());

    // Read first so that the image equals the controller, then change one number.
    EXPECT_EQ(w.Run(w.form->ReadConf).label, QStringLiteral("Конфигурация считана"));
    // Bytes gives a view into the window's image, so filling it changes one phone number in the
    // image itself.
    auto number = Bytes(w.form->Image, connection::Phone(1).bytes);
    std::fill(number.begin(), number.end(), Byte{0x42});
    // Because the read made the image equal the controller, only this number differs and is
    // written.
    const Snapshot shot = w.Run(w.form->ProgrammChanges);

    // 13 is the count of bytes the changed number takes; the journal below records the same
    // bytesWritten.
    EXPECT_EQ(shot.label, QString::fromStdString(ProgrammedText(13)));
    EXPECT_EQ(shot.colour, QColor(Qt::blue));
    EXPECT_TRUE(w.form->ProgrammChanges->isEnabled());
    // Exactly one write command reached the simulator.
    EXPECT_EQ(w.sim.count("write"), 1);
    // Waits for the simulator to count one session end, so the checks below see the finished
    // transfer.
    EXPECT_TRUE(w.sim.waitForCount("end", 1));
    EXPECT_TRUE(w.connection->MonitorRunning());

    const auto journal = ReadJournal(DefaultJournalPath());
    // One line per transfer, in order: the read, then the programming of changes.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].action, JournalAction::Read);
    EXPECT_EQ(journal[0].port, w.sim.device());
    EXPECT_EQ(journal[1].action, JournalAction::SafeProgram);
    EXPECT_EQ(journal[1].bytesWritten, 13);
    // The journal keeps the IMEI text with its "IMEI " prefix, while the backups below use the
    // digits alone.
    EXPECT_EQ(journal[1].imei, "IMEI 352099001761481");
    // The read's copy (no IMEI asked) and the copy before the write.
    const auto backups = BackupStore().List();
    // The copy taken before the write carries the controller's IMEI and comes first. The read's
    // copy is filed as "unknown".
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups[0].controller, "352099001761481");
    EXPECT_EQ(backups[1].controller, "unknown");
}

// A FIFO at the journal's name once kept "Закрыть" disabled after the result: the
// journal line is refused at once and the transfer ends as usual.
TEST(HistoryWindowTest, AFifoAtTheJournalsNameDoesNotHoldTheTransferDialog)
{
    Window w;
    // mkfifo makes no parent folders, so the journal's folder is created first.
    std::filesystem::create_directories(DefaultJournalPath().parent_path());
    ASSERT_EQ(::mkfifo(DefaultJournalPath().c_str(), 0600), 0);
    const Snapshot shot = w.Run(w.form->ReadConf);
    EXPECT_EQ(shot.label, QStringLiteral("Конфигурация считана"));
    // The FIFO is still there: the refused line did not replace it with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(DefaultJournalPath()));
}

TEST(HistoryWindowTest, OpeningABackupReplacesTheImageAndKeepsTheImageFirst)
{
    Window w;
    EXPECT_TRUE(MenuTexts(*w.form, "MenuFile").contains(QStringLiteral("&Резервные копии…")));
    ConfigurationImage controller;
    ApplyDefaults(controller);
    // Byte 100 tells the kept copy (0x77) apart from the window's image (0x11).
    controller.MainEeprom[100] = 0x77;
    const auto kept = BackupStore().Keep(controller, "IMEI 352099001761481");
    ASSERT_TRUE(kept.ok()) << kept.error;
    w.form->Image.MainEeprom[100] = 0x11;
    // The image as it was before opening, to compare with the copy of the image kept under
    // kImageFolder.
    const ConfigurationImage before = w.form->Image;

    QStringList shownControllers;
    // Runs in place of the dialog's exec. Top-level rows are controllers, and their children are
    // that controller's backups.
    w.dialogs->onExec = [&](QDialog& dialog) {
        auto& backups = dynamic_cast<BackupsDialog&>(dialog);
        QTreeWidget* list = backups.List();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shownControllers << list->topLevelItem(i)->text(0);
        // Open stays disabled until a backup row, not a controller row, is current.
        EXPECT_FALSE(backups.OpenButton()->isEnabled());
        list->setCurrentItem(list->topLevelItem(0)->child(0));
        backups.OpenButton()->click();
        // The result is the one the Open click set on the dialog.
        return dialog.result();
    };
    w.form->FileBackups->trigger();

    EXPECT_EQ(shownControllers, QStringList{QStringLiteral("352099001761481")});
    EXPECT_EQ(w.form->Image, controller);
    const auto imageCopies = BackupStore().List(kImageFolder);
    ASSERT_EQ(imageCopies.size(), 1u);
    ConfigurationImage saved;
    ASSERT_EQ(LoadConfigFile(saved, imageCopies[0].path.string()), kConfigLoaded);
    EXPECT_EQ(saved, before);
    // On failure the whole call log is printed.
    EXPECT_TRUE(w.dialogs->calls.filter(QStringLiteral("warning")).isEmpty()) << w.dialogs->calls.join('\n').toStdString();

    // A backup that no longer loads leaves the image as it is and says so.
    QString error;
    // A path with no file behind it: OpenBackup returns false and fills error.
    EXPECT_FALSE(w.form->OpenBackup(QString::fromStdString((w.folder.path() / "gone.cnt").string()), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Невозможно открыть файл"))) << error.toStdString();
    EXPECT_EQ(w.form->Image, controller);
}

TEST(HistoryWindowTest, ComparingABackupShowsTheFieldsThatDifferFromTheImage)
{
    Window w;
    // The copy starts as what the controller would hold and differs from it in one phone number
    // only, so the differences table has exactly one row.
    ConfigurationImage controller = AsProgrammed(w.form->Image);
    auto number = Bytes(controller, connection::Phone(1).bytes);
    std::fill(number.begin(), number.end(), Byte{0x42});
    ASSERT_TRUE(BackupStore().Keep(controller, "IMEI 352099001761481").ok());
    const ConfigurationImage before = w.form->Image;

    // The backups window stays for the next backup to look at; the operator closes it.
    bool closedByCompare = true;
    qsizetype tablesWhileOpen = 0;
    w.dialogs->onExec = [&](QDialog& dialog) {
        auto& backups = dynamic_cast<BackupsDialog&>(dialog);
        bool finished = false;
        QObject::connect(&backups, &QDialog::finished, [&finished] { finished = true; });
        backups.List()->setCurrentItem(backups.List()->topLevelItem(0)->child(0));
        backups.CompareButton()->click();
        closedByCompare = finished;
        // Counts differences tables that are under the form while the backups dialog is still
        // open.
        tablesWhileOpen = w.form->findChildren<editor::DifferencesDialog*>().size();
        backups.reject();
        return dialog.result();
    };
    w.form->FileBackups->trigger();
    EXPECT_FALSE(closedByCompare);
    EXPECT_EQ(tablesWhileOpen, 1);

    auto* table = w.form->findChild<editor::DifferencesDialog*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), 1);
    EXPECT_FALSE(table->Table()->item(0, editor::DifferencesDialog::kColumnCaption)->text().isEmpty());
    EXPECT_EQ(table->SourceLabel()->text().toStdString(),
              "Резервная копия: " + BackupStore().List().at(0).path.string());
    EXPECT_EQ(w.form->Image, before); // nothing taken yet
    // Comparing takes nothing, so no copy of the image is kept.
    EXPECT_TRUE(BackupStore().List(kImageFolder).empty());
    table->close();
}

TEST(HistoryWindowTest, JournalShowsNewestFirstAndFiltersByController)
{
    Window w;
    // Appends one journal entry straight to the file the window reads. NotRefused checks that the
    // append was accepted.
    const auto line = [](const char* time, const char* imei, const char* action) {
        JournalEntry e;
        e.time = time;
        e.port = "/dev/ttyUSB0";
        e.imei = imei;
        e.action = action;
        e.result = "Конфигурация считана";
        EXPECT_TRUE(test::NotRefused(AppendJournal(e, DefaultJournalPath())));
    };
    line("2026-12-12 10:00:00", "IMEI 352099001761481", JournalAction::Imei);
    // An entry with no IMEI falls outside the controller filter, leaving 2 of the 3 entries.
    line("2026-12-12 11:00:00", "", JournalAction::Read);
    line("2026-12-12 12:00:00", "IMEI 352099001761481", JournalAction::SafeProgram);

    // The value -1 shows whether onExec ran at all.
    int rowsAll = -1;
    int rowsOne = -1;
    QString first;
    QString action;
    w.dialogs->onExec = [&](QDialog& dialog) {
        auto& journal = dynamic_cast<JournalDialog&>(dialog);
        rowsAll = journal.Table()->rowCount();
        // Column 0 is the time; newest first puts the last appended entry on top.
        first = journal.Table()->item(0, 0)->text();
        // Column 4 shows the action as text: SafeProgram reads "Программирование изменений".
        action = journal.Table()->item(0, 4)->text();
        // The filter lists the IMEI digits without the "IMEI " prefix.
        journal.Filter()->setCurrentIndex(journal.Filter()->findText(QStringLiteral("352099001761481")));
        rowsOne = journal.Table()->rowCount();
        return 0;
    };
    w.form->FileJournal->trigger();

    EXPECT_EQ(rowsAll, 3);
    EXPECT_EQ(first, QStringLiteral("2026-12-12 12:00:00"));
    EXPECT_EQ(action, QStringLiteral("Программирование изменений"));
    EXPECT_EQ(rowsOne, 2);
}

// A long journal opens with its newest page and reads on as the list is scrolled down;
// a damaged line is counted under the list; "Экспорт CSV…" writes the shown controller's
// entries with the file column.
TEST(HistoryWindowTest, JournalReadsPagesAsScrolledCountsDamagedLinesAndExportsCsv)
{
    Window w;
    // Two full pages plus 100, so rows grow from one page, to two after the scroll, to all after
    // LoadMore.
    const int total = JournalDialog::kPageRows * 2 + 100;
    {
        std::filesystem::create_directories(DefaultJournalPath().parent_path());
        // Lines are written directly with FormatJournalLine; binary mode keeps each "\n" as
        // written.
        std::ofstream out(DefaultJournalPath(), std::ios::binary);
        for (int n = 1; n <= total; ++n) {
            JournalEntry e;
            e.time = "2026-12-12 10:00:00 +03:00";
            e.port = "/dev/ttyUSB0";
            // Even entries carry the IMEI. total is even, so exactly total/2 entries match the
            // filter, including the newest.
            e.imei = n % 2 == 0 ? "IMEI 352099001761481" : "";
            e.action = JournalAction::Program;
            e.result = "done";
            e.bytesWritten = n;
            e.file = "/work/site " + std::to_string(n) + ".cnt";
            out << FormatJournalLine(e);
            // One damaged line of two fields, placed among the newest entries so that it falls
            // inside the first page read.
            if (n == total - 10)
                out << "2026-12-12 10:00:00 +03:00\t/dev/tty\n"; // cut short by a full disk
        }
    }
    const std::string csv = (w.folder.path() / "journal.csv").string();
    // Answers the save dialog that the export opens.
    w.dialogs->fileAnswers.push_back(QString::fromStdString(csv));

    std::vector<int> rows;
    QString firstFile;
    QString note;
    w.dialogs->onExec = [&](QDialog& dialog) {
        auto& journal = dynamic_cast<JournalDialog&>(dialog);
        rows.push_back(journal.Table()->rowCount());
        // Column 8 is the file; the top row is the newest entry, number total.
        firstFile = journal.Table()->item(0, 8)->text();
        // isVisibleTo is used because the dialog has not been shown yet.
        note = journal.Note()->isVisibleTo(&journal) ? journal.Note()->text() : QString();
        journal.show(); // laid out, so the list has its scroll bar
        QCoreApplication::processEvents();
        QScrollBar* bar = journal.Table()->verticalScrollBar();
        bar->setValue(bar->maximum());
        rows.push_back(journal.Table()->rowCount());
        // LoadMore returns true while entries remain; the loop reads the rest.
        while (journal.LoadMore()) {
        }
        rows.push_back(journal.Table()->rowCount());
        journal.Filter()->setCurrentIndex(journal.Filter()->findText(QStringLiteral("352099001761481")));
        journal.ExportButton()->click();
        return 0;
    };
    w.form->FileJournal->trigger();

    EXPECT_EQ(rows, (std::vector<int>{JournalDialog::kPageRows, JournalDialog::kPageRows * 2, total}));
    EXPECT_EQ(firstFile, QStringLiteral("/work/site %1.cnt").arg(total));
    EXPECT_EQ(note, QStringLiteral("Пропущено повреждённых строк журнала: 1"));

    const std::string text = test::ReadWhole(csv);
    // The file must start with a UTF-8 byte order mark followed by the header.
    ASSERT_EQ(text.rfind("\xEF\xBB\xBF" "Время,Порт,IMEI,", 0), 0u) << text.substr(0, 200);
    // A header plus one line per filtered entry: 1 + total/2. The damaged line has no IMEI, so it
    // is not counted.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + total / 2);
    // The newest entry's row: IMEI digits without prefix, then the action, the result, the byte
    // count and the file last, ending in CRLF.
    EXPECT_NE(text.find("352099001761481,,Программирование,done," + std::to_string(total) + ",,/work/site " +
                        std::to_string(total) + ".cnt\r\n"),
              std::string::npos)
        << text.substr(0, 400);
}

} // namespace
} // namespace tarnex::linkui
