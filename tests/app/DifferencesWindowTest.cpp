// "Различия с контроллером…" and "Сравнить с файлом…" against tarnex-sim: the read goes
// into a copy, the table lists the differing fields, and taking two ticked rows changes
// the working image in exactly those two fields.
#include "app/Differences.h"

#include "app/AppTestSupport.h"
#include "app/ControllerConnection.h"
#include "app/MainWindow.h"
#include "editor/DifferencesDialog.h"
#include "image/ConfigFile.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/FieldCatalogue.h"
#include "image/InputFields.h"
#include "image/KeyFields.h"
#include "image/PerimeterFields.h"
#include "image/TreeNodes.h"
#include "link/ui/TransferDialogDriver.h"
#include "support/SimProcess.h"
#include "support/WindowTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tarnex::app {
namespace {

// The three catalogue names that Changed() alters. The names count from 1 and the accessors count
// from 0, so connection::Phone(2) is "connection.3.phone", perimeter::EntryDelay(1) is
// "perimeter.2.entry_delay" and input::RecoveryTime(4) is "input.5.recovery_time".
const char* const kChangedFields[] = {"connection.3.phone", "perimeter.2.entry_delay", "input.5.recovery_time"};

// Defaults-filled image, the common starting point for the working image and for every copy
// compared with it.
ConfigurationImage Working()
{
    ConfigurationImage image;
    ApplyDefaults(image);
    return image;
}

// The working image with three fields changed, as the controller (or a file) holds it.
ConfigurationImage Changed(const ConfigurationImage& working)
{
    // Starts from a copy, so every field but the three written below matches the working image and
    // the comparison yields exactly three rows.
    ConfigurationImage other = working;
    EncodeBcdDigits(other, connection::Phone(2), "+79161234567");
    WriteBits(other, perimeter::EntryDelay(1), 30);
    WriteBits(other, input::RecoveryTime(4), 17);
    return other;
}

// Writes `controller` to a file and starts tarnex-sim loaded from it. It then builds the main
// window on the sim's device with scripted dialogs and installs the differences actions. Members
// initialise in declaration order: `folder` comes before `controllerFile`, and `working` before
// `controller`, because Changed() reads it.
struct Window {
    test::WorkingFolder folder;
    ConfigurationImage working = Working();
    ConfigurationImage controller = Changed(working);
    std::filesystem::path controllerFile = folder.file("controller.cnt");
    std::unique_ptr<test::SimProcess> sim;
    std::shared_ptr<test::ScriptedDialogs> dialogs = std::make_shared<test::ScriptedDialogs>();
    std::unique_ptr<TForm1> form;
    ControllerConnection* connection = nullptr;
    // Holds the withController and withFile actions that the tests trigger.
    DifferenceActions actions;

    Window()
    {
        // The sim loads its memory from this file when it starts, so the file must be saved before
        // the process is launched.
        EXPECT_EQ(SaveConfigFile(controller, controllerFile.string()).status, 0);
        sim = std::make_unique<test::SimProcess>(
            std::vector<std::string>{"--fast", "--quiet", "--load", controllerFile.string()});
        WindowOptions options;
        // Points the window at the sim's device rather than at any stored port.
        options.portOverride = sim->device();
        options.dialogs = dialogs;
        form = std::make_unique<TForm1>(options);
        connection = new ControllerConnection(*form);
        actions = InstallDifferenceActions(*form, *connection);
        // Replaces whatever image the window started with by the defaults image; FillPanel redraws
        // the open panel from it.
        form->Image = working;
        form->FillPanel(form->SelectedIndex());
    }

    // Finds the dialog as a child of the form; it is null until one of the actions has opened it.
    editor::DifferencesDialog* Table() const { return form->findChild<editor::DifferencesDialog*>(); }

    // Scans the rows by catalogue name and returns -1 when the field has no row, which the
    // EXPECT_GE checks report as missing. The tests do not rely on row order.
    int RowOf(const char* name) const
    {
        for (int row = 0; row < Table()->RowCount(); ++row)
            if (Table()->FieldAt(row)->name == name)
                return row;
        return -1;
    }
};

TEST(DifferencesWindow, ControllerReadIntoACopyAndTwoTickedRowsTaken)
{
    Window w;
    ASSERT_NE(w.actions.withController, nullptr);
    // Programming sends every connection as a voice connection: no row for this one.
    WriteBits(w.form->Image, connection::Type(0), 1);
    // Copies the changed type back into `working`, so the checks below that the image is untouched
    // also cover that change.
    w.working = w.form->Image;
    linkui::Snapshot shot;
    // Records the transfer dialog's final state in `shot` and closes the dialog, so `shot.label`
    // can be checked as soon as trigger() returns.
    linkui::WhenFinished(*w.actions.withController, shot, linkui::PressClose);
    w.actions.withController->trigger();
    EXPECT_EQ(shot.label, QStringLiteral("Конфигурация считана"));
    EXPECT_TRUE(w.form->Image == w.working) << "the read must not touch the working image";

    editor::DifferencesDialog* table = w.Table();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    // Only the three changed fields: the connection type written above gives no row.
    ASSERT_EQ(table->RowCount(), 3);
    for (const char* name : kChangedFields)
        EXPECT_GE(w.RowOf(name), 0) << name;
    const int phone = w.RowOf("connection.3.phone");
    EXPECT_EQ(table->Table()->item(phone, editor::DifferencesDialog::kColumnNode)->text(), QStringLiteral("Соединение 3"));
    EXPECT_EQ(table->Table()->item(phone, editor::DifferencesDialog::kColumnOther)->text(), QStringLiteral("+79161234567"));
    EXPECT_EQ(table->Table()->horizontalHeaderItem(editor::DifferencesDialog::kColumnOther)->text(),
              QStringLiteral("Значение в контроллере"));
    EXPECT_EQ(table->SourceLabel()->text().toStdString(), "Контроллер на " + w.sim->device());

    // Take stays disabled while no row is ticked.
    EXPECT_FALSE(table->TakeButton()->isEnabled());
    table->SetTicked(phone, true);
    table->SetTicked(w.RowOf("input.5.recovery_time"), true);
    EXPECT_TRUE(table->TakeButton()->isEnabled());
    EXPECT_EQ(table->TakeButton()->text(), QStringLiteral("Взять из контроллера"));
    table->TakeButton()->click();

    // The expected image is `working` with the raw bits of only the two ticked fields copied from
    // the controller's image. The perimeter delay keeps its working value.
    ConfigurationImage expected = w.working;
    for (const char* name : {"connection.3.phone", "input.5.recovery_time"})
        WriteRawBits(expected, *FindField(name), RawBits(w.controller, *FindField(name)));
    EXPECT_TRUE(w.form->Image == expected) << test::Differences(expected, w.form->Image);
    // Taken fields no longer differ, so their rows leave the table; the untaken perimeter field is
    // left alone at row 0.
    ASSERT_EQ(table->RowCount(), 1);
    EXPECT_EQ(table->FieldAt(0)->name, "perimeter.2.entry_delay");

    // A double click shows the field's node, which then shows the controller's value.
    Q_EMIT table->Table()->cellDoubleClicked(0, editor::DifferencesDialog::kColumnCaption);
    // "perimeter.2.entry_delay" belongs to the node "Периметр 2".
    EXPECT_EQ(w.form->TreeView1->currentItem()->text(0).toStdString(), "Периметр 2");
}

// Undo of a take shows the node of the first field taken (in tree order), whatever panel
// was open when the table was started or is open when undo comes.
TEST(DifferencesWindow, UndoOfATakeShowsTheNodeOfTheFirstFieldTaken)
{
    Window w;
    // Opens the Power panel first, so undo cannot reach the expected node by merely restoring the
    // panel that was open.
    w.form->SelectNode(NodeOf(PanelKind::Power)); // none of the differences is here
    linkui::Snapshot shot;
    linkui::WhenFinished(*w.actions.withController, shot, linkui::PressClose);
    w.actions.withController->trigger();
    editor::DifferencesDialog* table = w.Table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), 3);
    // Input is ticked before perimeter, yet undo goes to "Периметр 2": tree order decides, not the
    // order of ticking.
    table->SetTicked(w.RowOf("input.5.recovery_time"), true);
    table->SetTicked(w.RowOf("perimeter.2.entry_delay"), true);
    table->TakeButton()->click();
    const ConfigurationImage taken = w.form->Image;
    table->close();

    // Selects node 0 before undo and again before redo, so the expected node can only come from
    // the undo or redo step itself.
    w.form->SelectNode(0);
    // The undo entry is named after the take button's text.
    EXPECT_EQ(w.form->EditUndo->text(), QStringLiteral("&Отменить: Взять из контроллера"));
    w.form->EditUndo->trigger();
    EXPECT_EQ(w.form->TreeView1->currentItem()->text(0).toStdString(), "Периметр 2");
    EXPECT_TRUE(w.form->Image == w.working) << test::Differences(w.working, w.form->Image);

    w.form->SelectNode(0);
    w.form->EditRedo->trigger();
    EXPECT_EQ(w.form->TreeView1->currentItem()->text(0).toStdString(), "Периметр 2");
    // Redo gives back exactly the image that the take produced.
    EXPECT_TRUE(w.form->Image == taken);
}

TEST(DifferencesWindow, FileComparedWithoutTouchingTheControllerOrTheImage)
{
    Window w;
    ConfigurationImage file = w.working;
    // EntryDelay(3) and User(4) appear as the rows "perimeter.4.entry_delay" and "key.5.user", in
    // that order.
    WriteBits(file, perimeter::EntryDelay(3), 45);
    WriteTextField(file, key::User(4), "IVANOV");
    const std::filesystem::path path = w.folder.file("other.cnt");
    ASSERT_EQ(SaveConfigFile(file, path.string()).status, 0);

    // The scripted file prompt answers with this path; one answer is queued for each trigger.
    w.dialogs->fileAnswers.push_back(QString::fromStdString(path.string()));
    w.actions.withFile->trigger();
    editor::DifferencesDialog* table = w.Table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), 2);
    EXPECT_EQ(table->FieldAt(0)->name, "perimeter.4.entry_delay");
    EXPECT_EQ(table->FieldAt(1)->name, "key.5.user");
    EXPECT_EQ(table->Table()->item(1, editor::DifferencesDialog::kColumnCaption)->text(),
              QStringLiteral("Ключ 5: Имя пользователя"));
    EXPECT_EQ(table->Table()->horizontalHeaderItem(editor::DifferencesDialog::kColumnOther)->text(),
              QStringLiteral("Значение в файле"));
    // The window names the file it compares with.
    EXPECT_EQ(table->SourceLabel()->text().toStdString(), "Файл: " + path.string());
    // Plain text, so the path is shown as it stands and never read as markup.
    EXPECT_EQ(table->SourceLabel()->textFormat(), Qt::PlainText);
    // Comparing with a file leaves the working image as it was.
    EXPECT_TRUE(w.form->Image == w.working);
    // The key table has no node of its own: it is shown on "Периметр 1".
    Q_EMIT table->Table()->cellDoubleClicked(1, editor::DifferencesDialog::kColumnNode);
    EXPECT_EQ(w.form->TreeView1->currentItem()->text(0), QStringLiteral("Периметр 1"));
    table->close();
    // Runs pending deferred deletions before the next comparison, so the next Table() lookup is
    // not left with an earlier dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A value shown alike on both sides says what differs (the key word's end mark).
    file = w.working;
    file.MainEeprom[151] = 0x00;
    ASSERT_EQ(SaveConfigFile(file, path.string()).status, 0);
    w.dialogs->fileAnswers.push_back(QString::fromStdString(path.string()));
    w.actions.withFile->trigger();
    table = w.Table();
    ASSERT_NE(table, nullptr);
    // Only that one byte differs, giving one row whose two sides are told apart only by the end
    // mark.
    ASSERT_EQ(table->RowCount(), 1);
    EXPECT_EQ(table->Table()->item(0, editor::DifferencesDialog::kColumnImage)->text(),
              QStringLiteral("Баланс: (знак конца FF)"));
    EXPECT_EQ(table->Table()->item(0, editor::DifferencesDialog::kColumnOther)->text(),
              QStringLiteral("Баланс: (знак конца 00)"));
    table->close();

    // A file that does not load: the warning, no table.
    w.dialogs->fileAnswers.push_back(QString::fromStdString(w.folder.file("missing.cnt").string()));
    w.actions.withFile->trigger();
    // A file that fails to load records a "warning|" dialog call.
    EXPECT_TRUE(w.dialogs->calls.back().startsWith(QStringLiteral("warning|")));
}

// A stored code no item of the list has is shown by its code, in the window's language.
TEST(DifferencesWindow, CodeWithoutAnItemIsShownByItsCode)
{
    // Builds the dialog straight from two images, with no window or connection.
    ConfigurationImage image = Working();
    ConfigurationImage other = image;
    WriteBits(other, input::Type(0), 3); // inputs 1-2 have no temperature sensor
    editor::DifferencesDialog dialog(image, other, QStringLiteral("t"), QStringLiteral("o"), QStringLiteral("take"));
    ASSERT_EQ(dialog.RowCount(), 1);
    // Code 3 has no item in input 1's list, so the cell shows the code itself.
    EXPECT_EQ(dialog.Table()->item(0, editor::DifferencesDialog::kColumnOther)->text(), QStringLiteral("(код 3)"));
}

TEST(DifferencesWindow, AllRowsAreTickedAndUntickedAtOnce)
{
    Window w;
    // Answering with the file the sim was loaded from yields the same three differences as the
    // controller, with no transfer.
    w.dialogs->fileAnswers.push_back(QString::fromStdString(w.controllerFile.string()));
    w.actions.withFile->trigger();
    editor::DifferencesDialog* table = w.Table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), 3);
    // Counts ticked rows by the check state of each row's node-column item.
    const auto ticked = [table] {
        int count = 0;
        for (int row = 0; row < table->RowCount(); ++row)
            count += table->Table()->item(row, editor::DifferencesDialog::kColumnNode)->checkState() == Qt::Checked;
        return count;
    };
    QPushButton* all = table->TickAllButton();
    QPushButton* none = table->UntickAllButton();
    EXPECT_EQ(all->text(), QStringLiteral("Выбрать все"));
    EXPECT_EQ(none->text(), QStringLiteral("Снять все"));
    EXPECT_TRUE(all->isEnabled());
    // "Снять все" is disabled while nothing is ticked; "Выбрать все" is enabled while at least one
    // row is unticked.
    EXPECT_FALSE(none->isEnabled());

    table->SetTicked(1, true);
    EXPECT_TRUE(all->isEnabled());
    EXPECT_TRUE(none->isEnabled());
    all->click();
    EXPECT_EQ(ticked(), 3);
    // With all three rows ticked, "Выбрать все" has nothing left to do.
    EXPECT_FALSE(all->isEnabled());
    EXPECT_TRUE(table->TakeButton()->isEnabled());
    none->click();
    EXPECT_EQ(ticked(), 0);
    EXPECT_FALSE(none->isEnabled());
    EXPECT_FALSE(table->TakeButton()->isEnabled());

    // All taken: nothing differs, nothing left to tick.
    all->click();
    table->TakeButton()->click();
    // Taking all three differences makes the form's image equal to the controller's image.
    EXPECT_TRUE(w.form->Image == w.controller) << test::Differences(w.controller, w.form->Image);
    EXPECT_EQ(table->RowCount(), 0);
    // On an empty table both buttons are disabled.
    EXPECT_FALSE(all->isEnabled());
    EXPECT_FALSE(none->isEnabled());
    table->close();
}

} // namespace
} // namespace tarnex::app
