// A site in the editor: opened from the list (title, status field 0, undo), Ctrl+S as
// a new version with its comment and parent, what another installer saved meanwhile
// merged by itself, and a field changed two ways put to the operator with its three
// values before anything is written.
#include "register/ui/RegisterWindowSupport.h"

#include "editor/DifferencesDialog.h"
#include "register/ui/SaveVersionDialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tarnex {
namespace {

using editor::DifferencesDialog;
using test::Get;

class SiteEditing : public test::RegisterWindow {
protected:
    void SetUp() override
    {
        RegisterWindow::SetUp();
        if (IsSkipped())
            return;
        site_ = Site("Склад", {{"perimeter.1.entry_delay", "10"}}, "Москва");
        ASSERT_EQ(SaveElsewhere(site_.id, "perimeter.1.entry_delay", "20"), 2);
    }

    std::vector<reg::VersionInfo> History() { return *other_->History(site_.id); }
    QString Status(int field) const { return form_->StatusText(field); }

    reg::Site site_;
};

TEST_P(SiteEditing, OpeningPutsTheNewestVersionInTheEditorAndUndoGoesBackToTheFileBefore)
{
    Edit("input.2.alarm_delay", "30");
    const ConfigurationImage working = form_->Image;
    OpenFromList("Склад");
    EXPECT_EQ(Shown("perimeter.1.entry_delay"), "20 s");
    EXPECT_EQ(Shown("input.2.alarm_delay"), Get(other_->GetVersion(site_.id, 0)->image, "input.2.alarm_delay"));
    EXPECT_EQ(form_->windowTitle().toStdString(), "Склад — Программатор GSM контроллера Tarnex");
    EXPECT_EQ(Status(0).toStdString(), "Склад");
    EXPECT_FALSE(form_->HasUnsavedChanges());

    Edit("perimeter.1.entry_delay", "30");
    EXPECT_EQ(form_->windowTitle().toStdString(), "Склад* — Программатор GSM контроллера Tarnex");
    form_->EditUndoExecute();
    EXPECT_EQ(form_->windowTitle().toStdString(), "Склад — Программатор GSM контроллера Tarnex");
    form_->EditUndoExecute();
    EXPECT_TRUE(form_->Image == working);
    EXPECT_EQ(Status(0).toStdString(), "default.cnt");
    EXPECT_EQ(form_->windowTitle().toStdString(), "Программатор GSM контроллера Tarnex");
    form_->EditRedoExecute();
    EXPECT_EQ(Status(0).toStdString(), "Склад");
    EXPECT_EQ(Shown("perimeter.1.entry_delay"), "20 s");
}

TEST_P(SiteEditing, CtrlSSavesANewVersionWithItsCommentNamingTheVersionItCameFrom)
{
    OpenFromList("Склад");
    // Nothing changed: nothing to save, no question.
    form_->FileSaveCurrent->trigger();
    EXPECT_EQ(History().size(), 2u);
    EXPECT_NE(Status(3).indexOf(u"Изменений нет"), -1) << Status(3).toStdString();

    Edit("perimeter.1.entry_delay", "30");
    // Cancelled: nothing written, the edit stays.
    queue_->Then<regui::SaveVersionDialog>([](regui::SaveVersionDialog& dialog) {
        EXPECT_NE(dialog.findChild<QLabel*>()->text().indexOf(u"версия 2"), -1);
        return static_cast<int>(QDialog::Rejected);
    });
    form_->FileSaveCurrent->trigger();
    EXPECT_EQ(History().size(), 2u);
    EXPECT_EQ(Shown("perimeter.1.entry_delay"), "30 s");

    SaveWithComment(QStringLiteral("задержка 30 с; 'кавычки' и \"другие\" -- ; DROP TABLE sites"));
    const auto history = History();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[2].parent, 2);
    EXPECT_EQ(history[2].action, reg::VersionAction::Saved);
    EXPECT_EQ(history[2].comment, "задержка 30 с; 'кавычки' и \"другие\" -- ; DROP TABLE sites");
    EXPECT_EQ(history[2].operatorName, other_->operatorName());
    EXPECT_TRUE(other_->GetVersion(site_.id, 3)->image == form_->Image);
    EXPECT_FALSE(form_->HasUnsavedChanges());
    EXPECT_EQ(form_->windowTitle().indexOf(u'*'), -1);

    // The next save names version 3.
    Edit("perimeter.1.entry_delay", "40");
    SaveWithComment({});
    ASSERT_EQ(History().size(), 4u);
    EXPECT_EQ(History()[3].parent, 3);
    EXPECT_EQ(History()[3].comment, "");
}

TEST_P(SiteEditing, AVersionSavedMeanwhileIsMergedByItselfAndTheStatusLineSaysSo)
{
    OpenFromList("Склад");
    Edit("connection.1.phone", "+79160000001");
    ASSERT_EQ(SaveElsewhere(site_.id, "input.3.alarm_delay", "40"), 3);
    SaveWithComment(QStringLiteral("телефон охраны"));

    const auto history = History();
    ASSERT_EQ(history.size(), 5u);
    EXPECT_EQ(history[3].parent, 2); // the edit as made
    EXPECT_EQ(history[4].action, reg::VersionAction::Merged);
    EXPECT_EQ(history[4].parent, 3);
    EXPECT_EQ(history[4].secondParent, 4);
    // The editor holds the merge, saved: both changes, no mark.
    EXPECT_EQ(Shown("connection.1.phone"), "+79160000001");
    EXPECT_EQ(Shown("input.3.alarm_delay"), "40 s");
    EXPECT_TRUE(other_->GetVersion(site_.id, 5)->image == form_->Image);
    EXPECT_FALSE(form_->HasUnsavedChanges());
    EXPECT_NE(Status(3).indexOf(u"объединена с версией 3"), -1) << Status(3).toStdString();
    // Undo takes the merge back to the operator's own edit.
    EXPECT_NE(form_->EditUndo->text().indexOf(u"Объединение с версией 3"), -1) << form_->EditUndo->text().toStdString();
    form_->EditUndoExecute();
    EXPECT_EQ(Shown("input.3.alarm_delay"), Get(other_->GetVersion(site_.id, 2)->image, "input.3.alarm_delay"));

    // The next save starts from the merge.
    form_->EditRedoExecute();
    Edit("perimeter.1.entry_delay", "45");
    SaveWithComment({});
    ASSERT_EQ(History().size(), 6u);
    EXPECT_EQ(History()[5].parent, 5);
}

TEST_P(SiteEditing, AFieldChangedTwoWaysIsShownWithItsThreeValuesAndNothingIsWrittenUntilChosen)
{
    OpenFromList("Склад");
    Edit("perimeter.1.entry_delay", "30");
    Edit("connection.1.phone", "+79160000001");
    Edit("input.1.name", "ДВЕРЬ");
    ASSERT_EQ(SaveElsewhere(site_.id, "perimeter.1.entry_delay", "44"), 3);
    ASSERT_EQ(SaveElsewhere(site_.id, "connection.1.phone", "+79169999999"), 4);
    const ConfigurationImage mine = form_->Image;

    // Closed without a choice: nothing is written, the editor keeps the edits.
    queue_->Then<regui::SaveVersionDialog>([](regui::SaveVersionDialog&) { return static_cast<int>(QDialog::Accepted); });
    queue_->Then<DifferencesDialog>([](DifferencesDialog& table) {
        EXPECT_TRUE(table.Conflicts());
        EXPECT_EQ(table.RowCount(), 2);
        EXPECT_EQ(table.Table()->columnCount(), 5);
        return static_cast<int>(QDialog::Rejected);
    });
    form_->FileSaveCurrent->trigger();
    EXPECT_EQ(History().size(), 4u);
    EXPECT_TRUE(form_->Image == mine);
    EXPECT_TRUE(form_->HasUnsavedChanges());

    // The operator takes the other delay and keeps the own phone.
    queue_->Then<regui::SaveVersionDialog>([](regui::SaveVersionDialog& d) {
        d.CommentEdit()->setText(QStringLiteral("три правки"));
        return static_cast<int>(QDialog::Accepted);
    });
    queue_->Then<DifferencesDialog>([](DifferencesDialog& table) {
        std::map<std::string, QStringList> rows;
        for (int row = 0; row < table.RowCount(); ++row) {
            QStringList values;
            for (int column : {DifferencesDialog::kColumnImage, DifferencesDialog::kColumnOther,
                               DifferencesDialog::kColumnBase})
                values << table.Table()->item(row, column)->text();
            rows[table.FieldAt(row)->name] = values;
            if (table.FieldAt(row)->name == "perimeter.1.entry_delay")
                table.SetTicked(row, true);
        }
        EXPECT_EQ(rows["perimeter.1.entry_delay"].join(u'|').toStdString(), "30 с|44 с|20 с");
        EXPECT_EQ(rows["connection.1.phone"].join(u'|').toStdString(), "+79160000001|+79169999999|+7");
        EXPECT_EQ(table.Table()->horizontalHeaderItem(DifferencesDialog::kColumnOther)->text().indexOf(u"Версия 4"), 0);
        EXPECT_NE(table.Table()->horizontalHeaderItem(DifferencesDialog::kColumnBase)->text().indexOf(u"версии 2"), -1);
        EXPECT_TRUE(table.TakeButton()->isEnabled());
        // The long explanation above the table wraps: the window fits the main window's width.
        EXPECT_LE(table.minimumSizeHint().width(), 925);
        table.TakeButton()->click();
        return table.result();
    });
    form_->FileSaveCurrent->trigger();

    const auto history = History();
    ASSERT_EQ(history.size(), 6u);
    EXPECT_EQ(history[4].parent, 2); // the edit as made
    EXPECT_EQ(history[4].comment, "три правки");
    EXPECT_TRUE(other_->GetVersion(site_.id, 5)->image == mine);
    EXPECT_EQ(history[5].action, reg::VersionAction::Merged);
    EXPECT_EQ(history[5].parent, 4);
    EXPECT_EQ(history[5].secondParent, 5);
    const ConfigurationImage joined = other_->GetVersion(site_.id, 6)->image;
    EXPECT_EQ(Get(joined, "perimeter.1.entry_delay"), "44 s");
    EXPECT_EQ(Get(joined, "connection.1.phone"), "+79160000001");
    EXPECT_EQ(Get(joined, "input.1.name"), "ДВЕРЬ");
    EXPECT_TRUE(form_->Image == joined);
    EXPECT_FALSE(form_->HasUnsavedChanges());
}

// Closing the window with edits not saved as a version asks, as for a file; "Сохранить"
// saves the version, and a save that fails keeps the window open with the edits.
TEST_P(SiteEditing, ClosingWithEditsNotSavedAsksAndSavesTheVersion)
{
    OpenFromList("Склад");
    Edit("perimeter.1.entry_delay", "30");
    dialogs_->saveAnswers = {app::SaveChangesAnswer::Save};
    queue_->Then<regui::SaveVersionDialog>([](regui::SaveVersionDialog&) { return static_cast<int>(QDialog::Rejected); });
    form_->OperatorClose();
    EXPECT_TRUE(dialogs_->calls.contains(u"askSave|Программатор GSM контроллера Tarnex|Сохранить изменения в Склад?"))
        << dialogs_->calls.join(u'\n').toStdString();
    EXPECT_FALSE(form_->ExitSequenceDone()); // no version saved: the window stays
    EXPECT_EQ(History().size(), 2u);

    dialogs_->saveAnswers = {app::SaveChangesAnswer::Save};
    queue_->Then<regui::SaveVersionDialog>([](regui::SaveVersionDialog&) { return static_cast<int>(QDialog::Accepted); });
    form_->OperatorClose();
    EXPECT_TRUE(form_->ExitSequenceDone());
    ASSERT_EQ(History().size(), 3u);
    EXPECT_EQ(Get(other_->GetVersion(site_.id, 3)->image, "perimeter.1.entry_delay"), "30 s");
}

INSTANTIATE_REGISTER_ENGINES(SiteEditing);

} // namespace
} // namespace tarnex
